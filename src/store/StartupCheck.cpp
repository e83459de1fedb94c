#include "store/StartupCheck.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/SqlNames.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace store {

namespace {

// How long a lock held by another program is waited for at start before it is reported.
int startLockWaitMs() {
    return std::min(2000, Database::busyTimeout());
}

// The checks that only read, on a read-only connection: it never checkpoints a log into the file, so a file
// that fails them is not changed. An immutable one takes no lock and reads the main file alone.
void checkContents(const QString& file, bool immutable, bool wholeFile = true) {
    static int number = 0;
    const QString name = QStringLiteral("reravi-check-%1").arg(++number);
    std::optional<StoreError> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (immutable) {
            db.setDatabaseName(
                QStringLiteral("file:%1?immutable=1")
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/"))));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        } else {
            db.setDatabaseName(file);
            db.setConnectOptions(
                QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(startLockWaitMs()));
        }
        const auto run = [&](const QString& sql, const std::function<void(QSqlQuery&)>& rows) {
            if (failure)
                return;
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(sql)) {
                failure = Database::errorOf(query.lastError());
                return;
            }
            while (query.next())
                rows(query);
            if (query.lastError().type() != QSqlError::NoError)
                failure = Database::errorOf(query.lastError());
        };
        if (!db.open()) {
            failure = Database::errorOf(db.lastError());
        } else {
            if (wholeFile) {
                QString verdict;
                run(QStringLiteral("PRAGMA quick_check"), [&](QSqlQuery& q) {
                    if (verdict.isEmpty())
                        verdict = q.value(0).toString();
                });
                if (!failure && verdict != QLatin1String("ok"))
                    failure = StoreError(ErrDamaged, QStringLiteral("データベースが壊れています。(%1)").arg(verdict),
                                         FileTrouble::Damaged);
            }
            for (const TableDef& table : schema()) {
                QStringList present;
                run(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table.name)),
                    [&](QSqlQuery& q) { present << q.value(1).toString(); });
                if (failure)
                    break;
                if (present.isEmpty()) {
                    failure =
                        StoreError(ErrNoSuchTable,
                                   QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(table.name));
                    break;
                }
                for (const FieldDef& field : table.fields)
                    if (!present.contains(field.name, Qt::CaseInsensitive)) {
                        failure = StoreError(ErrNoSuchField,
                                             QStringLiteral("フィールド '%1' が見つかりません。").arg(field.name));
                        break;
                    }
                if (failure)
                    break;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (failure)
        throw *failure;
}

} // namespace

StartupProblem startupProblemOf(const StoreError& error) {
    switch (error.trouble()) {
    case FileTrouble::Locked:
        return StartupProblem::Locked;
    case FileTrouble::ReadOnly:
        return StartupProblem::ReadOnlyFile;
    case FileTrouble::DiskFull:
        return StartupProblem::DiskFull;
    case FileTrouble::CannotOpen:
    case FileTrouble::InputOutput:
        return StartupProblem::CannotOpen;
    case FileTrouble::Damaged:
    case FileTrouble::None:
        break;
    }
    return StartupProblem::Damaged;
}

void checkDatabaseContents(const QString& file) {
    checkContents(file, false);
}

void checkBackupContents(const QString& file) {
    checkContents(file, true);
}

namespace {

// Whether a write could begin now: BEGIN IMMEDIATE, then ROLLBACK, which writes nothing. The connection closes
// again: the backup step that follows reads the file itself, and a process that closes a file it also has
// open through SQLite gives up SQLite's locks on it (another program closing the file would then take the log
// away from under the record sources).
void checkWritable(const QString& path) {
    const std::shared_ptr<Database> db = Database::open(path);
    db->tryWriteLock(startLockWaitMs());
}

} // namespace

StartupCheck checkDatabaseAtStart(const QString& path, bool wholeFile) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!file.exists())
        return {StartupProblem::Missing, std::nullopt};
    if (!file.isWritable())
        return {StartupProblem::ReadOnlyFile, std::nullopt};
    if (!folder.isWritable())
        return {StartupProblem::ReadOnlyFolder, std::nullopt};
    try {
        checkContents(file.absoluteFilePath(), false, wholeFile);
        checkWritable(path);
    } catch (const StoreError& error) {
        return {startupProblemOf(error), error};
    }
    return {};
}

} // namespace store
