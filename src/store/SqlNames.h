#pragma once

#include "store/Schema.h"

#include <QString>

namespace store {

// Pieces of SQL text. Only names reach SQL text, and always quoted; values are bound.

// A table or field name as an SQL identifier: in double quotes, inner quotes doubled.
QString quotedName(const QString& name);

// Whether a row source is a SELECT text rather than a table name.
bool isSelect(const QString& source);

// The field of a table with the given name, found without regard to Latin letter case; null when the table
// is null or has no such field.
const FieldDef* findField(const TableDef* table, const QString& name);

} // namespace store
