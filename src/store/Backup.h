#pragma once

#include <QString>

namespace store {

// Copies the database at from into a new file to with SQLite's online backup: a consistent copy of what is
// committed, also while the program has the file open. The copy is written under a temporary name beside to
// and renamed when complete, in rollback-journal mode so that reading it leaves no side files. The source is
// only read. Throws StoreError (nothing is left at to then).
void backupDatabase(const QString& from, const QString& to);

// Whether two database files hold the same records, page for page. Only the header fields a copy changes
// by itself (the change counters, the schema cookie, the journal mode) are not compared. Reads both files
// through, a block at a time (a millisecond or two for years of records, and little memory). False when
// either cannot be read.
bool sameDatabasePages(const QString& a, const QString& b);

// Puts the backup at from in place of the database at to, whole or not at all: it is copied beside to under
// a temporary name, written to the disk, and renamed over to. No connection may have to open. Throws
// StoreError (to is unchanged then).
void replaceDatabase(const QString& from, const QString& to);

// The rows a database holds, for telling backups apart: days, visits, persons and quotes.
struct RowCounts {
    qint64 days = 0;
    qint64 visits = 0;
    qint64 persons = 0;
    qint64 quotes = 0;
};
// Reads them through a read-only connection of its own. Throws StoreError.
RowCounts countRows(const QString& path);

} // namespace store
