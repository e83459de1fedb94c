#pragma once

#include "store/StoreError.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QSqlError;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace store {

// The one SQLite connection of this process to one database file, shared by every record source and direct
// use of that file. It lives while anyone holds it; the last holder closes it, which checkpoints the
// write-ahead log into the file and removes the -wal and -shm files.
//
// Journal: WAL with synchronous=NORMAL. A commit is atomic and survives a killed process without an fsync
// per save; only a power cut can lose the last few commits, never the file's consistency.
//
// Every write goes through write(), which makes it one transaction and bumps the write generation. The
// generation also moves when another connection (another process, or another handle in this one) commits,
// so a record source can tell that its rows are still what the file holds without reading them again.
class Database {
public:
    // Opens the file, or returns the connection already open on it. Throws StoreError when the file is
    // missing (it is never created here) or is not a database.
    static std::shared_ptr<Database> open(const QString& path);
    // Whether this process has the file open through a connection of this kind now.
    static bool isOpen(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The path this connection was opened with, as given, and the normalised file it refers to.
    const QString& path() const { return m_path; }
    const QString& file() const { return m_file; }

    // A prepared, forward-only statement, kept for reuse. Throws StoreError when the SQL cannot be prepared.
    QSqlQuery& statement(const QString& sql);
    // Binds the values in order and executes; throws StoreError on failure.
    void execute(QSqlQuery& query, const QVariantList& values = {});
    // Steps to the next row: true for a row, false at the end. A step that fails (a damaged page, an I/O
    // error) throws, so damage inside the file is never taken for the end of the data.
    bool next(QSqlQuery& query);

    // Short texts that repeat down a column (a year, a month, a day of every row) read as one shared string
    // each instead of a string per row: less converting at a refresh, and far less memory for a column kept
    // for every row. A column of many different texts stops being shared once it has shown enough of them.
    class SharedTexts {
    public:
        QVariant text(const char* utf8, int bytes);

    private:
        static constexpr int LongestShared = 22;
        static constexpr int Slots = 1024; // a power of two
        static constexpr int MostShared = Slots / 2;
        struct Slot {
            qint8 length = -1; // -1: free
            char bytes[LongestShared];
            QVariant value;
        };
        std::vector<Slot> m_slots;
        int m_used = 0;
    };

    // Rows read straight from SQLite, for reads of many rows (every ID of a table, a column of every row, a
    // list): the values are what the driver would give (whole numbers as qlonglong, reals as double, text as
    // QString, blobs as QByteArray, null as an invalid QVariant), without its per-row copies and its
    // conversion of every text to UTF-16 inside SQLite. The statement is prepared once and kept; it is reset
    // when the Rows go. Throws StoreError as statement(), execute() and next() do.
    class Rows {
    public:
        Rows(Rows&& other) noexcept;
        Rows& operator=(Rows&&) = delete;
        ~Rows();
        bool next();
        int columnCount() const;
        // A result column's name as the driver gives it (double quotes removed).
        QString columnName(int column) const;
        QVariant value(int column) const;
        // The same, a short text given as the one copy held in shared (see SharedTexts).
        QVariant value(int column, SharedTexts& shared) const;
        qlonglong integer(int column) const;
        // The bytes of a value stored as text (UTF-8), valid until the next step; nothing for any other type.
        std::optional<QByteArrayView> utf8(int column) const;

    private:
        friend class Database;
        Rows(Database& db, sqlite3_stmt* statement, bool* busy);
        void bind(const QVariantList& values);
        Database* m_db;
        sqlite3_stmt* m_statement;
        bool* m_busy; // the cached statement's in-use flag; null for a statement of its own
    };
    Rows read(const QString& sql, const QVariantList& values = {});

    // SQLite's quick check of the whole file; throws StoreError (FileTrouble::Damaged) when it finds damage.
    void quickCheck();
    // How long a write waits for a lock another program holds before it fails (a few seconds); for every
    // connection opened from now on. Tests shorten it.
    static void setBusyTimeout(int ms);
    static int busyTimeout();

    // Waits up to ms for the lock a write needs and lets it go again at once (BEGIN IMMEDIATE, ROLLBACK):
    // nothing is written. Throws StoreError (FileTrouble::Locked) when another program keeps it.
    void tryWriteLock(int ms);
    // Damage seen in this file (by a check or a failed step) makes every later write fail: a damaged file is
    // never written to.
    bool isDamaged() const { return m_damaged; }

    // The current write generation: changes whenever the file's contents may have changed since last asked.
    quint64 generation();

    // Runs body inside one write transaction (BEGIN IMMEDIATE ... COMMIT); on any failure rolls back and
    // rethrows. Returns the generations just before and just after the write.
    struct Written {
        quint64 before;
        quint64 after;
    };
    template <typename Body> Written write(Body&& body) {
        refuseIfDamaged();
        begin();
        Written w{};
        try {
            w.before = generation();
            body();
            commit();
        } catch (...) {
            rollback();
            throw;
        }
        w.after = ++m_generation;
        return w;
    }

    // The StoreError for a failed statement or connection: missing tables and fields get the program's own
    // numbers, anything else keeps SQLite's code and text, and says what it means for the file.
    static StoreError errorOf(const QSqlError& error);
    static StoreError errorOf(int code, const QString& text);

    // The normalised form of a path, under which the connection is shared.
    static QString normalise(const QString& path);

private:
    Database(const QString& path, const QString& file);
    void begin();
    void commit();
    void rollback();
    // Throws the StoreError for a failure of this connection, noting damage.
    [[noreturn]] void fail(const QSqlError& error);
    [[noreturn]] void fail(StoreError error);
    // The last failure of the SQLite handle, as fail() throws it.
    [[noreturn]] void failHandle();
    void dropStatements();
    void refuseIfDamaged() const;

    QString m_path;
    QString m_file;
    QString m_connectionName;
    QSqlDatabase m_db;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    struct RawStatement {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };
    std::unordered_map<QString, std::unique_ptr<RawStatement>> m_rawStatements;
    sqlite3* m_handle = nullptr;
    quint64 m_generation = 1;
    qint64 m_dataVersion = -1;
    bool m_wal = false;
    bool m_damaged = false;
};

} // namespace store
