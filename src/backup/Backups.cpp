#include "backup/Backups.h"

#include "backup/BackupRules.h"
#include "platform/ProgramFolder.h"
#include "store/Backup.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace backup {

Backups::Backups(const QString& programFolder) : m_folder(platform::joinPath(programFolder, BackupFolderName)) {}

std::vector<Backups::Entry> Backups::list() const {
    std::vector<Entry> entries;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList({QStringLiteral("VovUdid-*.mdb")}, QDir::Files))
        if (const std::optional<QDateTime> when = backupTime(name))
            entries.push_back({dir.filePath(name), *when});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.when > b.when; });
    return entries;
}

QString Backups::backUpIfChanged(const QString& database, const QDateTime& now) {
    const std::vector<Entry> existing = list();
    if (!existing.empty() && store::sameDatabasePages(database, existing.front().path))
        return QString();
    if (!QDir().mkpath(m_folder))
        throw store::StoreError(store::ErrReadOnlyFile, QStringLiteral("フォルダー '%1' を作れません。").arg(m_folder),
                                store::FileTrouble::ReadOnly);
    // Named to the second; a later moment than the newest backup, even when the clock was set back.
    QDateTime when = now.addMSecs(-now.time().msec());
    if (!existing.empty() && when <= existing.front().when)
        when = existing.front().when.addSecs(1);
    const QString path = QDir(m_folder).filePath(backupFileName(when));
    store::backupDatabase(database, path);
    prune(now.date());
    return path;
}

void Backups::prune(const QDate& today) {
    std::vector<QDateTime> times;
    for (const Entry& e : list())
        times.push_back(e.when);
    for (const QDateTime& when : backupsToDelete(times, today))
        QFile::remove(QDir(m_folder).filePath(backupFileName(when)));
}

} // namespace backup
