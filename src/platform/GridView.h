#pragma once

#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QScrollBar;

namespace platform {

// Where the two scroll bars of a grid frame go, all in twips. The frame is W × H inside; the grid picture
// slides inside it. A bar that is not needed is placed just outside the frame.
struct GridBarsInput {
    int frameWidth = 0;
    int frameHeight = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    int hBarHeight = 0;
    int vBarWidth = 0;
    int vBarHeight = 0; // kept when the horizontal bar lies at the top edge
};
struct GridBars {
    int hLeft = 0;
    int hTop = 0;
    int hWidth = 0;
    int vLeft = 0;
    int vTop = 0;
    int vHeight = 0;
    // The bars' maxima; negative when the grid is smaller than the room left for it.
    int hMax = 0;
    int vMax = 0;
    int hSmall = 1;
    int hLarge = 1;
    int vSmall = 1;
    int vLarge = 1;
};
GridBars layoutGridBars(const GridBarsInput& in);

// A drag moves a bar by what the pointer moved since the press, within 1 .. maximum; nothing outside it.
std::optional<int> gridDragValue(int barValue, int pointer, int press, int maximum);

struct GridColumn {
    QString name;
    int width = 0; // twips
};

class GridPicture;

// A correction grid: a frame holding the grid picture and its two scroll bars. The picture is a table of a
// header and one line of text per row, kept as geometry in twips (row height 300, the header on top, the
// columns side by side) and painted only where it is in view, straight from whoever gives the texts: a
// grid of 100,000 rows costs no more than one of 100. Row editors are laid over a row in the picture's
// twips and move with it when it scrolls. The left button drags the picture; the bars scroll it.
class GridView : public QFrame {
    Q_OBJECT
public:
    // The object names of the frame, the picture and the horizontal and vertical bar.
    GridView(const QString& frameName, const QString& pictureName, const QString& hBarName, const QString& vBarName,
             QWidget* parent = nullptr);

    static constexpr int RowHeight = 300;

    QWidget* picture() const;
    QScrollBar* hScroll() const { return m_hBar; }
    QScrollBar* vScroll() const { return m_vBar; }

    // The texts of a grid: text(row, column) for the rows in view, and rowsNeeded(first, last) once before
    // each painting, so they can be read in one go. Both are called while painting only.
    using CellText = std::function<QString(int row, int column)>;
    using RowsNeeded = std::function<void(int first, int last)>;
    // Sets the columns (the picture's width is their sum) and shows rowCount rows under a header: the
    // picture is rowCount × 300 + 300 high.
    void setGrid(std::vector<GridColumn> columns, int rowCount, CellText text, RowsNeeded rowsNeeded = {});
    // Clears the picture: nothing drawn, and no size until the next grid.
    void clearGrid();
    void setFonts(const QFont& header, const QFont& data);

    const std::vector<GridColumn>& columns() const { return m_columns; }
    // The text a data cell shows, as painting draws it.
    QString cellText(int row, int column) const;
    int rowCount() const { return m_rows; }
    int columnLeft(int column) const;
    int gridWidth() const;
    int gridHeight() const;
    // Where the picture's top-left corner stands in the frame (zero or negative), in twips.
    int pictureLeft() const;
    int pictureTop() const;
    // The frame's inner size in twips.
    int frameWidth() const;
    int frameHeight() const;

    // Fits the scroll bars to the picture (layoutGridBars), brings them to the front and ends a drag.
    // Redrawing the grid does it too, so the bars always reach the whole picture.
    void Layout();

    // Row editors: an editor laid over the picture at (left, top), width × RowHeight, in the picture's
    // twips. It is shown and moves with the picture until it is hidden.
    void placeEditor(QWidget* editor, int left, int top, int width);
    // Where an editor was laid, in the picture's twips; empty when it was not.
    QRect editorRect(const QWidget* editor) const;
    // The parent for the editors, so they are clipped to the picture.
    QWidget* editorParent() const;

    // The last left-button press on the picture, in the picture's twips (32-bit, so every row of a large
    // grid can be pressed), and whether a drag is in progress.
    QPoint pressPoint() const { return m_press; }
    bool dragging() const { return m_dragging; }

    // The pointer on the picture, in the picture's twips.
    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseUp();
    void MouseMove(int x, int y);
    // The double-click; it ends a drag.
    void DblClick();

signals:
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class GridPicture;
    void placePicture();
    void placeEditors();

    QWidget* m_client = nullptr;
    GridPicture* m_picture = nullptr;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_lefts;
    int m_rows = 0;
    bool m_drawn = false;
    CellText m_text;
    RowsNeeded m_rowsNeeded;
    QFont m_headerFont;
    QFont m_dataFont;
    QPoint m_press;
    bool m_dragging = false;
    struct Placed {
        QPointer<QWidget> editor;
        QRect rect; // twips
    };
    std::vector<Placed> m_placed;
};

} // namespace platform
