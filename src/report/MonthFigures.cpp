/*
 * Reads one month's figures from the service record and turns them into the Japanese report text.
 * readMonthFigures fills a MonthFigures with the month's totals and the service year's minutes up
 * to that month. monthLines and serviceYearLines turn those figures into label and value pairs,
 * which reportText joins under the two headings, with padded labels. stepMonth and reportFileName
 * serve the report window's month buttons and its save dialog.
 */
#include "report/MonthFigures.h"

#include "service/Pace.h"
#include "store/CreateDataBase.h"

namespace report {

namespace {
// Labels are padded to this many full-width characters, then one ideographic space parts label and value.
constexpr int LabelWidth = 6;
const QChar IdeographicSpace(0x3000);

QString paddedLabel(const QString& label) {
    // Adds LabelWidth minus the label's length plus one spaces. "時間" (2 characters) gets 6 - 2 + 1
    // = 5 spaces, and "奉仕した日数" (6) gets 1. A label longer than six still gets the one parting
    // space, because the shortfall is clamped at 0.
    return label + QString(std::max<qsizetype>(LabelWidth - label.size(), 0) + 1, IdeographicSpace);
}
} // namespace

MonthFigures readMonthFigures(const QString& databasePath, int year, int month, int goal) {
    MonthFigures f;
    f.year = year;
    f.month = month;
    f.goal = goal;
    f.serviceYear = store::serviceYearOf(year, month);
    // A month without rows leaves totals at its default zeros.
    if (const auto totals = service::sumServiceRows(databasePath, f.serviceYear, month))
        f.totals = *totals;
    // The service year so far: its months from September (index 0) up to this one.
    const std::array<qint64, 12> minutes = service::monthlyMinutes(databasePath, f.serviceYear);
    // Turns a calendar month into its index from September. Month 9 gives 12 % 12 = 0. Month 2
    // gives 5, so indices 0 … 5 are summed (September to February). Month 8 gives 11, the whole
    // year.
    const int last = (month + 3) % 12;
    for (int m = 0; m <= last; ++m)
        f.yearMinutes += minutes[m];
    return f;
}

QString reportHeading(int year, int month) {
    return QStringLiteral("%1年%2月の奉仕報告").arg(year).arg(month);
}

QString serviceYearHeading(const MonthFigures& f) {
    return QStringLiteral("%1奉仕年度（%2年9月～%3年%4月）")
        .arg(f.serviceYear)
        .arg(f.serviceYear - 1)
        .arg(f.year)
        .arg(f.month);
}

QString hoursAndMinutes(qint64 minutes) {
    // The minutes part is always two digits, padded with '0': 185 minutes give "3:05".
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::vector<ReportLine> monthLines(const MonthFigures& f) {
    return {{QStringLiteral("時間"), hoursAndMinutes(f.totals.minutes)},
            {QStringLiteral("書籍"), QString::number(f.totals.books)},
            {QStringLiteral("ブロシュアー"), QString::number(f.totals.brochures)},
            {QStringLiteral("雑誌"), QString::number(f.totals.magazines)},
            {QStringLiteral("再訪問"), QString::number(f.totals.visits)},
            {QStringLiteral("奉仕した日数"), QStringLiteral("%1日").arg(f.totals.days)}};
}

std::vector<ReportLine> serviceYearLines(const MonthFigures& f) {
    // Whole hours, as the totals count them: minutes ÷ 60, the rest left out.
    std::vector<ReportLine> lines{{QStringLiteral("時間"), QStringLiteral("%1時間").arg(f.yearMinutes / 60)}};
    // A goal of 0 means there is none, so the service year gets only its hours line.
    if (f.goal != 0)
        lines.push_back({QStringLiteral("目標まであと"),
                         QStringLiteral("%1時間").arg(service::hoursLeftToGoal(f.goal, f.yearMinutes))});
    return lines;
}

QString reportText(const MonthFigures& f) {
    QString text = reportHeading(f.year, f.month) + QLatin1Char('\n');
    for (const ReportLine& line : monthLines(f))
        text += paddedLabel(line.label) + line.value + QLatin1Char('\n');
    text += QLatin1Char('\n') + serviceYearHeading(f) + QLatin1Char('\n');
    for (const ReportLine& line : serviceYearLines(f))
        text += paddedLabel(line.label) + line.value + QLatin1Char('\n');
    return text;
}

QString reportFileName(int year, int month) {
    return QStringLiteral("奉仕報告-%1-%2.pdf").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

void stepMonth(int& year, int& month, int step) {
    // Counts months from year 0 so that the step crosses years. For January 2005 with step -1, the
    // index is 2005 * 12 + 0 - 1 = 24059. That gives year 24059 / 12 = 2004 and month 24059 % 12 +
    // 1 = 12.
    const int index = year * 12 + (month - 1) + step;
    year = index / 12;
    month = index % 12 + 1;
}

} // namespace report
