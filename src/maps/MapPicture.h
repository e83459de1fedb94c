#pragma once

#include <QImage>
#include <QWidget>

namespace maps {

// A map picture: a widget exactly as large as its picture, moved inside its frame to scroll, that paints only
// the part of the picture that is exposed (a whole map may be 8,000 pixels wide). Reports the pointer in
// twips from the picture's top-left corner.
class MapPicture : public QWidget {
    Q_OBJECT
public:
    explicit MapPicture(QWidget* parent = nullptr);

    // Shows a picture and takes its size; a null picture leaves the one shown as it is.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    // Width and height in twips.
    int twipsWidth() const;
    int twipsHeight() const;
    // Left and top in twips, within the frame; moves to a position given in twips.
    int twipsLeft() const { return int(m_left); }
    int twipsTop() const { return int(m_top); }
    void moveTwips(qint64 left, qint64 top);

signals:
    void mouseDown(Qt::MouseButton button, qint64 x, qint64 y);
    void mouseMove(Qt::MouseButtons buttons, qint64 x, qint64 y);
    void mouseUp(Qt::MouseButton button, qint64 x, qint64 y);
    void doubleClicked();
    // The wheel turned over the picture: the angle in eighths of a degree (120 a notch), across and down.
    void wheelTurned(int across, int down);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage m_picture;
    // The position as last asked for, in twips: pixels would round 5000 twips to 4995.
    qint64 m_left = 0;
    qint64 m_top = 0;
};

} // namespace maps
