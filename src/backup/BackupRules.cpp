#include "backup/BackupRules.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace backup {

QString backupFileName(const QDateTime& when) {
    return QStringLiteral("VovUdid-%1.mdb").arg(when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

std::optional<QDateTime> backupTime(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral("^VovUdid-(\\d{8}-\\d{6})\\.mdb$"));
    const QRegularExpressionMatch m = name.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
    if (!when.isValid())
        return std::nullopt;
    return when;
}

std::vector<QDateTime> backupsToDelete(std::vector<QDateTime> times, const QDate& today) {
    std::sort(times.begin(), times.end(), std::greater<>());
    // Months counted back from this one: 0 is this month, 11 the oldest of the twelve.
    const auto monthsAgo = [&today](const QDate& d) {
        return (today.year() - d.year()) * 12 + today.month() - d.month();
    };
    std::set<int> monthsSeen;
    std::set<int> yearsSeen;
    std::vector<QDateTime> doomed;
    for (size_t i = 0; i < times.size(); ++i) {
        const QDate day = times[i].date();
        const int ago = monthsAgo(day);
        bool keep = i < 14;
        if (ago < 12) {
            // The newest of a month among the last twelve (a future date counts as this month).
            keep = monthsSeen.insert(std::max(ago, 0)).second || keep;
        } else {
            keep = yearsSeen.insert(day.year()).second || keep;
        }
        if (!keep)
            doomed.push_back(times[i]);
    }
    return doomed;
}

} // namespace backup
