#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace store {

// One row to add or change, by field name. Values are bound and checked as the field's type requires.
struct RowChange {
    QString table;
    qint64 id = 0; // the row to change; 0 adds a row
    std::vector<std::pair<QString, QVariant>> fields;
};

// Writes several rows as one transaction: either every row changes or none does. A value a field rejects
// throws before anything is written; a failure while writing (a lock, a full disk, a row to change that is
// gone) rolls every change back and throws StoreError. Returns each row's ID, the new one for an added row.
std::vector<qint64> writeRows(const QString& path, const std::vector<RowChange>& changes);

} // namespace store
