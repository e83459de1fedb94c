#pragma once

#include "store/Schema.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace store {

class Database;

// The rows a record source read at its last refresh, kept in memory: finds and moves never go back to the
// file. Rows the source adds are appended and rows it deletes are removed, so the rows stay what the file
// holds for as long as nobody else writes (generation tells).
//
// A whole table is read lazily, since reading every value of 7,000 rows costs far more than a day click may:
// a refresh reads only the IDs (which also proves the table is there); a find reads the columns it compares,
// for all rows at once; the other values of a row are read when the row is first looked at. When many single
// rows are asked for before the next refresh (a grid drawing every row), the remaining columns are read in
// one go instead. Values read later come from the file as it is then, matched to the rows in hand by ID.
class RowSet {
public:
    QString source;          // the row source as given
    QVariantList parameters; // its bound values

    QStringList names;                   // result columns, as the file names them
    std::vector<const FieldDef*> fields; // the schema field of each column, or null (an expression)
    const TableDef* table = nullptr;     // the table rows are written to; null when not updatable
    int idColumn = -1;                   // the ID column of an updatable result
    bool wholeTable = false;             // every row of one table in stored (ID) order

    quint64 generation = 0; // write generation of the file when the rows were read
    int fileFinds = 0;      // finds answered by the file since the rows were read (see findRow)

    // Reads a row source. Throws StoreError when the table or query does not exist.
    static std::shared_ptr<RowSet> load(Database& db, const QString& source, const QVariantList& parameters);
    // The columns of a row source and no rows: what a source that reads its rows later knows at once. Throws
    // StoreError as load does.
    static std::shared_ptr<RowSet> columnsOnly(Database& db, const QString& source, const QVariantList& parameters);

    int count() const { return int(m_slots.size()); }
    // Column index of a field, found without regard to Latin letter case; -1 when there is none.
    int column(const QString& name) const;

    // Makes sure the values asked for are in hand.
    void needColumns(Database& db, const std::vector<int>& columns);
    void needRow(Database& db, int row);
    // The rows at positions first..last, read whole in one query (a grid's rows in view).
    void needRows(Database& db, int first, int last);

    // A value, read from the file first if need be.
    const QVariant& value(Database& db, int row, int column) {
        if (!has(row, column))
            needRow(db, row);
        return cell(row, column);
    }
    // A value already in hand (after needColumns or needRow).
    const QVariant& cell(int row, int column) const {
        const int slot = m_slots[row];
        const std::vector<QVariant>& whole = m_rowCells[slot];
        return whole.empty() ? m_columnCells[column][slot] : whole[column];
    }
    bool has(int row, int column) const { return m_columnRead[column] || !m_rowCells[m_slots[row]].empty(); }
    // Whether a column is in hand for every row read at the refresh.
    bool hasColumn(int column) const { return m_columnRead[column]; }
    // Every value of a row, read first if need be.
    std::vector<QVariant> rowValues(Database& db, int row);

    // A row the source saved (all of its values known), a row it added, and a row it deleted.
    void setRow(int row, std::vector<QVariant> values);
    void append(std::vector<QVariant> values);
    void erase(int row);
    // A refresh that keeps the rows starts counting single-row reads again.
    void resetRowReads() { m_singleRowReads = 0; }

    // Finds compare small keys before texts: per slot, a hash of a text column's value with Latin letters
    // folded (TextKeyNull for null). Equal texts have equal keys. Built on first use from the values in hand,
    // or read by needTextKeys.
    static constexpr quint32 TextKeyNull = 0;
    static quint32 textKey(QStringView text);
    static quint32 textKey(QLatin1StringView text); // the same key as the text as UTF-16
    static quint32 textKey(const QVariant& value);
    const std::vector<quint32>& textKeys(int column);
    // Makes sure the keys of the columns are in hand: when their values are not, the keys alone are read from
    // the file for every row, which costs a fraction of reading the values.
    void needTextKeys(Database& db, const std::vector<int>& columns);
    bool hasTextKeys(int column) const { return !m_textKeys[column].empty(); }
    int slotOf(int row) const { return m_slots[row]; }

private:
    // Reads the columns of every row of the table in ID order and hands each row met that this set loaded to
    // use(slot, rows).
    template <typename Use> void readLoadedRows(Database& db, const std::vector<int>& columns, Use&& use);

    const Database* m_db = nullptr; // the connection read from, only ever compared
    // Rows are numbered by slot: the rows read at load take slots 0 .. n-1 in ID order, added rows the next
    // ones; m_slots gives the slot of each row position, so deleting a row moves only integers.
    std::vector<int> m_slots;
    int m_loadedRows = 0;                             // slots read at load
    std::vector<std::vector<QVariant>> m_columnCells; // per column, per loaded slot; empty until read
    std::vector<char> m_columnRead;                   // per column: read for every loaded slot
    std::vector<std::vector<QVariant>> m_rowCells;    // per slot: the whole row once read or saved
    int m_singleRowReads = 0;
    std::vector<std::vector<quint32>> m_textKeys; // per column, per slot; empty until a find needs them
};

} // namespace store
