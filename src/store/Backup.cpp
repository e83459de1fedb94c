#include "store/Backup.h"

#include "store/FilePlacing.h"
#include "store/Schema.h"
#include "store/SqlNames.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace store {

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

[[noreturn]] void fail(sqlite3* db, int code, const QString& what) {
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw StoreError(code & 0xff, QStringLiteral("%1 (%2)").arg(what, text));
}

Handle openFile(const QString& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    Handle handle(db);
    if (rc != SQLITE_OK)
        fail(db, rc, QStringLiteral("'%1' を開けません。").arg(path));
    sqlite3_busy_timeout(db, 5000);
    return handle;
}

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        fail(db, rc, QString::fromUtf8(sql));
}

} // namespace

void backupDatabase(const QString& from, const QString& to) {
    const QString building = temporaryBeside(to);
    try {
        {
            // Read, but opened for writing: closing the last connection to a file then folds its log back
            // in and removes it, where a read-only one would leave the log files behind.
            Handle source = openFile(from, SQLITE_OPEN_READWRITE);
            Handle copy = openFile(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
            if (!backup)
                fail(copy.get(), sqlite3_errcode(copy.get()), QStringLiteral("バックアップを始められません。"));
            int rc = sqlite3_backup_step(backup, -1);
            while (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                sqlite3_sleep(20);
                rc = sqlite3_backup_step(backup, -1);
            }
            const int finished = sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                fail(nullptr, rc, QStringLiteral("バックアップを書けません。"));
            if (finished != SQLITE_OK)
                fail(copy.get(), finished, QStringLiteral("バックアップを書けません。"));
            // The copy reads without a log beside it.
            exec(copy.get(), "PRAGMA journal_mode = DELETE");
        }
        syncToDisk(building);
        if (!renameOver(building, to))
            throw StoreError(ErrEngine,
                             QStringLiteral("バックアップ '%1' を作れません。(%2)").arg(to, qt_error_string(errno)),
                             FileTrouble::CannotOpen);
    } catch (...) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(building + QLatin1String(suffix));
        throw;
    }
}

void replaceDatabase(const QString& from, const QString& to) {
    const QString building = temporaryBeside(to);
    const auto failed = [&](const QString& text) {
        QFile::remove(building);
        throw StoreError(ErrEngine, text, FileTrouble::CannotOpen);
    };
    if (!QFile::copy(from, building))
        failed(QStringLiteral("'%1' を '%2' にコピーできません。").arg(from, QFileInfo(to).absolutePath()));
    QFile::setPermissions(building, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther);
    syncToDisk(building);
    // The log of the file being replaced must not be replayed into the restored one.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFile::exists(to + QLatin1String(suffix)) && !QFile::remove(to + QLatin1String(suffix)))
            failed(QStringLiteral("'%1' を消せません。").arg(to + QLatin1String(suffix)));
    if (!renameOver(building, to))
        failed(QStringLiteral("'%1' を置き換えられません。(%2)").arg(to, qt_error_string(errno)));
}

bool sameDatabasePages(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size() ||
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
    // The pages are compared a block at a time, so that the check holds neither file whole in memory.
    constexpr qint64 BlockSize = 256 * 1024;
    while (true) {
        const QByteArray p = first.read(BlockSize);
        const QByteArray q = second.read(BlockSize);
        if (p != q)
            return false;
        if (p.isEmpty())
            return first.atEnd() && second.atEnd();
    }
}

RowCounts countRows(const QString& path) {
    Handle db = openFile(path, SQLITE_OPEN_READONLY);
    const auto count = [&](const QString& table) -> qint64 {
        const QByteArray sql = QStringLiteral("SELECT count(*) FROM %1").arg(quotedName(table)).toUtf8();
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db.get(), sql.constData(), -1, &statement, nullptr);
        if (rc != SQLITE_OK)
            fail(db.get(), rc, QStringLiteral("'%1' を数えられません。").arg(table));
        rc = sqlite3_step(statement);
        const qint64 n = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_finalize(statement);
        if (rc != SQLITE_ROW)
            fail(db.get(), rc, QStringLiteral("'%1' を数えられません。").arg(table));
        return n;
    };
    return {count(ServiceTable), count(VisitTable), count(PersonTable), count(QuoteTable)};
}

} // namespace store
