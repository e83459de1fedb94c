#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace review {

// The five correction grids: the table whose fields 1 … n they show (field 0, ID, never), and the width of
// each column in twips. The grid picture is as wide as the columns together.
//   1 service rows of a month or service year, 2 再訪問の記録, 3 再訪問の記録2, 4 きらきらノート, 5 区域
struct GridKind {
    int kind = 0;
    QString table;
    std::vector<int> widths;

    int columnCount() const { return int(widths.size()); }
    int width() const;
    // Left edge of column j (0-based): the widths of the columns before it.
    int columnLeft(int j) const;
};

// The kind's description; null outside 1 … 5.
const GridKind* gridKind(int kind);

// A stored value as the grid shows it: a single blank for null, and of a text of several lines only the
// part before the first line break.
QString gridCellText(const QVariant& value);

// The row editors go over the row under the press point: its data row (-1 for the header line) and the top
// of its line, in the picture's twips.
int pressedRow(int pressY);
int pressedRowTop(int pressY);

} // namespace review
