#include "store/CreateDataBase.h"

#include "platform/MessageBox.h"
#include "store/Database.h"
#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace store {

namespace {

void report(const StoreError& error) {
    platform::MsgBox(error.display(), platform::MsgButtons::Ok, platform::MsgIcon::None,
                     QStringLiteral("CreateDataBase"));
}

// Removes the file and whatever SQLite left beside it: a stale -wal from an earlier file would otherwise be
// replayed into the new one.
void removeOldFile(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString file = path + QLatin1String(suffix);
        if (QFileInfo(file).exists() && !QFile::remove(file))
            throw StoreError(ErrDatabaseExists,
                             QStringLiteral("データベース '%1' は既に存在し、削除できません。").arg(file));
    }
}

// Steps 1 to 3 on a connection of their own: the new file, its journal and the five tables, each table
// committed as it is made, so that a failure leaves the tables made before it.
void createTables(const QString& path) {
    static int number = 0;
    const QString connection = QStringLiteral("reravi-create-%1").arg(++number);
    std::optional<StoreError> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = Database::errorOf(db.lastError());
        } else {
            QSqlQuery query(db);
            // WAL keeps every commit atomic and the file whole when the process is killed; NORMAL leaves out the
            // fsync per commit that a save on every day click cannot afford.
            QStringList steps{QStringLiteral("PRAGMA journal_mode = WAL"),
                              QStringLiteral("PRAGMA synchronous = NORMAL")};
            for (const TableDef& table : schema())
                steps << createTableSql(table);
            for (const QString& sql : steps) {
                if (!query.exec(sql)) {
                    failure = Database::errorOf(query.lastError());
                    break;
                }
            }
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (failure)
        throw *failure;
}

} // namespace

void CreateDataBase(const QString& path, int year, int month, int day) {
    try {
        removeOldFile(path);
        createTables(path);
        insertRow(path, ServiceTable,
                  {{QStringLiteral("年"), QString::number(year)},
                   {QStringLiteral("月"), QString::number(month)},
                   {QStringLiteral("日"), QString::number(day)},
                   {QStringLiteral("記号"), day},
                   {QStringLiteral("奉仕年度"), QString::number(serviceYearOf(year, month))},
                   {QStringLiteral("時間"), 0},
                   {QStringLiteral("書籍"), 0},
                   {QStringLiteral("ブロシュアー"), 0},
                   {QStringLiteral("雑誌"), 0},
                   {QStringLiteral("再訪問"), 0},
                   {QStringLiteral("メモ"), QStringLiteral(" ")}});
    } catch (const StoreError& error) {
        report(error);
    }
}

} // namespace store
