#include "store/Database.h"

#include "store/StoreError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <cstring>
#include <sqlite3.h>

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

bool Database::isOpen(const QString& path) {
    const auto& files = openFiles();
    const auto it = files.find(normalise(path));
    return it != files.end() && !it->second.expired();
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
        const QVariant handle = m_db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3* const*>(handle.constData());
        // Per connection, nothing is written to the file by these.
        execute(statement(QStringLiteral("PRAGMA synchronous = NORMAL")));
        // Reads the header: a file that is not a database fails here rather than at the first query.
        generation();
        QSqlQuery& mode = statement(QStringLiteral("PRAGMA journal_mode"));
        execute(mode);
        m_wal = next(mode) && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        mode.finish();
    } catch (...) {
        dropStatements();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

Database::~Database() {
    dropStatements();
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

void Database::dropStatements() {
    // The driver cannot close a handle that still has statements of ours.
    for (auto& [sql, raw] : m_rawStatements)
        sqlite3_finalize(raw->statement);
    m_rawStatements.clear();
    m_statements.clear();
}

Database::Rows Database::read(const QString& sql, const QVariantList& values) {
    if (!m_handle)
        throw StoreError(ErrEngine, QStringLiteral("データベースのエラーです。"));
    RawStatement* cached = nullptr;
    if (auto it = m_rawStatements.find(sql); it != m_rawStatements.end())
        cached = it->second.get();
    if (!cached || cached->busy) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            failHandle();
        }
        if (cached) {
            // The same read inside itself: a statement of its own, let go with its rows.
            Rows rows(*this, statement, nullptr);
            rows.bind(values);
            return rows;
        }
        cached = m_rawStatements.emplace(sql, std::make_unique<RawStatement>(RawStatement{statement, false}))
                     .first->second.get();
    }
    cached->busy = true;
    Rows rows(*this, cached->statement, &cached->busy);
    rows.bind(values);
    return rows;
}

Database::Rows::Rows(Database& db, sqlite3_stmt* statement, bool* busy)
    : m_db(&db), m_statement(statement), m_busy(busy) {}

Database::Rows::Rows(Rows&& other) noexcept
    : m_db(other.m_db), m_statement(std::exchange(other.m_statement, nullptr)),
      m_busy(std::exchange(other.m_busy, nullptr)) {}

Database::Rows::~Rows() {
    if (!m_statement)
        return;
    if (m_busy) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        *m_busy = false;
    } else {
        sqlite3_finalize(m_statement);
    }
}

namespace {

// Null as Qt's driver binds it: also a null string, byte array, date or time inside a variant.
bool boundAsNull(const QVariant& v) {
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace

void Database::Rows::bind(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        int rc = SQLITE_OK;
        switch (boundAsNull(v) ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(m_statement, i + 1);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::SChar:
            rc = sqlite3_bind_int64(m_statement, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_statement, i + 1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
            rc = sqlite3_bind_blob64(m_statement, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text64(m_statement, i + 1, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK)
            m_db->failHandle();
    }
}

bool Database::Rows::next() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // A failed step (a damaged page, an I/O error, a lock) is never taken for the end of the data.
    sqlite3_reset(m_statement);
    m_db->failHandle();
}

int Database::Rows::columnCount() const {
    return sqlite3_column_count(m_statement);
}

QString Database::Rows::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_statement, column)).remove(QLatin1Char('"'));
}

QVariant Database::Rows::value(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_statement, column)));
    }
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)));
    }
    }
}

QVariant Database::Rows::value(int column, SharedTexts& shared) const {
    if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return value(column);
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return shared.text(text, sqlite3_column_bytes(m_statement, column));
}

QVariant Database::SharedTexts::text(const char* utf8, int bytes) {
    if (bytes > LongestShared || m_used >= MostShared)
        return QVariant(QString::fromUtf8(utf8, bytes));
    if (m_slots.empty())
        m_slots.resize(Slots);
    // FNV-1a over the bytes, then the next free or matching slot (the table is never more than half full).
    quint32 hash = 2166136261u;
    for (int i = 0; i < bytes; ++i)
        hash = (hash ^ quint8(utf8[i])) * 16777619u;
    for (quint32 at = hash;; ++at) {
        Slot& slot = m_slots[at & (Slots - 1)];
        if (slot.length < 0) {
            slot.length = qint8(bytes);
            std::memcpy(slot.bytes, utf8, size_t(bytes));
            slot.value = QVariant(QString::fromUtf8(utf8, bytes));
            ++m_used;
            return slot.value;
        }
        if (slot.length == bytes && std::memcmp(slot.bytes, utf8, size_t(bytes)) == 0)
            return slot.value;
    }
}

qlonglong Database::Rows::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::optional<QByteArrayView> Database::Rows::utf8(int column) const {
    // One call for the value, then its parts: each sqlite3_column_ call takes the connection's mutex again.
    sqlite3_value* value = sqlite3_column_value(m_statement, column);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QByteArrayView(text, sqlite3_value_bytes(value));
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
    fail(errorOf(error));
}

void Database::fail(StoreError error) {
    if (error.trouble() == FileTrouble::Damaged)
        m_damaged = true;
    throw error;
}

void Database::failHandle() {
    fail(errorOf(sqlite3_errcode(m_handle), QString::fromUtf8(sqlite3_errmsg(m_handle))));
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

FileTrouble troubleOf(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FileTrouble::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return FileTrouble::ReadOnly;
    case SQLITE_FULL:
        return FileTrouble::DiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return FileTrouble::Damaged;
    case SQLITE_CANTOPEN:
        return FileTrouble::CannotOpen;
    case SQLITE_IOERR:
        return FileTrouble::InputOutput;
    default:
        return FileTrouble::None;
    }
}

StoreError Database::errorOf(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    bool numbered = false;
    const int number = error.nativeErrorCode().toInt(&numbered);
    return errorOf(numbered ? number : -1, text);
}

StoreError Database::errorOf(int code, const QString& text) {
    const auto named = [&text] { return text.mid(text.indexOf(QLatin1Char(':')) + 1).trimmed(); };
    if (text.startsWith(QLatin1String("no such table")))
        return StoreError(ErrNoSuchTable,
                          QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(named()));
    if (text.startsWith(QLatin1String("no such column")))
        return StoreError(ErrNoSuchField, QStringLiteral("フィールド '%1' が見つかりません。").arg(named()));
    return StoreError(code >= 0 ? code : ErrEngine,
                      text.isEmpty() ? QStringLiteral("データベースのエラーです。") : text,
                      code >= 0 ? troubleOf(code) : FileTrouble::None);
}

} // namespace store
