/*
 * Calendar arithmetic and captions for a month pane. FirstWeekday and DaysInMonth ask QDate after
 * folding month 0 or 13 into the neighbouring year. dayCell places a day in an 8-by-8 cell grid,
 * and dayAtPoint maps a point back to a day using the same offset, day + firstWeekday − 2. The
 * remaining functions build Japanese captions and weekday colours.
 */
#include "service/CalendarRules.h"

#include <QDate>
#include <cmath>

namespace service {

// Only one step is folded: month 14 is left as it is and makes QDate invalid.
void normaliseMonth(int& year, int& month) {
    if (month >= 13) {
        year += 1;
        month = 1;
    } else if (month <= 0) {
        year -= 1;
        month = 12;
    }
}

int FirstWeekday(int year, int month) {
    normaliseMonth(year, month);
    // Qt's Monday 1 … Sunday 7 becomes Sunday 1 … Saturday 7: Sunday 7 % 7 + 1 = 1, and Saturday 6
    // % 7 + 1 = 7.
    return QDate(year, month, 1).dayOfWeek() % 7 + 1; // Qt counts Monday 1 … Sunday 7
}

int DaysInMonth(int year, int month) {
    normaliseMonth(year, month);
    return QDate(year, month, 1).daysInMonth();
}

int weekdayOf(int year, int month, int day) {
    const QDate date(year, month, day);
    // A nonexistent date gives 0, for which weekdayText returns an empty string.
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

CellGeometry cellGeometry(double paneWidth, double paneHeight) {
    CellGeometry g;
    g.cellWidth = static_cast<float>(paneWidth / 8);
    g.cellHeight = static_cast<float>(paneHeight / 8);
    g.halfWidth = g.cellWidth * 0.5f;
    g.halfHeight = g.cellHeight * 0.5f;
    return g;
}

Cell dayCell(int day, int firstWeekday) {
    // Example: the 1st on a Wednesday (4) gives k = 3 for day 1, so column 3, row 1. Day 5 gives k
    // = 7, so column 0, row 2.
    const int k = day + firstWeekday - 2;
    return {k % 7, k / 7 + 1};
}

int dayAtPoint(float x, float y, const CellGeometry& g, int firstWeekday) {
    // This inverts dayCell with week = row − 1. With firstWeekday 4, week 0 and column 3 give 0 +
    // 3 − 4 + 2 = 1.
    const int column = static_cast<int>(std::floor((x - g.halfWidth + 0.2f * g.cellWidth) / g.cellWidth));
    const int week =
        static_cast<int>(std::floor((y - g.halfHeight - g.cellHeight + 0.1f * g.cellHeight) / g.cellHeight));
    return 7 * week + column - firstWeekday + 2;
}

QString monthCaption(int year, int month) {
    return QStringLiteral("%1年%2月").arg(year).arg(month);
}

QString dayNumberText(int day) {
    return QStringLiteral("%1").arg(day, 2);
}

QString weekdayText(int weekday) {
    static const char16_t* const names[] = {u"（日）", u"（月）", u"（火）", u"（水）",
                                            u"（木）", u"（金）", u"（土）"};
    if (weekday < 1 || weekday > 7)
        return QString();
    return QString::fromUtf16(names[weekday - 1]);
}

QString dayCaption(int year, int month, int day) {
    return QStringLiteral("%1年%2月%3日%4の奉仕記録")
        .arg(year)
        .arg(month)
        .arg(day)
        .arg(weekdayText(weekdayOf(year, month, day)));
}

QColor weekdayColour(int column) {
    if (column == 0)
        return QColor(255, 0, 0);
    if (column == 6)
        return QColor(0, 0, 255);
    return Qt::black;
}

} // namespace service
