#pragma once

#include <QString>

struct sqlite3;

namespace store {

// Copies the database at from into a new file to with SQLite's online backup: a consistent copy of what is
// committed, the write-ahead log included, also while the program has the file open. The copy is written
// under a temporary name beside to and renamed when complete, in rollback-journal mode so that reading it
// leaves no side files. The source is only read. A lock held by another program is waited for as long as
// any write waits (Database::busyTimeout()), then reported. Throws StoreError (nothing is left at to then).
void backupDatabase(const QString& from, const QString& to);

// Whether the file may hold committed records outside its main file: a write-ahead log with frames in it,
// or a rollback journal beside it. Then only SQLite, which reads them, sees what the file holds, and the
// main file alone must not be taken for the records.
bool mayHoldLog(const QString& path);

// Whether two database files hold the same records, page for page. Only the header fields a copy changes
// by itself (the change counters, the schema cookie, the journal mode) are not compared. Reads both files
// through, a block at a time (a millisecond or two for years of records, and little memory). False when
// either cannot be read. Compares the main files only: see mayHoldLog().
bool sameDatabasePages(const QString& a, const QString& b);

// Whether two backups hold the same records row for row: the same tables, and in each the same rows with
// the same row IDs and values, whatever pages they lie on. The auto-number counters are not compared, so a
// row that was added and deleted again leaves the records as they were. Both are opened read-only and
// immutable. False when either cannot be read.
bool sameRecords(const QString& a, const QString& b);

// The database file held by this process alone, for putting a backup in its place. While it lives no other
// connection can read or write the file. Nothing of the records is changed by holding it; the file is kept
// in rollback-journal mode meanwhile (its log folded into it) and goes back to write-ahead mode at the end.
class SoleUse {
public:
    // Waits as long as any write waits for every other connection to let go of the file. Throws StoreError
    // with FileTrouble::Locked when another program keeps it open (a database viewer that has read it, an
    // open read), and the StoreError of the file otherwise (damaged, missing, read-only).
    explicit SoleUse(const QString& path);
    ~SoleUse();
    SoleUse(const SoleUse&) = delete;
    SoleUse& operator=(const SoleUse&) = delete;

    const QString& path() const { return m_path; }
    // A backup of the file as it is, as backupDatabase() makes one.
    void backupTo(const QString& to) const;
    // Puts the backup at from in place of the records, whole or not at all: SQLite copies its pages into the
    // file in one transaction. Throws StoreError (the records are unchanged then).
    void putBack(const QString& from);

private:
    QString m_path;
    sqlite3* m_db = nullptr;
};

// Sets the damaged database at database aside under the name aside (its log files beside it go with it, so
// that it stays as it was), and puts the backup at from in its place. The backup is copied beside the
// database first, so a full disk leaves everything as it was. Nothing is deleted. Throws StoreError.
void putBackOverDamaged(const QString& from, const QString& database, const QString& aside);

// The rows a database holds, for telling backups apart: days, visits, persons and quotes.
struct RowCounts {
    qint64 days = 0;
    qint64 visits = 0;
    qint64 persons = 0;
    qint64 quotes = 0;
};
// Reads them through a read-only, immutable connection of its own, which leaves no side file beside a
// backup, not even one in write-ahead mode. Throws StoreError.
RowCounts countRows(const QString& path);

} // namespace store
