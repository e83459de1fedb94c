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
#include <QTemporaryFile>
#include <algorithm>
#include <sys/stat.h>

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
        database, [&](const QString& to) { store::backupDatabase(database, to); }, now, false);
}

QString Backups::backUpIfChanged(const store::SoleUse& held, const QDateTime& now) {
    return backUp(
        held.path(), [&](const QString& to) { held.backupTo(to); }, now, true);
}

QString Backups::backUp(const QString& database, const std::function<void(const QString&)>& copy, const QDateTime& now,
                        bool held) {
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
    // The main file alone is the records only when no log beside it holds more of them. A file held alone is
    // only read through its connection: reading it beside would give up the hold.
    const bool mainFileIsAll = !held && !store::mayHoldLog(database);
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

namespace {

// What a file is as the file system keeps it: which file, its size, and when it was last written and last
// changed, to the nanosecond. A file whose stamp is what it was has not been written since, provided the stamp
// was taken after the file system's clock had moved past the file's last change (see currentTick).
struct FileStamp {
    qint64 values[7] = {}; // device, inode, size, modification and change time (seconds, nanoseconds)

    static std::optional<FileStamp> of(const QString& path) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return std::nullopt;
        return FileStamp{{qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                          qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)}};
    }
    static std::optional<FileStamp> parse(const QByteArray& line) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 7)
            return std::nullopt;
        FileStamp stamp;
        for (int i = 0; i < 7; ++i) {
            bool ok = false;
            stamp.values[i] = parts[i].toLongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        return stamp;
    }
    QByteArray text() const {
        QByteArrayList parts;
        for (qint64 v : values)
            parts << QByteArray::number(v);
        return parts.join(' ');
    }
    // Whether the last write and the last change come before the file system's time now, given as a stamp
    // of a file made just now in the same folder.
    bool before(const FileStamp& now) const {
        const auto earlier = [&](int at) {
            return values[at] < now.values[at] || (values[at] == now.values[at] && values[at + 1] < now.values[at + 1]);
        };
        return values[0] == now.values[0] && earlier(3) && earlier(5);
    }
    bool operator==(const FileStamp&) const = default;
};

// The file system's time now, in its own steps (a few milliseconds; two seconds on a FAT memory stick): the
// stamp of a file made for the purpose beside the database.
std::optional<FileStamp> currentTick(const QString& folder) {
    QTemporaryFile probe(platform::joinPath(folder, QStringLiteral(".reravi-clock-XXXXXX")));
    if (!probe.open())
        return std::nullopt;
    return FileStamp::of(probe.fileName());
}

} // namespace

// The note in バックアップ/.checked: the name of the backup whose pages the checked records held, then, when they
// could be taken safely, the stamps of the database and of that backup at that moment.
struct Backups::CheckedNote {
    QString backup;
    std::optional<FileStamp> database;
    std::optional<FileStamp> backupStamp;
};

std::optional<Backups::CheckedNote> Backups::readNote() const {
    QFile file(checkedNote());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.read(1024).split('\n');
    CheckedNote note;
    note.backup = QString::fromUtf8(lines.value(0)).trimmed();
    // Only a backup of this folder, named as backups are.
    if (note.backup.isEmpty() || note.backup.contains(QLatin1Char('/')) || !backupTime(note.backup))
        return std::nullopt;
    note.database = FileStamp::parse(lines.value(1));
    note.backupStamp = FileStamp::parse(lines.value(2));
    return note;
}

bool Backups::samePages(const QString& database, const QString& backup) const {
    for (const Comparison& c : m_compared)
        if (c.database == database && c.backup == backup)
            return c.same;
    // The pair the note vouches for, when neither file has been written since: the pages were the same then.
    const std::optional<CheckedNote> note = readNote();
    const bool vouched = note && note->database && note->backupStamp && QFileInfo(backup).fileName() == note->backup &&
                         QFileInfo(backup).absolutePath() == QFileInfo(m_folder).absoluteFilePath() &&
                         FileStamp::of(database) == note->database && FileStamp::of(backup) == note->backupStamp;
    const bool same = vouched || store::sameDatabasePages(database, backup);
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
    // The stamps go in only when the file system's clock has moved past both files' last change: a write
    // after this moment then changes the stamp, whatever the steps of that clock.
    QByteArray text = QFileInfo(existing.front().path).fileName().toUtf8();
    const std::optional<FileStamp> now = currentTick(QFileInfo(database).absolutePath());
    const std::optional<FileStamp> records = FileStamp::of(database);
    const std::optional<FileStamp> copy = FileStamp::of(existing.front().path);
    if (now && records && records->before(*now)) {
        text += '\n' + records->text();
        if (copy && copy->before(*now))
            text += '\n' + copy->text();
    }
    text += '\n';
    // A note that cannot be written (a full disk) only means that the next start checks the whole file again.
    // One that already says the same is left as it is.
    if (QFile note(checkedNote()); note.open(QIODevice::ReadOnly) && note.read(1024) == text)
        return;
    platform::writeWholeFile(checkedNote(), text);
}

bool Backups::unchangedSinceChecked(const QString& database) const {
    const std::optional<CheckedNote> note = readNote();
    if (!note || store::mayHoldLog(database))
        return false;
    const QString backup = QDir(m_folder).filePath(note->backup);
    // The records as they were when checked, stamp for stamp, or page for page with the checked backup.
    if (note->database && FileStamp::of(database) == note->database && QFileInfo::exists(backup))
        return true;
    return samePages(database, backup);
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
