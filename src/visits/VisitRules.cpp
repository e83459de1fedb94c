/*
 * Helpers behind the notebook that touch no database: reading stored date texts, the last-met
 * filter's day ranges, the service year, the texts that boxes and lists show, the ASCII case key
 * for names, the visit times, and the counts of the best-time chart.
 */
#include "visits/VisitRules.h"

#include <QStringList>
#include <algorithm>

namespace visits {

namespace {
// Reads up to maxDigits ASCII digits at pos (at least one); -1 when there is none.
int readNumber(QStringView text, qsizetype& pos, int maxDigits) {
    // Capping the digits keeps "20241" from being read as one year. For "2024/3/5" the first call
    // reads 2024 and leaves pos at 4.
    int value = 0, digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits > 0 ? value : -1;
}
} // namespace

std::optional<QDate> visitDate(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Read by hand: the filter reads one date per person, thousands at a time.
    const QString stored = value.toString();
    const QStringView text = QStringView(stored).trimmed();
    qsizetype pos = 0;
    const qsizetype yearStart = pos;
    const int year = readNumber(text, pos, 4);
    // The year must be exactly four digits and be followed by more text, so "24/3/5" and "2024"
    // give nothing.
    if (year < 0 || pos - yearStart != 4 || pos >= text.size())
        return std::nullopt;
    // The second separator must match the first: "2024/03-05" fails at the check after the month.
    const QChar separator = text[pos];
    if (separator != u'/' && separator != u'-' && separator != u'.')
        return std::nullopt;
    ++pos;
    const int month = readNumber(text, pos, 2);
    if (month < 0 || pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    const int day = readNumber(text, pos, 2);
    // The day must end the trimmed text, so "2024/03/05 10:00" gives nothing.
    if (day < 0 || pos != text.size())
        return std::nullopt;
    // QDate rejects impossible days such as "2024/02/30".
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

qint64 daysSince(const QDate& date, const QDate& today) {
    // Positive when the date is before today: 2024/03/01 against 2024/03/08 gives 7.
    return date.daysTo(today);
}

QStringList filterItems() {
    return {QStringLiteral("すべての人"),
            QStringLiteral("1-7日以内に会えた人"),
            QStringLiteral("8-14日以内に会えた人"),
            QStringLiteral("15-28日以内に会えた人"),
            QStringLiteral("29-45日以内に会えた人"),
            QStringLiteral("46日以上会えない人")};
}

// Items follow filterItems' order. Item 1 has no lower bound, so a date after today (negative
// days) is kept by it; 15 days falls only in item 3.
bool keptByFilter(int item, qint64 days) {
    switch (item) {
    case 0:
        return true;
    case 1:
        return days <= 7;
    case 2:
        return days >= 8 && days <= 14;
    case 3:
        return days >= 15 && days <= 28;
    case 4:
        return days >= 29 && days <= 45;
    case 5:
        return days >= 46;
    default:
        return false;
    }
}

int serviceYearOfLabel(const QString& dateText) {
    // Relies on the fixed "yyyy/mm/dd" positions; a part that is not a number reads as 0.
    // "2023/10/01" gives 2024, "2024/08/31" gives 2024.
    const int year = dateText.left(4).toInt();
    const int month = dateText.mid(5, 2).toInt();
    return month >= 9 && month <= 12 ? year + 1 : year;
}

QString boxText(const QVariant& value) {
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

QString listEntry(const QVariant& value) {
    // Lists show a null as one space, so it still takes up a visible row; boxText gives an empty
    // string instead.
    return value.isValid() && !value.isNull() ? value.toString() : QStringLiteral(" ");
}

QString visitText(const QVariant& date, const QVariant& time, const QVariant& text) {
    // "2024/03/05", "10:00", "Met" gives "2024/03/05 10:00 の記録\r\nMet".
    return boxText(date) + QLatin1Char(' ') + boxText(time) + QStringLiteral(" の記録\r\n") + boxText(text);
}

QString territoryText(const QVariant& map, const QVariant& region) {
    // A map "3" with a null region gives "3-".
    return boxText(map) + QLatin1Char('-') + boxText(region);
}

QString noCaseKey(const QString& text) {
    // Most names hold no Latin capital: those are their own key, with no copy made.
    if (std::none_of(text.cbegin(), text.cend(),
                     [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }))
        return text;
    // Only A to Z are folded; full-width and other letters stay as they are.
    QString key = text;
    for (QChar& c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

QStringList visitTimes() {
    QStringList times;
    // Seventeen entries from "6:00" to "22:00", with the hour not padded.
    for (int hour = 6; hour <= 22; ++hour)
        times << QStringLiteral("%1:00").arg(hour);
    return times;
}

std::optional<int> chartHourRow(const QVariant& time) {
    if (!time.isValid() || time.isNull())
        return std::nullopt;
    const QString text = time.toString();
    // Rows start at 7:00, so "6:00" and padded texts such as "07:00" find no row and are not
    // counted.
    for (int row = 0; row < ChartHours; ++row)
        if (text == QStringLiteral("%1:00").arg(row + 7))
            return row;
    return std::nullopt;
}

void countVisit(ChartCounts& counts, const QVariant& date, const QVariant& time) {
    const std::optional<QDate> d = visitDate(date);
    const std::optional<int> row = chartHourRow(time);
    if (!d || !row)
        return;
    // % 7 turns Sunday's 7 into column 0 and leaves Monday to Saturday at 1 to 6.
    counts[d->dayOfWeek() % 7][*row] += 1; // Qt counts Monday 1 … Sunday 7
}

} // namespace visits
