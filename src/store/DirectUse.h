#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace store {

// Direct use of the file, without a bound source. All values are bound parameters; both use the shared
// connection when a source has the file open. Errors throw StoreError.

// Runs a SELECT and returns its rows (each a list of the row's values, null as an invalid QVariant).
std::vector<QVariantList> selectRows(const QString& path, const QString& sql, const QVariantList& parameters = {});
// Runs a SELECT and hands each row to onRow as it is read, in a list that is reused for the next row: for
// long reads whose rows are not kept whole.
void forEachRow(const QString& path, const QString& sql, const QVariantList& parameters,
                const std::function<void(const QVariantList& row)>& onRow);

// Inserts one row into a table in one transaction: fields not named stay empty (null). Values are checked
// as the field's type requires. Returns the new row's ID.
qint64 insertRow(const QString& path, const QString& table, const std::vector<std::pair<QString, QVariant>>& fields);

} // namespace store
