#include "store/CreateDataBase.h"

#include "store/Database.h"
#include "store/DirectUse.h"
#include "store/FilePlacing.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace store {

namespace {

const char* const SideFiles[] = {"-wal", "-shm", "-journal"};

// Removes what SQLite left beside a file, and the file itself when asked.
void removeFiles(const QString& path, bool withFile, bool mustGo) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        if (!*suffix && !withFile)
            continue;
        const QString file = path + QLatin1String(suffix);
        if (QFileInfo(file).exists() && !QFile::remove(file) && mustGo)
            throw StoreError(ErrDatabaseExists,
                             QStringLiteral("データベース '%1' は既に存在し、削除できません。").arg(file));
    }
}

// The new file with its five tables, on a connection of its own.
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
            // WAL keeps every commit atomic and the file whole when the process is killed; the mode is kept in
            // the file. FULL here: the new file is on the disk before it takes the real name.
            QStringList steps{QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = FULL"),
                              QStringLiteral("BEGIN")};
            for (const TableDef& table : schema())
                steps << createTableSql(table);
            steps << QStringLiteral("COMMIT");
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
    // The file is built whole under a name of its own and renamed into place only when it holds its five tables
    // and today's row: a start that is killed half-way leaves no half-made VovUdid.mdb behind.
    // A start killed while building left its half-made file behind under its own name: it goes now.
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QString& left : folder.entryList({temporaryPattern(path)}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(left));
    const QString building = temporaryBeside(path);
    try {
        createTables(building);
        insertRow(building, ServiceTable,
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
        // The connection of insertRow has closed: the log is folded into the file and removed.
        for (const char* suffix : SideFiles)
            if (QFileInfo::exists(building + QLatin1String(suffix)))
                throw StoreError(ErrEngine, QStringLiteral("データベース '%1' を閉じられません。").arg(building));
        // A stale log of an older file would otherwise be replayed into the new one; the file itself is
        // replaced by the rename.
        removeFiles(path, false, true);
        if (!renameOver(building, path))
            throw StoreError(
                ErrDatabaseExists,
                QStringLiteral("データベース '%1' を作成できません。(%2)").arg(path, qt_error_string(errno)));
    } catch (...) {
        removeFiles(building, true, false);
        throw;
    }
}

} // namespace store
