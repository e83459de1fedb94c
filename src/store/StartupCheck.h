#pragma once

#include "store/StoreError.h"

#include <QString>
#include <optional>

namespace store {

// What keeps the database file from being used, found before anything is written to it.
enum class StartupProblem {
    None,
    Missing,        // there is no file (it could not be made)
    ReadOnlyFile,   // the file may not be written
    ReadOnlyFolder, // its folder may not be written (SQLite keeps its log beside the file)
    Locked,         // another program holds a lock on it
    DiskFull,
    Damaged, // not a database, damage inside it, or a table or field missing
    CannotOpen,
};

struct StartupCheck {
    StartupProblem problem = StartupProblem::None;
    std::optional<StoreError> error; // the engine's own words, where there are any
};

// Checks the file at path before the program uses it: write permission for the file and its folder, then,
// through a read-only connection of its own, SQLite's quick check and every table with every field; finally
// that a write could begin (a lock held by another program is waited for a few seconds). Nothing is written:
// a file that fails any check is left byte for byte as it was, and no side file is left behind that would
// block a later start. Without wholeFile the quick check of every page is left out, for a file whose pages
// are those of a copy that passed it (the tables and fields are still checked).
StartupCheck checkDatabaseAtStart(const QString& path, bool wholeFile = true);

// What a store error at start keeps the file from: its file trouble, anything else (a missing table or field, an
// engine error without a file trouble) taken as damage.
StartupProblem startupProblemOf(const StoreError& error);

// The checks of a file's contents alone (quick check, every table with every field), through a read-only
// connection. Throws StoreError.
void checkDatabaseContents(const QString& path);
// The same checks of a backup before it is put back, through a read-only and immutable connection: SQLite
// takes no lock and leaves no -shm or -wal file beside it, whatever journal mode the file names.
void checkBackupContents(const QString& path);

} // namespace store
