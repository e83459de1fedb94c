/*
 * Shows a scrollable text grid: a frame holds a client widget, which holds two scroll bars and a
 * GridPicture that paints only the part in view. Geometry is kept in twips; the bar values are the
 * picture's scroll offset in twips, and GridPicture converts between twips and its pixels. setGrid
 * and clearGrid change the contents and call Layout, which sizes the bars through layoutGridBars.
 * Every bar change runs placePicture, which sizes the picture to its visible part and moves the
 * row editors with it. Left-button drags on the picture move the bars through MouseDown, MouseMove
 * and MouseUp.
 */
#include "platform/GridView.h"

#include "platform/Twips.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace platform {

// Example: frame 5000 × 3000, bars 255 thick, grid 6000 × 2000. hTop becomes 2745; 2000 fits above
// it, so vLeft is 5000. hMax is 1000 and vMax is −745, giving hSmall 63, hLarge 251, vSmall 47 and
// vLarge 187.
GridBars layoutGridBars(const GridBarsInput& in) {
    GridBars b;
    const int w = in.frameWidth;
    const int h = in.frameHeight;
    b.hLeft = 0;
    b.vTop = 0;
    // A grid wider than the frame takes a bottom strip for the horizontal bar; otherwise the bar's
    // top is the frame's bottom edge.
    b.hTop = in.gridWidth > w ? h - in.hBarHeight : h;
    if (in.gridHeight > b.hTop) {
        b.vLeft = w - in.vBarWidth;
        // The vertical bar takes room: the grid may now be wider than what is left of the frame.
        if (in.gridWidth > b.vLeft)
            b.hTop = h - in.hBarHeight;
    } else {
        b.vLeft = w;
    }
    b.hWidth = w;
    // With no room above the horizontal bar (hTop 0), the vertical bar keeps its current height.
    b.vHeight = b.hTop > 0 ? b.hTop : in.vBarHeight;
    b.hMax = in.gridWidth - b.vLeft;
    b.vMax = in.gridHeight - b.hTop;
    // A sixteenth and a quarter of the maximum, plus one, so a zero or negative maximum still
    // gives steps of at least 1.
    b.hSmall = std::abs(b.hMax / 16) + 1;
    b.hLarge = std::abs(b.hMax / 4) + 1;
    b.vSmall = std::abs(b.vMax / 16) + 1;
    b.vLarge = std::abs(b.vMax / 4) + 1;
    return b;
}

// Computed in long long so the difference cannot overflow before the range check. Example: bar
// 500, press at 1000, pointer at 1200 gives 300, accepted when the maximum is at least 300.
std::optional<int> gridDragValue(int barValue, int pointer, int press, int maximum) {
    const long long v = static_cast<long long>(barValue) - (static_cast<long long>(pointer) - press);
    if (v >= 1 && v <= maximum)
        return static_cast<int>(v);
    return std::nullopt;
}

// The part of the grid picture that is in view: it paints the rows there and reports the pointer in the
// picture's twips. Editors are its children, so they are clipped to it and lie under the scroll bars.
class GridPicture : public QWidget {
public:
    // Opaque because paintEvent fills its whole update rectangle with white first.
    GridPicture(GridView* grid, QWidget* parent) : QWidget(parent), m_grid(grid) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Picture twips to widget pixels, less the scrolled-off part; fromX and fromY go the other
    // way, adding the offset and rounding to whole twips.
    int toX(int twipsX) const { return px(twipsX) - px(m_grid->m_hBar->value()); }
    int toY(int twipsY) const { return px(twipsY) - px(m_grid->m_vBar->value()); }
    int fromX(double pixelX) const { return qRound((pixelX + px(m_grid->m_hBar->value())) * TwipsPerPixel); }
    int fromY(double pixelY) const { return qRound((pixelY + px(m_grid->m_vBar->value())) * TwipsPerPixel); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Every button is passed on; MouseDown keeps only the left one.
    void mousePressEvent(QMouseEvent* e) override {
        m_grid->MouseDown(e->button(), fromX(e->position().x()), fromY(e->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_grid->MouseUp(); }
    void mouseMoveEvent(QMouseEvent* e) override {
        m_grid->MouseMove(fromX(e->position().x()), fromY(e->position().y()));
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        // The second press of a double-click comes as this event: it is a press all the same.
        m_grid->MouseDown(e->button(), fromX(e->position().x()), fromY(e->position().y()));
        m_grid->DblClick();
    }
    void wheelEvent(QWheelEvent* e) override {
        // Three rows a notch, whatever the size of the grid.
        const QPoint notches = e->angleDelta() / 120;
        if (notches.y() != 0)
            m_grid->m_vBar->setValue(m_grid->m_vBar->value() - notches.y() * 3 * GridView::RowHeight);
        if (notches.x() != 0)
            m_grid->m_hBar->setValue(m_grid->m_hBar->value() - notches.x() * 3 * GridView::RowHeight);
        e->accept();
    }

private:
    GridView* m_grid;
};

// Paints only the update rectangle. It turns the rectangle into twips, picks the rows and columns
// overlapping it, and asks rowsNeeded once for those rows. It then draws all cell lines in two
// batches and each column's texts under a clip.
void GridPicture::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
    const GridView& g = *m_grid;
    if (!g.m_drawn || g.m_rows <= 0 || g.m_columns.empty())
        return;
    const int oy = g.m_vBar->value();
    const int ox = g.m_hBar->value();
    const QRect area = event->rect();
    // The rectangle's bottom() and right() are its last pixels, hence the + 1 to reach their far
    // edges.
    const int topTwips = oy + area.top() * TwipsPerPixel;
    const int bottomTwips = oy + (area.bottom() + 1) * TwipsPerPixel;
    const int leftTwips = ox + area.left() * TwipsPerPixel;
    const int rightTwips = ox + (area.right() + 1) * TwipsPerPixel;
    const int rowHeight = GridView::RowHeight;
    // Data row r lies between 300 (r + 1) and 300 (r + 2); the header above it.
    const bool header = topTwips < rowHeight;
    // Example: a rectangle from 1000 to 2000 twips gives first 2 (1000 / 300 − 1) and last 6 (2000
    // / 300), before the clamp to the last row.
    const int first = std::max(0, topTwips / rowHeight - 1);
    const int last = std::min(g.m_rows - 1, bottomTwips / rowHeight);
    std::vector<int> columns;
    // Columns overlapping the rectangle horizontally, using the running lefts from setGrid.
    for (int j = 0; j < int(g.m_columns.size()); ++j)
        if (g.m_lefts[j] < rightTwips && g.m_lefts[j] + g.m_columns[j].width > leftTwips)
            columns.push_back(j);
    // Called only when some data row is in view, so painting just the header reads nothing.
    if (first <= last && g.m_rowsNeeded)
        g.m_rowsNeeded(first, last);

    // Each line of the table: the cell's bottom edge in black, its left edge in grey.
    std::vector<QLine> black;
    std::vector<QLine> grey;
    // For a cell at twips top: its bottom edge across the column's width and its left edge down
    // the row's height, each stopping one pixel short.
    const auto cellLines = [&](int j, int top) {
        const int x = g.m_lefts[j];
        black.emplace_back(toX(x), toY(top + rowHeight), toX(x + g.m_columns[j].width) - 1, toY(top + rowHeight));
        grey.emplace_back(toX(x), toY(top), toX(x), toY(top + rowHeight) - 1);
    };
    for (int j : columns) {
        if (header)
            cellLines(j, 0);
        for (int r = first; r <= last; ++r)
            cellLines(j, rowHeight * (r + 1));
    }
    // Grey goes first, so the black bottom edges cover the corners where they meet a left edge.
    p.setPen(QPen(QColor(0xAA, 0xAA, 0xAA), 0));
    p.drawLines(grey.data(), int(grey.size()));
    p.setPen(QPen(QColor(0, 0, 0), 0));
    p.drawLines(black.data(), int(black.size()));

    // The texts, column by column inside the column: the baseline a little below the middle of the row, so
    // the glyphs stay between the lines.
    const auto baseline = [&](const QFont& font, int rowTop) {
        // The font's size in pixels from its point size and the widget's logical DPI; the baseline
        // is half a row below the row's top plus 0.34 of it.
        const double em = font.pointSizeF() * logicalDpiY() / 72.0;
        return toY(rowTop) + px(rowHeight) / 2.0 + 0.34 * em;
    };
    for (int j : columns) {
        const int x = g.m_lefts[j];
        // Clipped to the column's inside, one pixel right of its left line and two left of the
        // next, so long texts stop at the column edge.
        p.setClipRect(QRect(QPoint(toX(x) + 1, 0), QPoint(toX(x + g.m_columns[j].width) - 2, height())));
        // Texts start 50 twips right of the column's left edge.
        const double left = toX(x + 50);
        if (header) {
            p.setFont(g.m_headerFont);
            const QString& name = g.m_columns[j].name;
            // A field name wider than its column ("ブロシュアー" in 800 twips) is drawn narrower to fit, so it
            // shows whole instead of cut off at the column's edge.
            const double room = toX(x + g.m_columns[j].width) - 3 - left;
            const double wanted = QFontMetricsF(g.m_headerFont, this).horizontalAdvance(name);
            // Squeezes only horizontally and only while some room is left; with none, the name is
            // drawn full width and clipped.
            if (wanted > room && room > 0) {
                p.save();
                p.translate(left, 0);
                // Example: a 120-pixel name with 90 pixels of room is drawn at scale 0.75 from the
                // translated origin.
                p.scale(room / wanted, 1);
                p.drawText(QPointF(0, baseline(g.m_headerFont, 0)), name);
                p.restore();
            } else {
                p.drawText(QPointF(left, baseline(g.m_headerFont, 0)), name);
            }
        }
        p.setFont(g.m_dataFont);
        // Nothing is read without a text function; empty texts are skipped.
        for (int r = first; r <= last && g.m_text; ++r) {
            const QString text = g.m_text(r, j);
            if (!text.isEmpty())
                p.drawText(QPointF(left, baseline(g.m_dataFont, rowHeight * (r + 1))), text);
        }
    }
}

// The frame draws a one-pixel box; the client fills its contents rectangle and parents the picture
// and both bars. The picture stays hidden until a grid gives it a size.
GridView::GridView(const QString& frameName, const QString& pictureName, const QString& hBarName,
                   const QString& vBarName, QWidget* parent)
    : QFrame(parent) {
    setObjectName(frameName);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    m_client = new QWidget(this);
    m_client->setAutoFillBackground(true);
    m_picture = new GridPicture(this, m_client);
    m_picture->setObjectName(pictureName);
    m_picture->hide();
    m_hBar = new QScrollBar(Qt::Horizontal, m_client);
    m_hBar->setObjectName(hBarName);
    m_vBar = new QScrollBar(Qt::Vertical, m_client);
    m_vBar->setObjectName(vBarName);
    for (QScrollBar* bar : {m_hBar, m_vBar}) {
        bar->setRange(0, 0);
        // Any bar change, from the user, a drag or a range change, moves the picture and the
        // editors.
        connect(bar, &QScrollBar::valueChanged, this, [this] { placePicture(); });
    }
    // Bold 9 point for the header and 11 point for the data until setFonts replaces them.
    m_headerFont = QFont(QStringLiteral("MS Pゴシック"), 9);
    m_headerFont.setBold(true);
    m_dataFont = QFont(QStringLiteral("MS Pゴシック"), 11);
    m_client->setGeometry(contentsRect());
}

QWidget* GridView::picture() const {
    return m_picture;
}

QWidget* GridView::editorParent() const {
    return m_picture;
}

void GridView::setFonts(const QFont& header, const QFont& data) {
    m_headerFont = header;
    m_dataFont = data;
    m_picture->update();
}

// Each column's left is the sum of the widths before it: widths 800, 1200 and 600 give lefts 0,
// 800 and 2000. A negative row count becomes 0.
void GridView::setGrid(std::vector<GridColumn> columns, int rowCount, CellText text, RowsNeeded rowsNeeded) {
    m_columns = std::move(columns);
    m_lefts.clear();
    int left = 0;
    for (const GridColumn& c : m_columns) {
        m_lefts.push_back(left);
        left += c.width;
    }
    m_rows = std::max(0, rowCount);
    m_text = std::move(text);
    m_rowsNeeded = std::move(rowsNeeded);
    m_drawn = true;
    Layout();
    m_picture->update();
}

// Columns and fonts are kept; with m_drawn false both sizes become 0, so both bars get the range
// 0..0 and placePicture hides the picture.
void GridView::clearGrid() {
    m_rows = 0;
    m_drawn = false;
    m_text = nullptr;
    m_rowsNeeded = nullptr;
    Layout();
    m_picture->update();
}

// Outside the rows or columns, or with no grid or text function, the text is empty. rowsNeeded is
// asked for just this row first, as painting does for its range.
QString GridView::cellText(int row, int column) const {
    if (!m_drawn || !m_text || row < 0 || row >= m_rows || column < 0 || column >= int(m_columns.size()))
        return QString();
    if (m_rowsNeeded)
        m_rowsNeeded(row, row);
    return m_text(row, column);
}

int GridView::columnLeft(int column) const {
    return column >= 0 && column < int(m_lefts.size()) ? m_lefts[column] : 0;
}

int GridView::gridWidth() const {
    if (!m_drawn)
        return 0; // a cleared picture takes no room, so no bar offers to scroll it
    int width = 0;
    for (const GridColumn& c : m_columns)
        width += c.width;
    return width;
}

int GridView::gridHeight() const {
    // One RowHeight per row plus one for the header: 10 rows are 3300 twips high.
    return m_drawn ? m_rows * RowHeight + RowHeight : 0;
}

int GridView::pictureLeft() const {
    return -m_hBar->value();
}

int GridView::pictureTop() const {
    return -m_vBar->value();
}

int GridView::frameWidth() const {
    // The client's pixel size in twips; the client is the frame's contents rectangle, inside the
    // box line.
    return static_cast<int>(twips(m_client->width()));
}

int GridView::frameHeight() const {
    return static_cast<int>(twips(m_client->height()));
}

void GridView::Layout() {
    GridBarsInput in;
    in.frameWidth = frameWidth();
    in.frameHeight = frameHeight();
    in.gridWidth = gridWidth();
    in.gridHeight = gridHeight();
    // Bar thicknesses come from their size hints, not their current geometry, which is about to be
    // set.
    in.hBarHeight = static_cast<int>(twips(m_hBar->sizeHint().height()));
    in.vBarWidth = static_cast<int>(twips(m_vBar->sizeHint().width()));
    in.vBarHeight = static_cast<int>(twips(m_vBar->height()));
    const GridBars b = layoutGridBars(in);
    // The layout's twips are turned back into pixels for the bar geometry.
    m_hBar->setGeometry(px(b.hLeft), px(b.hTop), px(b.hWidth), px(in.hBarHeight));
    m_vBar->setGeometry(px(b.vLeft), px(b.vTop), px(in.vBarWidth), px(b.vHeight));
    // A bar the grid does not need rests at 0: its range never runs backwards.
    m_hBar->setRange(0, std::max(0, b.hMax));
    // Narrowing a range clamps the bar's value, which can move the picture through valueChanged
    // before the final placePicture.
    m_vBar->setRange(0, std::max(0, b.vMax));
    m_hBar->setSingleStep(b.hSmall);
    m_hBar->setPageStep(b.hLarge);
    m_vBar->setSingleStep(b.vSmall);
    m_vBar->setPageStep(b.vLarge);
    // Keeps the bars above the picture, a sibling under the same client.
    m_hBar->raise();
    m_vBar->raise();
    m_dragging = false;
    placePicture();
}

void GridView::placePicture() {
    // The visible part only: the smaller of the client's size and what is left of the picture past
    // the scrolled-off part. Example: a 400-pixel client over a 300-pixel grid scrolled by 0 gives
    // 300; nothing left hides the picture.
    const int width = std::min(m_client->width(), px(gridWidth()) - px(m_hBar->value()));
    const int height = std::min(m_client->height(), px(gridHeight()) - px(m_vBar->value()));
    if (width <= 0 || height <= 0) {
        m_picture->hide();
    } else {
        m_picture->setGeometry(0, 0, width, height);
        m_picture->show();
    }
    // Editors are repositioned on every bar change, so they follow the picture as it scrolls.
    placeEditors();
    m_picture->update();
}

void GridView::placeEditor(QWidget* editor, int left, int top, int width) {
    if (!editor)
        return;
    // An editor placed again keeps one entry and takes the new rectangle.
    auto it = std::find_if(m_placed.begin(), m_placed.end(), [editor](const Placed& p) { return p.editor == editor; });
    const QRect rect(left, top, width, RowHeight);
    if (it == m_placed.end())
        m_placed.push_back({editor, rect});
    else
        it->rect = rect;
    // An editor with another parent is moved onto the picture before it is placed.
    if (editor->parentWidget() != m_picture)
        editor->setParent(m_picture);
    placeEditors();
    editor->show();
    editor->raise();
}

QRect GridView::editorRect(const QWidget* editor) const {
    for (const Placed& p : m_placed)
        if (p.editor == editor)
            return p.rect;
    return QRect();
}

void GridView::placeEditors() {
    // Entries whose editor was destroyed, so that the QPointer is null, are dropped first.
    std::erase_if(m_placed, [](const Placed& p) { return p.editor.isNull(); });
    for (const Placed& p : m_placed) {
        const QRect& r = p.rect;
        // Width and height are pixel differences of both edges, so adjoining editors meet without
        // gaps or overlaps from rounding.
        p.editor->setGeometry(m_picture->toX(r.left()), m_picture->toY(r.top()),
                              px(r.left() + r.width()) - px(r.left()), px(r.top() + r.height()) - px(r.top()));
    }
}

// Other buttons leave the press point and any drag in progress untouched.
void GridView::MouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton)
        return;
    m_press = QPoint(x, y);
    m_dragging = true;
}

void GridView::MouseUp() {
    m_dragging = false;
}

void GridView::MouseMove(int x, int y) {
    if (!m_dragging)
        return;
    // The grabbed point stays under the pointer: the press point is kept, the picture follows. A bar the grid
    // does not need has maximum 0, so it never moves.
    if (const auto h = gridDragValue(m_hBar->value(), x, m_press.x(), m_hBar->maximum()))
        m_hBar->setValue(*h);
    if (const auto v = gridDragValue(m_vBar->value(), y, m_press.y(), m_vBar->maximum()))
        m_vBar->setValue(*v);
}

// The signal goes out first; the drag ends after the receivers return.
void GridView::DblClick() {
    emit doubleClicked();
    m_dragging = false;
}

// The client follows the frame's new contents rectangle, then the bars and picture are laid out
// for that size.
void GridView::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    m_client->setGeometry(contentsRect());
    Layout();
}

} // namespace platform
