#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace store {

class Database;
class RowSet;

// One term of a find: the field equals the value, compared as the field's type is (text without regard
// to Latin letter case, Integer numerically). Terms of a criteria list are joined by AND. Values are never
// spliced into SQL text.
struct Criterion {
    QString field;
    QVariant value;
};
using Criteria = std::vector<Criterion>;

// The position of the first row at or after start that matches every term, or -1. Reads the compared
// columns first if need be. Throws StoreError for an unknown field or a value an Integer field cannot be
// compared with; a null value matches nothing.
int findRow(RowSet& rows, Database& db, int start, const Criteria& criteria);

} // namespace store
