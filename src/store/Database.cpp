#include "store/Database.h"

#include "store/StoreError.h"

#include <QDir>
#include <QFile>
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

int& busyTimeoutMs() {
    static int ms = 5000;
    return ms;
}

const QString BeginSql = QStringLiteral("BEGIN IMMEDIATE");
const QString CommitSql = QStringLiteral("COMMIT");
const QString RollbackSql = QStringLiteral("ROLLBACK");
const QString DataVersionSql = QStringLiteral("PRAGMA data_version");

// A -wal or -shm file of ours that was left read-only (an older start on a read-only file) would make SQLite
// open the database read-only; they are only caches of the log, so our own are given write permission back.
void makeSideFilesWritable(const QString& file) {
    for (const char* suffix : {"-wal", "-shm"}) {
        QFile side(file + QLatin1String(suffix));
        if (side.exists() && !QFileInfo(side).isWritable())
            side.setPermissions(side.permissions() | QFileDevice::WriteOwner);
    }
}

// What an engine error says about the file, by SQLite's primary result code.
FileTrouble troubleOf(int code) {
    switch (code & 0xff) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return FileTrouble::Locked;
    case 8: // SQLITE_READONLY
        return FileTrouble::ReadOnly;
    case 13: // SQLITE_FULL
        return FileTrouble::DiskFull;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return FileTrouble::Damaged;
    case 14: // SQLITE_CANTOPEN
        return FileTrouble::CannotOpen;
    case 10: // SQLITE_IOERR
        return FileTrouble::InputOutput;
    default:
        return FileTrouble::None;
    }
}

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
    const QFileInfo info(file);
    if (!info.isFile())
        throw StoreError(ErrFileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
    // A file or folder that may not be written is refused before SQLite opens it: opened read-only, a file in
    // write-ahead mode would leave a read-only -shm beside it that blocks every later start.
    if (!info.isWritable())
        throw StoreError(ErrReadOnlyFile, QStringLiteral("ファイル '%1' は読み取り専用です。").arg(path),
                         FileTrouble::ReadOnly);
    if (!QFileInfo(info.absolutePath()).isWritable())
        throw StoreError(ErrReadOnlyFile,
                         QStringLiteral("フォルダー '%1' に書き込みできません。").arg(info.absolutePath()),
                         FileTrouble::ReadOnly);
    makeSideFilesWritable(file);
    std::shared_ptr<Database> db(new Database(path, file));
    files[file] = db;
    return db;
}

Database::Database(const QString& path, const QString& file)
    : m_path(path), m_file(file), m_connectionName(QStringLiteral("reravi-store-%1").arg(nextConnectionNumber())) {
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(file);
    // Another handle on the file (an export, another copy of the program) may hold the write lock briefly.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs()));
    try {
        if (!m_db.open())
            fail(m_db.lastError());
        // Per connection, nothing is written to the file by these.
        execute(statement(QStringLiteral("PRAGMA synchronous = NORMAL")));
        // Reads the header: a file that is not a database fails here rather than at the first query.
        generation();
        QSqlQuery& mode = statement(QStringLiteral("PRAGMA journal_mode"));
        execute(mode);
        m_wal = next(mode) && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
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
    if (m_db.isOpen() && m_wal && !m_damaged) {
        // Closing the last connection checkpoints by itself; doing it here first also covers a file that
        // another handle still has open. Passive: a lock held elsewhere never keeps the program from ending.
        QSqlQuery checkpoint(m_db);
        checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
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
        fail(query->lastError());
    return *m_statements.emplace(sql, std::move(query)).first->second;
}

void Database::execute(QSqlQuery& query, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        fail(error);
    }
}

bool Database::next(QSqlQuery& query) {
    if (query.next())
        return true;
    // next() is false at the end and on a failed step alike; only the error tells them apart.
    if (query.lastError().type() != QSqlError::NoError) {
        const QSqlError error = query.lastError();
        query.finish();
        fail(error);
    }
    return false;
}

void Database::fail(const QSqlError& error) {
    StoreError e = errorOf(error);
    if (e.trouble() == FileTrouble::Damaged)
        m_damaged = true;
    throw e;
}

void Database::quickCheck() {
    QSqlQuery& check = statement(QStringLiteral("PRAGMA quick_check"));
    execute(check);
    const QString verdict = next(check) ? check.value(0).toString() : QString();
    check.finish();
    if (verdict != QLatin1String("ok")) {
        m_damaged = true;
        throw StoreError(ErrDamaged, QStringLiteral("データベースが壊れています。(%1)").arg(verdict),
                         FileTrouble::Damaged);
    }
}

void Database::setBusyTimeout(int ms) {
    busyTimeoutMs() = ms;
}

int Database::busyTimeout() {
    return busyTimeoutMs();
}

void Database::tryWriteLock(int ms) {
    execute(statement(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms)));
    try {
        execute(statement(BeginSql));
    } catch (...) {
        execute(statement(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs())));
        throw;
    }
    rollback();
    execute(statement(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs())));
}

void Database::refuseIfDamaged() const {
    if (m_damaged)
        throw StoreError(ErrDamaged, QStringLiteral("データベースが壊れているため、書き込みません。"),
                         FileTrouble::Damaged);
}

quint64 Database::generation() {
    QSqlQuery& query = statement(DataVersionSql);
    execute(query);
    const qint64 version = next(query) ? query.value(0).toLongLong() : -1;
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
        m_wal = next(mode) && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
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
                      text.isEmpty() ? QStringLiteral("データベースのエラーです。") : text,
                      numbered ? troubleOf(number) : FileTrouble::None);
}

} // namespace store
