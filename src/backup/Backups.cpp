#include "backup/Backups.h"

#include "backup/BackupRules.h"
#include "platform/ProgramFolder.h"
#include "platform/WholeFile.h"
#include "store/Backup.h"
#include "store/FilePlacing.h"
#include "store/StartupCheck.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace backup {

Backups::Backups(const QString& programFolder, Comparisons comparisons)
    : m_folder(platform::joinPath(programFolder, BackupFolderName)),
      m_remember(comparisons == Comparisons::Remembered) {}

std::vector<Backups::Entry> Backups::list() const {
    std::vector<Entry> entries;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList({QStringLiteral("VovUdid-*.mdb")}, QDir::Files))
        if (const std::optional<QDateTime> when = backupTime(name))
            entries.push_back({dir.filePath(name), *when});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.when > b.when; });
    return entries;
}

std::optional<Backups::Entry> Backups::newestReadable() const {
    for (const Entry& entry : list()) {
        try {
            store::checkBackupContents(entry.path);
            return entry;
        } catch (const store::StoreError&) {
        }
    }
    return std::nullopt;
}

QString Backups::backUpIfChanged(const QString& database, const QDateTime& now) {
    return backUp(
        database, [&](const QString& to) { store::backupDatabase(database, to); }, now);
}

QString Backups::backUpIfChanged(const store::SoleUse& held, const QDateTime& now) {
    return backUp(
        held.path(), [&](const QString& to) { held.backupTo(to); }, now);
}

QString Backups::backUp(const QString& database, const std::function<void(const QString&)>& copy,
                        const QDateTime& now) {
    removeLeftovers(database);
    const std::vector<Entry> existing = list();
    // Compared with the newest backup and, when a clock that stood ahead once dated that one after now, also
    // with the newest one made before now.
    std::vector<Entry> references;
    if (!existing.empty())
        references.push_back(existing.front());
    const auto beforeNow =
        std::find_if(existing.begin(), existing.end(), [&](const Entry& e) { return e.when <= now; });
    if (beforeNow != existing.end() && beforeNow != existing.begin())
        references.push_back(*beforeNow);
    // The main file alone is the records only when no log beside it holds more of them.
    const bool mainFileIsAll = !store::mayHoldLog(database);
    if (mainFileIsAll)
        for (const Entry& reference : references)
            if (samePages(database, reference.path))
                return QString();
    if (!QDir().mkpath(m_folder))
        throw store::StoreError(store::ErrReadOnlyFile, QStringLiteral("フォルダー '%1' を作れません。").arg(m_folder),
                                store::FileTrouble::ReadOnly);
    // Named for the moment it is made, to the second; a name already taken in that second gets the next one.
    QDateTime when = now.addMSecs(-now.time().msec());
    QString path = QDir(m_folder).filePath(backupFileName(when));
    while (QFileInfo::exists(path))
        path = QDir(m_folder).filePath(backupFileName(when = when.addSecs(1)));
    copy(path);
    m_compared.clear(); // files of the folder change from here on
    // The copy holds the main file's pages when that was all: compared already.
    if (!mainFileIsAll)
        for (const Entry& reference : references)
            if (samePages(path, reference.path)) {
                QFile::remove(path);
                return QString();
            }
    for (const Entry& reference : references)
        if (store::sameRecords(path, reference.path)) {
            if (!store::renameOver(path, reference.path))
                QFile::remove(path);
            return QString();
        }
    prune(now);
    return path;
}

bool Backups::samePages(const QString& database, const QString& backup) const {
    for (const Comparison& c : m_compared)
        if (c.database == database && c.backup == backup)
            return c.same;
    const bool same = store::sameDatabasePages(database, backup);
    if (m_remember)
        m_compared.push_back({database, backup, same});
    return same;
}

QString Backups::checkedNote() const {
    return platform::joinPath(m_folder, QStringLiteral(".checked"));
}

void Backups::noteChecked(const QString& database) const {
    const std::vector<Entry> existing = list();
    if (existing.empty() || store::mayHoldLog(database) || !samePages(database, existing.front().path))
        return;
    // A note that cannot be written (a full disk) only means that the next start checks the whole file again.
    // One that already says the same is left as it is.
    const QByteArray name = QFileInfo(existing.front().path).fileName().toUtf8();
    if (QFile note(checkedNote()); note.open(QIODevice::ReadOnly) && note.read(256).trimmed() == name)
        return;
    platform::writeWholeFile(checkedNote(), name);
}

bool Backups::unchangedSinceChecked(const QString& database) const {
    QFile note(checkedNote());
    if (!note.open(QIODevice::ReadOnly))
        return false;
    const QString name = QString::fromUtf8(note.read(256)).trimmed();
    // Only a backup of this folder, named as backups are.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !backupTime(name))
        return false;
    return !store::mayHoldLog(database) && samePages(database, QDir(m_folder).filePath(name));
}

void Backups::removeLeftovers(const QString& database) const {
    const QDir backups(m_folder);
    for (const QString& name : backups.entryList({QStringLiteral(".VovUdid-*.mdb.*.new*")}, QDir::Files | QDir::Hidden))
        QFile::remove(backups.filePath(name));
    if (database.isEmpty())
        return;
    const QDir beside = QFileInfo(database).absoluteDir();
    for (const QString& name : beside.entryList({store::temporaryPattern(database)}, QDir::Files | QDir::Hidden))
        QFile::remove(beside.filePath(name));
}

QString Backups::asideName(const QString& database, const QDateTime& now) {
    const QFileInfo file(database);
    const QString stem = QStringLiteral("%1-壊れたファイル-%2")
                             .arg(file.completeBaseName(), now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString aside = file.absoluteDir().filePath(stem + QStringLiteral(".mdb"));
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal")); ++n)
        aside = file.absoluteDir().filePath(QStringLiteral("%1-%2.mdb").arg(stem).arg(n));
    return aside;
}

void Backups::prune(const QDateTime& now) {
    std::vector<QDateTime> times;
    for (const Entry& e : list())
        times.push_back(e.when);
    for (const QDateTime& when : backupsToDelete(times, now))
        QFile::remove(QDir(m_folder).filePath(backupFileName(when)));
}

} // namespace backup
