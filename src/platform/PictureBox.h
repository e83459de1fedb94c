#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

namespace platform {

// A drawing surface that keeps what is drawn on it until it is cleared, addressed in twips from its
// top-left corner: clear, text colour and font, text at a position, text measures, lines and boxes (also
// in not-xor mode, drawn twice to erase), and a loaded picture that stays under the drawing.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setBackColor(const QColor& color);
    QColor backColor() const { return m_backColor; }
    void setForeColor(const QColor& color) { m_foreColor = color; }
    QColor foreColor() const { return m_foreColor; }
    void setDrawFont(const QFont& font) { m_drawFont = font; }
    const QFont& drawFont() const { return m_drawFont; }
    void setFontBold(bool bold) { m_drawFont.setBold(bold); }
    void setNotXor(bool on) { m_notXor = on; }

    // Width and height in twips.
    double scaleWidth() const;
    double scaleHeight() const;

    // Clears the drawing to the background colour (and the loaded picture, if any).
    void Cls();
    // Draws text with its top-left corner at (x, y).
    void Print(double x, double y, const QString& text);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    void Line(double x1, double y1, double x2, double y2);
    void Box(double x1, double y1, double x2, double y2, bool filled = false);

    // Loads a picture (JPEG, PNG) as the lasting background and sizes the box to it. False when it
    // cannot be read.
    bool LoadPicture(const QString& path);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    // What is shown now, for looking at it in tests.
    const QImage& canvas() const { return m_canvas; }

signals:
    // Pointer events with positions in twips.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double x, double y);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void resetCanvas();
    void drawLine(double x1, double y1, double x2, double y2);

    QImage m_canvas;
    QImage m_picture;
    QColor m_backColor;
    QColor m_foreColor = Qt::black;
    QFont m_drawFont;
    bool m_notXor = false;
};

} // namespace platform
