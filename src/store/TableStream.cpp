/*
 * Streams the rows of one table out of a database file without holding a copy of the table. The
 * constructor opens a read-only SQLite connection and sets a five-second busy wait. read builds a
 * SELECT from the table definition's field names, steps it in ID order and refills one reused
 * vector of StreamedValue for each row. Any engine failure goes through fail, which turns SQLite's
 * current code and message into the store's StoreError. The destructor closes the connection.
 */
#include "store/TableStream.h"

#include "store/Database.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <sqlite3.h>
#include <vector>

namespace store {

TableStream::TableStream(const QString& path) : m_path(path) {
    // A path that is not a regular file is reported as not found before SQLite is asked, so it
    // gets the store's own number rather than an engine code.
    if (!QFileInfo(path).isFile())
        throw StoreError(ErrFileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
    // There is no SQLITE_OPEN_CREATE flag, so a failed open never makes a file. NOMUTEX drops the
    // connection's own mutex, so one TableStream must not be used from two threads at once.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite returns no handle only when it could not make one; otherwise the handle carries
        // the error that fail reads.
        if (!m_db)
            throw StoreError(ErrEngine, QStringLiteral("ファイル '%1' を開けません。").arg(path));
        fail();
    }
    // A lock held by the main window's connection or by another program is retried for up to 5000
    // ms before a step gives up with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 5000);
}

TableStream::~TableStream() {
    sqlite3_close(m_db);
}

void TableStream::fail() {
    // The same numbers and words as the record store gives for the same trouble.
    const int code = sqlite3_errcode(m_db);
    // The numeric code travels as the native error code text, so Database::errorOf maps it exactly
    // as it maps errors that come through the Qt driver.
    throw Database::errorOf(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                                      QString::number(code)));
}

void TableStream::read(const TableDef& table, const std::function<void(const StreamedValue* values)>& onRow) {
    // The names come from the schema, never from what a user typed.
    QStringList columns;
    for (const FieldDef& field : table.fields)
        columns << QLatin1Char('"') + field.name + QLatin1Char('"');
    // Fields ID and Name of table T give: SELECT "ID", "Name" FROM "T" ORDER BY "ID". The table
    // must have an ID column.
    const QByteArray sql = QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"ID\"")
                               .arg(columns.join(QStringLiteral(", ")), table.name)
                               .toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        fail();
    // The statement is finalised on every way out of read: when the rows run out, when fail
    // throws, or when onRow throws.
    struct Finalise {
        sqlite3_stmt* s;
        ~Finalise() { sqlite3_finalize(s); }
    } finalise{statement};

    const int count = int(table.fields.size());
    // One vector serves every row. Its text views point into SQLite's buffers and stay valid only
    // until the next sqlite3_step.
    std::vector<StreamedValue> values(count);
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            return;
        // Any result other than ROW or DONE (busy past the timeout, damage) throws through fail.
        if (step != SQLITE_ROW)
            fail();
        for (int i = 0; i < count; ++i) {
            StreamedValue& v = values[i];
            const int stored = sqlite3_column_type(statement, i);
            const FieldType type = table.fields[i].type;
            if (stored == SQLITE_NULL) {
                v.kind = StreamedValue::Null;
            } else if (type == FieldType::Text || type == FieldType::Memo || stored == SQLITE_TEXT ||
                       stored == SQLITE_BLOB) {
                // The schema type wins over storage: an integer 42 stored in a Text field comes
                // back as the text "42". The byte count is read after the text, so it measures the
                // converted text. A null pointer becomes an empty view.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                v.kind = StreamedValue::Text;
                v.text = std::string_view(text ? text : "", size_t(sqlite3_column_bytes(statement, i)));
            } else if (stored == SQLITE_INTEGER) {
                // Between the two numeric kinds the storage class decides, not the schema: an
                // Integer field holding 3.5 stored as REAL takes the Real branch below.
                v.kind = StreamedValue::Integer;
                v.integer = sqlite3_column_int64(statement, i);
            } else {
                // Only SQLITE_FLOAT values reach this branch.
                v.kind = StreamedValue::Real;
                v.real = sqlite3_column_double(statement, i);
            }
        }
        // The callback gets the count values in field order, and the pointer is valid only during
        // this call.
        onRow(values.data());
    }
}

} // namespace store
