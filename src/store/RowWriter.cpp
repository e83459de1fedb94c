/*
 * Builds and runs the INSERT, UPDATE and DELETE statements for one row of a schema table. Names
 * pass through quotedName, and values are bound to placeholders in the order they are listed.
 * insertRowNow and updateRowNow only run their statement, while insertTableRow, updateTableRow and
 * deleteTableRow each wrap one statement in Database::write and report the outcome in a RowWrite.
 */
#include "store/RowWriter.h"

#include "store/SqlNames.h"

#include <QSqlQuery>
#include <QStringList>

namespace store {

qlonglong insertRowNow(Database& db, const TableDef& table, const std::vector<FieldValue>& values) {
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (const FieldValue& v : values) {
        names << quotedName(v.field->name);
        marks << QStringLiteral("?");
        bound << v.value;
    }
    // An empty column list would not be valid SQL, so with no values DEFAULT VALUES adds a row
    // whose fields all take their defaults.
    const QString sql =
        names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(table.name))
                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quotedName(table.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    QSqlQuery& insert = db.statement(sql);
    db.execute(insert, bound);
    return insert.lastInsertId().toLongLong();
}

bool updateRowNow(Database& db, const TableDef& table, const QVariant& id, const std::vector<FieldValue>& values) {
    // With nothing to set, the file is not touched and the row is reported as found.
    if (values.empty())
        return true;
    QStringList sets;
    QVariantList bound;
    for (const FieldValue& v : values) {
        sets << quotedName(v.field->name) + QStringLiteral(" = ?");
        bound << v.value;
    }
    // The ID is bound last because its placeholder follows every SET placeholder: two fields bind
    // as (a, b, id).
    bound << id;
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE \"ID\" = ?").arg(quotedName(table.name), sets.join(QLatin1Char(',')));
    QSqlQuery& update = db.statement(sql);
    db.execute(update, bound);
    return update.numRowsAffected() > 0;
}

RowWrite insertTableRow(Database& db, const TableDef& table, const std::vector<FieldValue>& values) {
    RowWrite result;
    result.written = db.write([&] { result.id = insertRowNow(db, table, values); });
    return result;
}

RowWrite updateTableRow(Database& db, const TableDef& table, const QVariant& id,
                        const std::vector<FieldValue>& values) {
    RowWrite result;
    // With no fields, the default RowWrite (found true) is returned and no transaction is opened.
    if (values.empty())
        return result;
    result.written = db.write([&] { result.found = updateRowNow(db, table, id, values); });
    return result;
}

RowWrite deleteTableRow(Database& db, const TableDef& table, const QVariant& id) {
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE \"ID\" = ?").arg(quotedName(table.name));
    RowWrite result;
    result.written = db.write([&] {
        QSqlQuery& remove = db.statement(sql);
        db.execute(remove, {id});
        result.found = remove.numRowsAffected() > 0;
    });
    return result;
}

} // namespace store
