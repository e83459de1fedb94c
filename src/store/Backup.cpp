#include "store/Backup.h"

#include "store/Database.h"
#include "store/FilePlacing.h"
#include "store/Schema.h"
#include "store/SqlNames.h"
#include "store/StoreError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace store {

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

[[noreturn]] void fail(sqlite3* db, int code, const QString& what) {
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw StoreError(code & 0xff, QStringLiteral("%1 (%2)").arg(what, text), troubleOf(code));
}

Handle openUri(const QByteArray& name, const QString& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    Handle handle(db);
    if (rc != SQLITE_OK)
        fail(db, rc, QStringLiteral("'%1' を開けません。").arg(path));
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, Database::busyTimeout());
    return handle;
}

Handle openFile(const QString& path, int flags) {
    return openUri(QFile::encodeName(path), path, flags);
}

// A backup, opened read-only and immutable: SQLite then takes no lock and makes no -shm or -wal file beside
// it, whatever journal mode its header names (a file put there by someone else may name write-ahead mode).
Handle openBackup(const QString& path) {
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?immutable=1";
    return openUri(uri, path, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        fail(db, rc, QString::fromUtf8(sql));
}

Statement prepare(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
    Statement prepared(statement);
    if (rc != SQLITE_OK)
        fail(db, rc, QString::fromUtf8(sql));
    return prepared;
}

// Copies every page of source into destination. A lock held on either is waited for, in all, as long as any
// write waits; then SQLITE_BUSY is returned, as any other failure is.
int copyPages(sqlite3* destination, sqlite3* source) {
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        return sqlite3_errcode(destination);
    const int limit = Database::busyTimeout();
    QElapsedTimer waited;
    waited.start();
    int rc = SQLITE_OK;
    for (;;) {
        // The busy handlers wait only for what is left of the time, so the whole copy never waits longer.
        const int left = int(std::max<qint64>(0, limit - waited.elapsed()));
        sqlite3_busy_timeout(source, left);
        sqlite3_busy_timeout(destination, left);
        rc = sqlite3_backup_step(backup, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited.elapsed() >= limit)
            break;
        sqlite3_sleep(20);
    }
    const int finished = sqlite3_backup_finish(backup);
    sqlite3_busy_timeout(source, limit);
    sqlite3_busy_timeout(destination, limit);
    if (rc != SQLITE_DONE)
        return rc;
    return finished;
}

// A new backup at to of the database open in source.
void backupFrom(sqlite3* source, const QString& to) {
    const QString building = temporaryBeside(to);
    try {
        {
            Handle copy = openFile(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            const int rc = copyPages(copy.get(), source);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                throw StoreError(
                    rc, QStringLiteral("VovUdid.mdb は他のプログラムが使用中のため、バックアップを書けません。"),
                    FileTrouble::Locked);
            if (rc != SQLITE_OK)
                fail(copy.get(), rc, QStringLiteral("バックアップを書けません。"));
            // The copy reads without a log beside it.
            exec(copy.get(), "PRAGMA journal_mode = DELETE");
        }
        syncToDisk(building);
        if (!renameOver(building, to)) {
            const int error = errno;
            throw StoreError(ErrEngine,
                             QStringLiteral("バックアップ '%1' を作れません。(%2)").arg(to, qt_error_string(error)),
                             error == ENOSPC ? FileTrouble::DiskFull : FileTrouble::CannotOpen);
        }
    } catch (...) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(building + QLatin1String(suffix));
        throw;
    }
}

// Whether the two statements give the same rows, value for value.
bool sameRows(sqlite3_stmt* a, sqlite3_stmt* b) {
    const int columns = sqlite3_column_count(a);
    if (sqlite3_column_count(b) != columns)
        return false;
    for (;;) {
        const int ra = sqlite3_step(a);
        const int rb = sqlite3_step(b);
        if (ra != rb)
            return false;
        if (ra == SQLITE_DONE)
            return true;
        if (ra != SQLITE_ROW)
            return false;
        for (int i = 0; i < columns; ++i) {
            const int type = sqlite3_column_type(a, i);
            if (sqlite3_column_type(b, i) != type)
                return false;
            switch (type) {
            case SQLITE_INTEGER:
                if (sqlite3_column_int64(a, i) != sqlite3_column_int64(b, i))
                    return false;
                break;
            case SQLITE_FLOAT:
                if (sqlite3_column_double(a, i) != sqlite3_column_double(b, i))
                    return false;
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* x = sqlite3_column_blob(a, i);
                const void* y = sqlite3_column_blob(b, i);
                const int n = sqlite3_column_bytes(a, i);
                if (sqlite3_column_bytes(b, i) != n || (n > 0 && std::memcmp(x, y, size_t(n)) != 0))
                    return false;
                break;
            }
            default:
                break;
            }
        }
    }
}

bool sameRows(sqlite3* a, sqlite3* b, const QByteArray& sql) {
    const Statement x = prepare(a, sql);
    const Statement y = prepare(b, sql);
    return sameRows(x.get(), y.get());
}

} // namespace

void backupDatabase(const QString& from, const QString& to) {
    // Read, but opened for writing: closing the last connection to a file then folds its log back in and
    // removes it, where a read-only one would leave the log files behind.
    Handle source = openFile(from, SQLITE_OPEN_READWRITE);
    backupFrom(source.get(), to);
}

bool mayHoldLog(const QString& path) {
    const QFileInfo wal(path + QStringLiteral("-wal"));
    return (wal.exists() && wal.size() > 0) || QFileInfo::exists(path + QStringLiteral("-journal"));
}

bool sameDatabasePages(const QString& a, const QString& b) {
    // A file this process has open through SQLite is not read beside it: closing a second descriptor of a file
    // gives up every lock the process holds on it, and another program closing the file would then take the
    // log away. Not proven the same, it is copied and checked through SQLite instead.
    if (Database::isOpen(a) || Database::isOpen(b))
        return false;
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !second.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || first.size() != second.size() ||
        first.size() < 100)
        return false;
    // Header fields a copy sets by itself: the write and read versions (journal mode), the file change
    // counter, the schema cookie and the version-valid-for number.
    const auto masked = [](QByteArray header) {
        for (const auto& [offset, length] : {std::pair{18, 2}, {24, 4}, {40, 4}, {92, 4}})
            header.replace(offset, length, QByteArray(length, '\0'));
        return header;
    };
    const QByteArray x = first.read(100);
    const QByteArray y = second.read(100);
    if (x.size() != 100 || y.size() != 100 || masked(x) != masked(y))
        return false;
    // The pages are compared a block at a time through two buffers kept for the whole file: the check holds
    // neither file whole in memory, and a new buffer per block would cost the system fresh memory every time.
    // A short read counts as a difference, which only ever means one backup or one check more.
    constexpr qint64 BlockSize = 64 * 1024;
    std::vector<char> p(BlockSize), q(BlockSize);
    while (true) {
        const qint64 m = first.read(p.data(), BlockSize);
        const qint64 n = second.read(q.data(), BlockSize);
        if (m != n || m < 0)
            return false;
        if (m == 0)
            return first.atEnd() && second.atEnd();
        if (std::memcmp(p.data(), q.data(), size_t(m)) != 0)
            return false;
    }
}

bool sameRecords(const QString& a, const QString& b) {
    try {
        const Handle x = openBackup(a);
        const Handle y = openBackup(b);
        // The same tables with the same fields; the auto-number counters are left out.
        if (!sameRows(x.get(), y.get(),
                      "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name <> 'sqlite_sequence' "
                      "ORDER BY type, name"))
            return false;
        QList<QByteArray> tables;
        {
            const Statement names = prepare(
                x.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE "
                         "'\\' ORDER BY name");
            int rc;
            while ((rc = sqlite3_step(names.get())) == SQLITE_ROW)
                tables << quotedName(
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 0))))
                              .toUtf8();
            if (rc != SQLITE_DONE)
                return false;
        }
        // Counting first tells an added or deleted row without reading the rows.
        for (const QByteArray& table : tables)
            if (!sameRows(x.get(), y.get(), "SELECT count(*) FROM " + table))
                return false;
        for (const QByteArray& table : tables)
            if (!sameRows(x.get(), y.get(), "SELECT rowid, * FROM " + table + " ORDER BY rowid"))
                return false;
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

SoleUse::SoleUse(const QString& path) : m_path(path) {
    Handle db = openFile(path, SQLITE_OPEN_READWRITE);
    // In exclusive locking mode the connection keeps every lock it takes until it closes. Leaving write-ahead
    // mode folds the log into the file, which SQLite does only when no other connection has the file open:
    // one that has read it keeps a shared lock for as long as it is open. In rollback-journal mode the
    // exclusive transaction waits for every reader to finish.
    exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE");
    try {
        exec(db.get(), "PRAGMA journal_mode = DELETE");
        exec(db.get(), "BEGIN EXCLUSIVE");
        exec(db.get(), "COMMIT");
    } catch (const StoreError& e) {
        if (e.trouble() != FileTrouble::Locked)
            throw;
        throw StoreError(e.number(), QStringLiteral("VovUdid.mdb は他のプログラムが開いています。"),
                         FileTrouble::Locked);
    }
    m_db = db.release();
}

SoleUse::~SoleUse() {
    // Back to the write-ahead mode the program uses; closing the connection folds the log in and removes it.
    sqlite3_exec(m_db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

void SoleUse::backupTo(const QString& to) const {
    backupFrom(m_db, to);
}

void SoleUse::putBack(const QString& from) {
    const Handle source = openBackup(from);
    const int rc = copyPages(m_db, source.get());
    if (rc != SQLITE_OK)
        fail(m_db, rc, QStringLiteral("バックアップを戻せません。"));
}

void putBackOverDamaged(const QString& from, const QString& database, const QString& aside) {
    const QString building = temporaryBeside(database);
    const auto failed = [&](const QString& text, int error) {
        QFile::remove(building);
        throw StoreError(ErrEngine, QStringLiteral("%1 (%2)").arg(text, qt_error_string(error)),
                         error == ENOSPC                                       ? FileTrouble::DiskFull
                         : error == EACCES || error == EROFS || error == EPERM ? FileTrouble::ReadOnly
                                                                               : FileTrouble::CannotOpen);
    };
    {
        QFile source(from);
        QFile target(building);
        if (!source.open(QIODevice::ReadOnly))
            failed(QStringLiteral("'%1' を読めません。").arg(from), EIO);
        if (!target.open(QIODevice::WriteOnly))
            failed(QStringLiteral("'%1' を作れません。").arg(building), errno);
        while (!source.atEnd()) {
            const QByteArray block = source.read(1 << 20);
            if (block.isEmpty() && !source.atEnd())
                failed(QStringLiteral("'%1' を読めません。").arg(from), EIO);
            if (target.write(block) != block.size()) {
                const int error = errno;
                target.close();
                failed(QStringLiteral("'%1' に書き込めません。").arg(building), error ? error : ENOSPC);
            }
        }
        if (!target.flush()) {
            const int error = errno;
            target.close();
            failed(QStringLiteral("'%1' に書き込めません。").arg(building), error ? error : ENOSPC);
        }
    }
    QFile::setPermissions(building, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther);
    syncToDisk(building);
    // The damaged file goes aside with its log files, so that it stays exactly as it was.
    QStringList moved;
    const auto moveBack = [&] {
        for (const QString& suffix : moved)
            ::rename(QFile::encodeName(aside + suffix).constData(), QFile::encodeName(database + suffix).constData());
    };
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (!QFileInfo::exists(database + suffix))
            continue;
        if (!renameOver(database + suffix, aside + suffix)) {
            const int error = errno;
            moveBack();
            failed(QStringLiteral("'%1' の名前を変えられません。").arg(database + suffix), error);
        }
        moved << suffix;
    }
    if (!renameOver(building, database)) {
        const int error = errno;
        moveBack();
        failed(QStringLiteral("'%1' を置けません。").arg(database), error);
    }
}

RowCounts countRows(const QString& path) {
    Handle db = openBackup(path);
    const auto count = [&](const QString& table) -> qint64 {
        const Statement statement =
            prepare(db.get(), QStringLiteral("SELECT count(*) FROM %1").arg(quotedName(table)).toUtf8());
        const int rc = sqlite3_step(statement.get());
        if (rc != SQLITE_ROW)
            fail(db.get(), rc, QStringLiteral("'%1' を数えられません。").arg(table));
        return sqlite3_column_int64(statement.get(), 0);
    };
    return {count(ServiceTable), count(VisitTable), count(PersonTable), count(QuoteTable)};
}

} // namespace store
