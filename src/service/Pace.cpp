/*
 * Turns a service year's record into the figures of the pace chart. monthlyMinutes sums each
 * month's minutes from the service table into September-first slots, and paceOf turns those slots,
 * the goal and today's date into a Pace. paceSummary then words the Pace as one line. paceOf must
 * run before paceSummary, which reads only the Pace it is given.
 */
#include "service/Pace.h"

#include "store/DirectUse.h"

namespace service {

namespace {
// The first day of the service year (1 September of the year before) and its day count.
QDate yearStart(int serviceYear) {
    return QDate(serviceYear - 1, 9, 1);
}
} // namespace

std::array<qint64, 12> monthlyMinutes(const QString& databasePath, int serviceYear) {
    // Months with no rows stay at zero.
    std::array<qint64, 12> minutes{};
    const auto rows = store::selectRows(databasePath,
                                        QStringLiteral("SELECT 月, total(時間) FROM 奉仕の記録 WHERE 奉仕年度 = ? "
                                                       "GROUP BY 月"),
                                        {QString::number(serviceYear)});
    for (const QVariantList& row : rows) {
        bool ok = false;
        // Rows are grouped by the stored month value, so " 9" and "9" come back as separate rows;
        // trimming and adding with += merges them into one slot.
        const int month = row.value(0).toString().trimmed().toInt(&ok);
        // (month + 3) % 12 puts September (9) at 0, December at 3, January (1) at 4 and August (8)
        // at 11. Non-numeric or out-of-range months are dropped, and the fractional part of the
        // sum is cut off.
        if (ok && month >= 1 && month <= 12)
            minutes[(month + 3) % 12] += static_cast<qint64>(row.value(1).toDouble());
    }
    return minutes;
}

Pace paceOf(int serviceYear, const std::array<qint64, 12>& minutes, int goal, const QDate& today) {
    Pace pace;
    pace.goal = goal;
    const QDate start = yearStart(serviceYear);
    const QDate end = QDate(serviceYear, 8, 31);
    // Months begun since 1 September, counting today's month: for service year 2005 on 15 January
    // 2005, (2005 − 2004) × 12 + 1 − 9 + 1 = 5, September to January. Before the start it stays 0.
    if (today >= start)
        pace.monthsShown = today > end ? 12 : (today.year() - start.year()) * 12 + today.month() - 9 + 1;
    if (today >= start && today <= end)
        pace.currentMonth = pace.monthsShown - 1;
    qint64 sum = 0;
    for (int m = 0; m < 12; ++m) {
        // The goal line covers all 12 months, even those not yet shown.
        pace.goalPace[m] = goal * (m + 1) / 12.0;
        // Months not yet begun keep 0 hours and 0 cumulative.
        if (m >= pace.monthsShown)
            continue;
        pace.hours[m] = minutes[m] / 60.0;
        sum += minutes[m];
        pace.cumulative[m] = sum / 60.0;
    }
    pace.totalMinutes = sum;
    pace.total = sum / 60.0;
    // The pace is measured in days: early in a month, its few days count for little.
    if (today > end) {
        pace.projectedMinutes = sum;
    } else if (today >= start) {
        // Both counts include their end days. With 10,000 minutes after 100 days of a 365-day
        // year, the projection is 10,000 × 365 ÷ 100 = 36,500 minutes, with integer division.
        // Before the start it stays 0.
        const qint64 elapsed = start.daysTo(today) + 1;
        const qint64 days = start.daysTo(end) + 1;
        pace.projectedMinutes = sum * days / elapsed;
    }
    return pace;
}

QString paceSummary(const Pace& pace) {
    // monthsShown is 0 only when today lies before 1 September.
    if (pace.monthsShown == 0)
        return QStringLiteral("この奉仕年度はまだ始まっていません。");
    // A year has begun and today is outside it, so it is over.
    const bool past = pace.currentMonth < 0;
    // Whole hours, as the totals count them: 87,350 minutes are 1455 hours, not yet 1456.
    const qint64 hours = pace.projectedMinutes / 60;
    QString line = past ? QStringLiteral("この奉仕年度は %1 時間").arg(hours)
                        : QStringLiteral("このペースで年間 %1 時間").arg(hours);
    if (pace.goal <= 0)
        return line;
    // The sign picks the wording. Goal 840 with 812 projected hours leaves 28; with 860 hours,
    // rest is −20 and 20 is shown as the excess.
    const qint64 rest = qint64(pace.goal) - hours;
    if (past) {
        if (rest > 0)
            line += QStringLiteral("（目標 %1 時間に %2 時間 足りませんでした）").arg(pace.goal).arg(rest);
        else if (rest == 0)
            line += QStringLiteral("（目標 %1 時間に達しました）").arg(pace.goal);
        else
            line += QStringLiteral("（目標 %1 時間を %2 時間 上回りました）").arg(pace.goal).arg(-rest);
    } else {
        if (rest > 0)
            line += QStringLiteral("（目標 %1 時間まで あと %2 時間）").arg(pace.goal).arg(rest);
        else if (rest == 0)
            line += QStringLiteral("（目標 %1 時間に届くペース）").arg(pace.goal);
        else
            line += QStringLiteral("（目標 %1 時間を %2 時間 上回るペース）").arg(pace.goal).arg(-rest);
    }
    return line;
}

} // namespace service
