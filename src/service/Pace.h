#pragma once

#include <QDate>
#include <QString>
#include <array>

// Where a service year stands against the annual goal: the figures behind the pace chart of the review
// notebook. Plain rules; the months run September (index 0) to August (index 11).
namespace service {

// The service minutes of each month of a service year, read from the service record.
std::array<qint64, 12> monthlyMinutes(const QString& databasePath, int serviceYear);

struct Pace {
    std::array<double, 12> hours{};      // each month's hours
    std::array<double, 12> cumulative{}; // hours up to the end of each month
    std::array<double, 12> goalPace{};   // the goal × months elapsed ÷ 12, at the end of each month
    int monthsShown = 0;                 // months that have begun by today; the later ones stay empty
    int currentMonth = -1;               // index of today's month, or -1 when today lies outside the year
    double total = 0;                    // hours so far
    qint64 totalMinutes = 0;             // minutes so far
    qint64 projectedMinutes = 0;         // minutes the year reaches at the pace kept so far
    int goal = 0;
};

// The figures of service year serviceYear as of today, from its monthly minutes.
Pace paceOf(int serviceYear, const std::array<qint64, 12>& minutes, int goal, const QDate& today);

// The one line below the chart: "このペースで年間 812 時間（目標 840 時間まで あと 28 時間）" for a year in
// progress (or "…を 20 時間 上回るペース"), the year's hours against the goal for a year past, and a plain line
// for a year not begun. Without a goal, the hours alone. Hours are whole hours, minutes ÷ 60 with the rest
// left out, as the service-year totals count them, so both say the same; a goal is reached when those hours
// reach it.
QString paceSummary(const Pace& pace);

} // namespace service
