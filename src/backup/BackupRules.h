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

// Of the backups made at these moments, the ones to delete: every backup is kept that is among the newest
// 14, or the newest of its month within the last 12 months (this month and the 11 before), or the newest of
// its year for the years before those months.
std::vector<QDateTime> backupsToDelete(std::vector<QDateTime> times, const QDate& today);

} // namespace backup
