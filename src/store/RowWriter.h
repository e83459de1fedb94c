#pragma once

#include "store/Database.h"
#include "store/Schema.h"

#include <QVariant>
#include <vector>

namespace store {

// The statements that write rows, each built in this one place. Only names of the schema reach SQL text;
// values are bound. Each call is one transaction of its own.
struct FieldValue {
    const FieldDef* field;
    QVariant value; // already converted for the field (toStoredValue)
};

struct RowWrite {
    Database::Written written{};
    qlonglong id = 0;  // the new row's ID, after an insert
    bool found = true; // whether the row to update was still there
};

// Adds a row; fields not given stay null.
RowWrite insertTableRow(Database& db, const TableDef& table, const std::vector<FieldValue>& values);
// Sets the given fields of the row with this ID. found is false when another writer deleted it.
RowWrite updateTableRow(Database& db, const TableDef& table, const QVariant& id, const std::vector<FieldValue>& values);
RowWrite deleteTableRow(Database& db, const TableDef& table, const QVariant& id);

// The same statements without a transaction of their own, for a caller that joins several row writes into one
// (inside Database::write). insertRowNow returns the new ID; updateRowNow whether the row was still there.
qlonglong insertRowNow(Database& db, const TableDef& table, const std::vector<FieldValue>& values);
bool updateRowNow(Database& db, const TableDef& table, const QVariant& id, const std::vector<FieldValue>& values);

} // namespace store
