/*
 * Draws into an off-screen image that paintEvent copies to the widget, so drawing lasts until the
 * canvas is rebuilt. Drawing positions in twips are divided by TwipsPerPixel, and pointer
 * positions are turned back into twips. Clearing, resizing, or a new background or picture
 * rebuilds the canvas from the background colour with any picture on top.
 */
#include "platform/PictureBox.h"

#include "platform/Twips.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), m_backColor(palette().color(QPalette::Button)) {
    // Opaque, since the canvas, sized to the widget, covers all of it on each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_drawFont = font();
}

void PictureBox::setBackColor(const QColor& color) {
    if (m_backColor == color)
        return;
    m_backColor = color;
    resetCanvas();
}

double PictureBox::scaleWidth() const {
    return twips(width());
}
double PictureBox::scaleHeight() const {
    return twips(height());
}

void PictureBox::resetCanvas() {
    m_canvas = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_canvas.fill(m_backColor);
    if (!m_picture.isNull()) {
        QPainter p(&m_canvas);
        p.drawImage(0, 0, m_picture);
    }
    update();
}

void PictureBox::Cls() {
    resetCanvas();
}

void PictureBox::Print(double x, double y, const QString& text) {
    QPainter p(&m_canvas);
    p.setFont(m_drawFont);
    p.setPen(m_foreColor);
    const QFontMetricsF metrics(m_drawFont);
    // drawText takes the baseline, so the ascent moves the text's top to y: with an ascent of 12
    // pixels, a y of 0 puts the baseline at pixel 12.
    p.drawText(QPointF(x / TwipsPerPixel, y / TwipsPerPixel + metrics.ascent()), text);
    update();
}

double PictureBox::TextWidth(const QString& text) const {
    return QFontMetricsF(m_drawFont).horizontalAdvance(text) * TwipsPerPixel;
}

double PictureBox::TextHeight(const QString&) const {
    return QFontMetricsF(m_drawFont).height() * TwipsPerPixel;
}

void PictureBox::drawLine(double x1, double y1, double x2, double y2) {
    QPainter p(&m_canvas);
    if (m_notXor) {
        // Drawing the same line twice restores what was under it.
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        // With a black pen this mode inverts each pixel it covers.
        p.setPen(QColor(Qt::black));
    } else {
        p.setPen(m_foreColor);
    }
    // No update here; callers repaint once, after all four sides of a box.
    p.drawLine(QPointF(x1 / TwipsPerPixel, y1 / TwipsPerPixel), QPointF(x2 / TwipsPerPixel, y2 / TwipsPerPixel));
}

void PictureBox::Line(double x1, double y1, double x2, double y2) {
    drawLine(x1, y1, x2, y2);
    update();
}

void PictureBox::Box(double x1, double y1, double x2, double y2, bool filled) {
    // In not-xor mode a filled box is drawn as its outline, so a second call can still erase it.
    if (filled && !m_notXor) {
        QPainter p(&m_canvas);
        p.fillRect(
            QRectF(QPointF(x1 / TwipsPerPixel, y1 / TwipsPerPixel), QPointF(x2 / TwipsPerPixel, y2 / TwipsPerPixel)),
            m_foreColor);
    } else {
        drawLine(x1, y1, x2, y1);
        drawLine(x2, y1, x2, y2);
        drawLine(x2, y2, x1, y2);
        drawLine(x1, y2, x1, y1);
    }
    update();
}

bool PictureBox::LoadPicture(const QString& path) {
    QImage image;
    if (!image.load(path))
        return false;
    setPicture(image);
    return true;
}

void PictureBox::setPicture(const QImage& picture) {
    m_picture = picture;
    // Same size or null: no resize will come, so the canvas is rebuilt here.
    if (!picture.isNull() && picture.size() != size())
        resize(picture.size()); // resizeEvent redraws the canvas
    else
        resetCanvas();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_canvas);
}

void PictureBox::resizeEvent(QResizeEvent*) {
    // Keep what was drawn; the new area gets the background.
    const QImage old = m_canvas;
    resetCanvas();
    // With a picture, the rebuild already drew it and the old drawing is dropped; otherwise the
    // old image returns at the top-left.
    if (!old.isNull() && m_picture.isNull()) {
        QPainter p(&m_canvas);
        p.drawImage(0, 0, old);
    }
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    emit mouseDown(e->button(), e->modifiers(), twips(e->position().x()), twips(e->position().y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseUp(e->button(), e->modifiers(), twips(e->position().x()), twips(e->position().y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMove(e->buttons(), e->modifiers(), twips(e->position().x()), twips(e->position().y()));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}

} // namespace platform
