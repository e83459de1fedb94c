#include "service/Pace.h"

#include "store/DirectUse.h"

#include <cmath>

namespace service {

namespace {
// The first day of the service year (1 September of the year before) and its day count.
QDate yearStart(int serviceYear) {
    return QDate(serviceYear - 1, 9, 1);
}
QString hoursText(double hours) {
    return QString::number(qint64(std::floor(hours + 0.5)));
}
} // namespace

std::array<qint64, 12> monthlyMinutes(const QString& databasePath, int serviceYear) {
    std::array<qint64, 12> minutes{};
    const auto rows = store::selectRows(databasePath,
                                        QStringLiteral("SELECT 月, total(時間) FROM 奉仕の記録 WHERE 奉仕年度 = ? "
                                                       "GROUP BY 月"),
                                        {QString::number(serviceYear)});
    for (const QVariantList& row : rows) {
        bool ok = false;
        const int month = row.value(0).toString().trimmed().toInt(&ok);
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
    if (today >= start)
        pace.monthsShown = today > end ? 12 : (today.year() - start.year()) * 12 + today.month() - 9 + 1;
    if (today >= start && today <= end)
        pace.currentMonth = pace.monthsShown - 1;
    double sum = 0;
    for (int m = 0; m < 12; ++m) {
        pace.goalPace[m] = goal * (m + 1) / 12.0;
        if (m >= pace.monthsShown)
            continue;
        pace.hours[m] = minutes[m] / 60.0;
        sum += pace.hours[m];
        pace.cumulative[m] = sum;
    }
    pace.total = sum;
    // The pace is measured in days: early in a month, its few days count for little.
    if (today > end) {
        pace.projection = sum;
    } else if (today >= start) {
        const double elapsed = start.daysTo(today) + 1;
        const double days = start.daysTo(end) + 1;
        pace.projection = sum * days / elapsed;
    }
    return pace;
}

QString paceSummary(const Pace& pace) {
    if (pace.monthsShown == 0)
        return QStringLiteral("この奉仕年度はまだ始まっていません。");
    const bool past = pace.currentMonth < 0;
    QString line = past ? QStringLiteral("この奉仕年度は %1 時間").arg(hoursText(pace.projection))
                        : QStringLiteral("このペースで年間 %1 時間").arg(hoursText(pace.projection));
    if (pace.goal <= 0)
        return line;
    const qint64 rest = qint64(pace.goal) - qint64(std::floor(pace.projection + 0.5));
    if (past)
        line += rest > 0 ? QStringLiteral("（目標 %1 時間に %2 時間 足りませんでした）").arg(pace.goal).arg(rest)
                         : QStringLiteral("（目標 %1 時間を %2 時間 上回りました）").arg(pace.goal).arg(-rest);
    else
        line += rest > 0 ? QStringLiteral("（目標 %1 時間まで あと %2 時間）").arg(pace.goal).arg(rest)
                         : QStringLiteral("（目標 %1 時間を %2 時間 上回るペース）").arg(pace.goal).arg(-rest);
    return line;
}

} // namespace service
