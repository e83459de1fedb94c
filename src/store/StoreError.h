#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// What went wrong with the file itself, when an error comes from the engine: a lock held by another program,
// a file or folder that may not be written, a full disk, damage inside the file, a file that cannot be opened,
// or another input/output failure. None for the program's own errors (a rejected value, a missing field).
enum class FileTrouble { None, Locked, ReadOnly, DiskFull, Damaged, CannotOpen, InputOutput };

// What an engine error says about the file, by SQLite's primary result code (of an extended one too).
FileTrouble troubleOf(int code);

// An error of the record store: a number and a text, as the message boxes show them ("<3421>…").
class StoreError : public std::runtime_error {
public:
    StoreError(int number, const QString& text, FileTrouble trouble = FileTrouble::None)
        : std::runtime_error(text.toStdString()), m_number(number), m_text(text), m_trouble(trouble) {}
    int number() const { return m_number; }
    FileTrouble trouble() const { return m_trouble; }
    // As the message boxes show it: "<3421>…".
    QString display() const { return QStringLiteral("<%1>%2").arg(m_number).arg(m_text); }
    const QString& text() const { return m_text; }

private:
    int m_number;
    QString m_text;
    FileTrouble m_trouble;
};

// Error numbers the program itself raises (the engine's own codes pass through unchanged).
enum StoreErrorNumber : int {
    ErrDatabaseExists = 3204,
    ErrNoCurrentRecord = 3021,
    ErrTypeConversion = 3421,
    ErrOverflow = 6,
    ErrNotUpdatable = 3027,
    ErrNoSuchField = 3265,
    ErrNoSuchTable = 3078,
    ErrNotOpen = 3420,
    ErrEngine = 3000,            // a failure of the database layer that carries no number of its own
    ErrNoEdit = 3020,            // Update or setField without AddNew or Edit
    ErrFileNotFound = 3024,      // the database file is missing
    ErrFieldNotUpdatable = 3164, // the auto-number ID is never written
    ErrRecordDeleted = 3167,     // the row being saved was deleted by another source
    ErrCriteriaType = 3464,      // a find value that the field's type cannot compare with
    ErrDamaged = 3049,           // the file failed its check, or damage was seen in it before
    ErrReadOnlyFile = 3051,      // the file or its folder may not be written
};

} // namespace store
