#pragma once

#include "store/Schema.h"

#include <QString>
#include <functional>
#include <string_view>

struct sqlite3;

namespace store {

// One value of a streamed row, as the schema types its field: Text and Memo fields give text (also when it
// looks like a number), Integer and ID fields give whole numbers; an empty field gives Null. Text is UTF-8 and
// lives only until the callback returns.
struct StreamedValue {
    enum Kind { Null, Integer, Real, Text };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    std::string_view text;
};

// Reads the tables of a database file through a read-only connection of its own, beside the connection the
// main window keeps open on the same file: it never writes, never changes the journal, and waits a few seconds
// for a lock held elsewhere before it reports it. Errors throw StoreError.
class TableStream {
public:
    explicit TableStream(const QString& path);
    ~TableStream();
    TableStream(const TableStream&) = delete;
    TableStream& operator=(const TableStream&) = delete;

    // Calls onRow for every row of the table in ID order, with the values in the schema's field order.
    void read(const TableDef& table, const std::function<void(const StreamedValue* values)>& onRow);

private:
    [[noreturn]] void fail();

    QString m_path;
    sqlite3* m_db = nullptr;
};

} // namespace store
