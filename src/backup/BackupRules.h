#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// Which backups of the database are kept, and what they are called. Plain rules, no files.
namespace backup {

// The folder beside the program that holds the backups.
inline const QString BackupFolderName = QStringLiteral("バックアップ");

// "VovUdid-20041015-093000.mdb" for a backup made at that moment.
QString backupFileName(const QDateTime& when);
// The moment a backup file name stands for; nothing for any other name.
std::optional<QDateTime> backupTime(const QString& fileName);

// Of the backups made at these moments, the ones to delete. Kept by day: every backup of today, the newest
// of each of the 14 days before today, the newest of each of the last 12 months (this month and the 11
// before) and the newest of each year. A backup dated after now is always kept: the clock stood ahead when it
// was made, or stands behind now, and a wrong clock must not cost the history.
std::vector<QDateTime> backupsToDelete(std::vector<QDateTime> times, const QDateTime& now);

} // namespace backup
