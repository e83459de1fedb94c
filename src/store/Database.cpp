#include "store/Database.h"

#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace store {

namespace {

// Open connections by normalised file. A weak reference: the holders decide how long a connection lives.
std::unordered_map<QString, std::weak_ptr<Database>>& openFiles() {
    static std::unordered_map<QString, std::weak_ptr<Database>> files;
    return files;
}

int nextConnectionNumber() {
    static int number = 0;
    return ++number;
}

const QString BeginSql = QStringLiteral("BEGIN IMMEDIATE");
const QString CommitSql = QStringLiteral("COMMIT");
const QString RollbackSql = QStringLiteral("ROLLBACK");
const QString DataVersionSql = QStringLiteral("PRAGMA data_version");

} // namespace

QString Database::normalise(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    return QDir::cleanPath(info.absoluteFilePath());
}

std::shared_ptr<Database> Database::open(const QString& path) {
    const QString file = normalise(path);
    auto& files = openFiles();
    if (auto it = files.find(file); it != files.end())
        if (std::shared_ptr<Database> open = it->second.lock())
            return open;
    // SQLite would quietly create a missing file; a missing database is an error here.
    if (!QFileInfo(file).isFile())
        throw StoreError(ErrFileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
    std::shared_ptr<Database> db(new Database(path, file));
    files[file] = db;
    return db;
}

Database::Database(const QString& path, const QString& file)
    : m_path(path), m_file(file), m_connectionName(QStringLiteral("reravi-store-%1").arg(nextConnectionNumber())) {
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(file);
    // Another handle on the file (an export, another copy of the program) may hold the write lock briefly.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    try {
        if (!m_db.open())
            raise(m_db.lastError());
        // Per connection, nothing is written to the file by these.
        execute(statement(QStringLiteral("PRAGMA synchronous = NORMAL")));
        // Reads the header: a file that is not a database fails here rather than at the first query.
        generation();
        QSqlQuery& mode = statement(QStringLiteral("PRAGMA journal_mode"));
        execute(mode);
        m_wal = mode.next() && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        mode.finish();
    } catch (...) {
        m_statements.clear();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

Database::~Database() {
    m_statements.clear();
    if (m_db.isOpen() && m_wal) {
        // Closing the last connection checkpoints by itself; doing it here first also covers a file that
        // another handle still has open.
        QSqlQuery checkpoint(m_db);
        checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    auto& files = openFiles();
    if (auto it = files.find(m_file); it != files.end() && it->second.expired())
        files.erase(it);
}

QSqlQuery& Database::statement(const QString& sql) {
    if (auto it = m_statements.find(sql); it != m_statements.end())
        return *it->second;
    auto query = std::make_unique<QSqlQuery>(m_db);
    query->setForwardOnly(true);
    if (!query->prepare(sql))
        raise(query->lastError());
    return *m_statements.emplace(sql, std::move(query)).first->second;
}

void Database::execute(QSqlQuery& query, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        raise(error);
    }
}

quint64 Database::generation() {
    QSqlQuery& query = statement(DataVersionSql);
    execute(query);
    const qint64 version = query.next() ? query.value(0).toLongLong() : -1;
    query.finish();
    // data_version moves only for commits of other connections; our own writes bump the counter in write().
    if (version != m_dataVersion) {
        if (m_dataVersion != -1)
            ++m_generation;
        m_dataVersion = version;
    }
    return m_generation;
}

void Database::begin() {
    if (!m_wal) {
        // A file made elsewhere in rollback-journal mode is switched over at its first write, so that merely
        // opening a file never changes it.
        QSqlQuery& mode = statement(QStringLiteral("PRAGMA journal_mode = WAL"));
        execute(mode);
        m_wal = mode.next() && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        mode.finish();
    }
    execute(statement(BeginSql));
}

void Database::commit() {
    execute(statement(CommitSql));
}

void Database::rollback() {
    try {
        execute(statement(RollbackSql));
    } catch (const StoreError&) {
        // SQLite may already have rolled back by itself (a full disk, an I/O error); nothing is left to undo.
    }
}

StoreError Database::errorOf(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    const auto named = [&text] { return text.mid(text.indexOf(QLatin1Char(':')) + 1).trimmed(); };
    if (text.startsWith(QLatin1String("no such table")))
        return StoreError(ErrNoSuchTable,
                          QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(named()));
    if (text.startsWith(QLatin1String("no such column")))
        return StoreError(ErrNoSuchField, QStringLiteral("フィールド '%1' が見つかりません。").arg(named()));
    bool numbered = false;
    const int number = error.nativeErrorCode().toInt(&numbered);
    return StoreError(numbered ? number : ErrEngine,
                      text.isEmpty() ? QStringLiteral("データベースのエラーです。") : text);
}

} // namespace store
