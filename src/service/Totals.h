#pragma once

#include <QString>
#include <optional>

namespace service {

// Running totals over the service rows of a month or a service year. A service year easily exceeds
// 32,767 minutes, so they are wide.
struct Totals {
    qint64 minutes = 0;
    qint64 books = 0;
    qint64 brochures = 0;
    qint64 magazines = 0;
    qint64 visits = 0;
    qint64 days = 0; // days whose row holds any service (time, a placement or a return visit), not a memo alone
};

// The totals of the service rows of a service year, or of one month of it; nothing when no row matches.
std::optional<Totals> sumServiceRows(const QString& databasePath, int serviceYear, std::optional<int> month);

// A number as the headings write it: a leading space unless it is negative (" 2004", "-20").
QString headingNumber(qint64 number);

// "　　　 2004年 9月の集計" and two line breaks; the calendar year is the one before for September to December.
QString monthTotalsHeading(int reviewYear, int reviewMonth);
// "　　　 2005奉仕年度の集計( 2004年9月－ 2005年8月)" and two line breaks.
QString serviceYearTotalsHeading(int reviewYear);
// The five value lines (time, books, brochures, magazines, return visits), each with two line breaks.
QString totalsValueLines(const Totals& totals);
// The hours still missing to the annual goal (negative once it is exceeded): whole hours, minutes ÷ 60.
qint64 hoursLeftToGoal(int goal, qint64 minutes);
QString goalLine(int goal, const Totals& totals);

// The whole texts of the two reports.
QString monthTotalsText(int reviewYear, int reviewMonth, const std::optional<Totals>& totals);
QString serviceYearTotalsText(int reviewYear, int goal, const std::optional<Totals>& totals);

} // namespace service
