#include "backup/BackupRules.h"

#include <algorithm>
#include <set>

namespace backup {

QString backupFileName(const QDateTime& when) {
    return QStringLiteral("VovUdid-%1.mdb").arg(when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

std::optional<QDateTime> backupTime(const QString& fileName) {
    // "VovUdid-yyyyMMdd-HHmmss.mdb", checked by hand: the folder is listed at every start.
    const QLatin1StringView prefix("VovUdid-"), suffix(".mdb");
    constexpr qsizetype StampLength = 15;
    if (fileName.size() != prefix.size() + StampLength + suffix.size() || !fileName.startsWith(prefix) ||
        !fileName.endsWith(suffix))
        return std::nullopt;
    const QStringView stamp = QStringView(fileName).mid(prefix.size(), StampLength);
    for (qsizetype i = 0; i < StampLength; ++i)
        if (i == 8 ? stamp[i] != QLatin1Char('-') : (stamp[i] < QLatin1Char('0') || stamp[i] > QLatin1Char('9')))
            return std::nullopt;
    const QDateTime when = QDateTime::fromString(stamp.toString(), QStringLiteral("yyyyMMdd-HHmmss"));
    if (!when.isValid())
        return std::nullopt;
    return when;
}

std::vector<QDateTime> backupsToDelete(std::vector<QDateTime> times, const QDateTime& now) {
    std::sort(times.begin(), times.end(), std::greater<>());
    const QDate today = now.date();
    // Months counted back from this one: 0 is this month, 11 the oldest of the twelve.
    const auto monthsAgo = [&today](const QDate& d) {
        return (today.year() - d.year()) * 12 + today.month() - d.month();
    };
    // Newest first: the first backup seen in a day, month or year is the newest of it.
    std::set<qint64> daysSeen;
    std::set<int> monthsSeen;
    std::set<int> yearsSeen;
    std::vector<QDateTime> doomed;
    for (const QDateTime& when : times) {
        // A backup dated after now was made while the clock stood ahead, or the clock stands behind now:
        // either way the rule cannot tell how old it is, and it stays. It takes no day, month or year from
        // the backups made since.
        if (when > now)
            continue;
        const QDate day = when.date();
        const qint64 daysAgo = day.daysTo(today);
        bool keep = daysAgo == 0;
        if (daysAgo <= 14)
            keep = daysSeen.insert(daysAgo).second || keep;
        if (monthsAgo(day) < 12)
            keep = monthsSeen.insert(monthsAgo(day)).second || keep;
        keep = yearsSeen.insert(day.year()).second || keep;
        if (!keep)
            doomed.push_back(when);
    }
    return doomed;
}

} // namespace backup
