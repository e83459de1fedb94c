/*
 * Every change's table and fields are looked up and each value converted for its field type before
 * the database is opened, so an unknown table or field, an AutoNumber field or a rejected value
 * throws with nothing written. Only then are the prepared rows applied inside one db->write call:
 * a row with ID 0 is inserted, any other updated, and each row's ID is collected in the order of
 * the changes.
 */
#include "store/RowBatch.h"

#include "store/Database.h"
#include "store/FieldValues.h"
#include "store/RowWriter.h"
#include "store/Schema.h"
#include "store/SqlNames.h"
#include "store/StoreError.h"

namespace store {

std::vector<qint64> writeRows(const QString& path, const std::vector<RowChange>& changes) {
    // Every value is converted first, so a rejected one stops the batch before the file is touched.
    struct Prepared {
        const TableDef* table;
        qint64 id;
        std::vector<FieldValue> values;
    };
    std::vector<Prepared> prepared;
    for (const RowChange& change : changes) {
        const TableDef* def = findTable(change.table);
        if (!def)
            throw StoreError(ErrNoSuchTable,
                             QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(change.table));
        Prepared p{def, change.id, {}};
        for (const auto& [name, value] : change.fields) {
            const FieldDef* f = findField(def, name);
            if (!f)
                throw StoreError(ErrNoSuchField, QStringLiteral("フィールド '%1' が見つかりません。").arg(name));
            // AutoNumber fields are refused here, even in a changed row, so no ID is ever set by a
            // caller.
            if (f->type == FieldType::AutoNumber)
                throw StoreError(ErrFieldNotUpdatable, QStringLiteral("フィールド '%1' は更新できません。").arg(name));
            p.values.push_back({f, toStoredValue(f->type, value, f->name)});
        }
        prepared.push_back(std::move(p));
    }

    const std::shared_ptr<Database> db = Database::open(path);
    std::vector<qint64> ids;
    db->write([&] {
        ids.clear();
        for (const Prepared& p : prepared) {
            if (p.id == 0) {
                ids.push_back(insertRowNow(*db, *p.table, p.values));
            } else {
                // A false result means the row to change is gone; throwing inside the write gives
                // up the whole batch.
                if (!updateRowNow(*db, *p.table, p.id, p.values))
                    throw StoreError(ErrRecordDeleted, QStringLiteral("レコードは削除されています。"));
                ids.push_back(p.id);
            }
        }
    });
    return ids;
}

} // namespace store
