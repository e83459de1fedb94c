/*
 * Describes the five correction grids by table and column widths in twips. It also turns a stored
 * value into a cell's text and a press position into a grid row. Widths are summed to place
 * columns and to size the grid picture.
 */
#include "review/GridKinds.h"

#include "platform/GridView.h"
#include "store/FieldValues.h"
#include "store/Schema.h"

#include <numeric>

namespace review {

int GridKind::width() const {
    return std::accumulate(widths.begin(), widths.end(), 0);
}

int GridKind::columnLeft(int j) const {
    // j is clamped to 0 … columnCount, so a j past the end gives the full width. For kind 2,
    // columnLeft(2) = 1500 + 800 = 2300.
    return std::accumulate(widths.begin(), widths.begin() + std::clamp(j, 0, columnCount()), 0);
}

const GridKind* gridKind(int kind) {
    static const std::vector<GridKind> kinds = {
        {1, store::ServiceTable, {1000, 800, 800, 800, 800, 800, 800, 800, 4000}},
        {2, store::VisitTable, {1500, 800, 2500, 8000}},
        {3, store::PersonTable, {2500, 3500, 1000, 1000, 8000}},
        {4, store::QuoteTable, {2200, 2200, 2200, 9300}},
        {5, store::TerritoryTable, {2700, 1500, 2500, 1500, 1500, 1500, 1500}},
    };
    // Kind 1 … 5 maps to index kind - 1. Any other value gives null.
    return kind >= 1 && kind <= int(kinds.size()) ? &kinds[kind - 1] : nullptr;
}

QString gridCellText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral(" ");
    const QString text = store::displayText(value);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n'))
            return text.left(i);
    return text;
}

int pressedRow(int pressY) {
    // Lines are one RowHeight each, and the first line is the header. A press in the header gives
    // 0 - 1 = -1. A press at 2.5 rows down gives 2 - 1 = 1, the second data row.
    return pressY / platform::GridView::RowHeight - 1;
}

int pressedRowTop(int pressY) {
    // Integer division rounds down to the start of the pressed line, so any press within a line
    // gives the same top.
    return pressY / platform::GridView::RowHeight * platform::GridView::RowHeight;
}

} // namespace review
