#pragma once

#include "store/Schema.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace store {

// The rows a record source read at its last refresh, kept in memory: finds and moves never go back to the
// file. Rows the source adds are appended and rows it deletes are removed, so the rows stay what the file
// holds for as long as nobody else writes (generation tells).
struct RowSet {
    QString source;          // the row source as given
    QVariantList parameters; // its bound values

    QStringList names;                     // result columns, as the file names them
    std::vector<const FieldDef*> fields;   // the schema field of each column, or null (an expression)
    const TableDef* table = nullptr;       // the table rows are written to; null when not updatable
    int idColumn = -1;                     // the ID column of an updatable result
    bool wholeTable = false;               // every row of one table in stored order
    std::vector<std::vector<QVariant>> rows;

    quint64 generation = 0; // write generation of the file when the rows were read

    // Column index of a field, found without regard to Latin letter case; -1 when there is none.
    int column(const QString& name) const {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    int count() const { return int(rows.size()); }
};

} // namespace store
