/*
 * Lets a caller read from or add to a store file by its path. forEachRow accepts only a SELECT,
 * opens the file with Database::open and streams its rows through one reused list. selectRows
 * collects copies of those rows. insertRow resolves the table and field names against the schema
 * and converts each value before it opens the file, so an unknown name or a rejected value throws
 * without the file being opened.
 */
#include "store/DirectUse.h"

#include "store/Database.h"
#include "store/FieldValues.h"
#include "store/RowWriter.h"
#include "store/Schema.h"
#include "store/SqlNames.h"
#include "store/StoreError.h"

namespace store {

void forEachRow(const QString& path, const QString& sql, const QVariantList& parameters,
                const std::function<void(const QVariantList& row)>& onRow) {
    if (!isSelect(sql))
        throw StoreError(ErrEngine, QStringLiteral("SELECT 以外の SQL は実行できません。"));
    const std::shared_ptr<Database> db = Database::open(path);
    Database::Rows read = db->read(sql, parameters);
    const int columns = read.columnCount();
    // Sized once to the column count and overwritten in place for each row, so onRow must copy
    // anything it keeps.
    QVariantList row(columns);
    while (read.next()) {
        for (int i = 0; i < columns; ++i)
            row[i] = read.value(i);
        onRow(row);
    }
}

std::vector<QVariantList> selectRows(const QString& path, const QString& sql, const QVariantList& parameters) {
    std::vector<QVariantList> rows;
    // push_back copies the reused list, so each stored row keeps its own values.
    forEachRow(path, sql, parameters, [&rows](const QVariantList& row) { rows.push_back(row); });
    return rows;
}

qint64 insertRow(const QString& path, const QString& table, const std::vector<std::pair<QString, QVariant>>& fields) {
    const TableDef* def = findTable(table);
    if (!def)
        throw StoreError(ErrNoSuchTable, QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(table));
    std::vector<FieldValue> values;
    for (const auto& [name, value] : fields) {
        const FieldDef* f = findField(def, name);
        if (!f)
            throw StoreError(ErrNoSuchField, QStringLiteral("フィールド '%1' が見つかりません。").arg(name));
        // Only the named fields are passed on, and each value is converted here, before the file
        // is opened.
        values.push_back({f, toStoredValue(f->type, value, f->name)});
    }
    const std::shared_ptr<Database> db = Database::open(path);
    return insertTableRow(*db, *def, values).id;
}

} // namespace store
