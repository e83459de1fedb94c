#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// An error of the record store: a number and a text, as the message boxes show them ("<3421>…").
class StoreError : public std::runtime_error {
public:
    StoreError(int number, const QString& text) : std::runtime_error(text.toStdString()), m_number(number), m_text(text) {}
    int number() const { return m_number; }
    const QString& text() const { return m_text; }

private:
    int m_number;
    QString m_text;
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
};

} // namespace store
