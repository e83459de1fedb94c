#pragma once

#include "store/StoreError.h"

#include <QString>

// What the program says about backups: in words that name the cause, without the engine's English, in the
// style of the program's other confirmations (they end in "・・・").
namespace backup {

// A backup as the dialog and the messages name it: "2004/09/15 08:00:00", or its file name when that carries
// no moment.
QString backupLabel(const QString& path);

// A backup could not be written at start or at close; the records are used on.
QString backupFailedText(const QString& folder, const store::StoreError& error);

// The question before a backup is put back.
QString restoreQuestion(const QString& label);
// The chosen backup cannot be read (damaged, or not a database of this program).
QString unreadableBackupText(const QString& label);
// The backup could not be put back (the file is open in another program, the disk is full, ...): nothing was
// replaced.
QString restoreFailedText(const QString& label, const store::StoreError& error);
// The backup is back in place.
QString restoredText(const QString& label);

// At start, the database is damaged and a readable backup exists: may it be put back? The damaged file is
// kept under the name aside.
QString damagedWithBackupQuestion(const QString& database, const QString& label, const QString& aside);
// At start, putting the backup back over the damaged file failed: both are as they were.
QString putBackAtStartFailedText(const QString& label, const store::StoreError& error);

} // namespace backup
