/*
 * Implements the map picture widget: setPicture keeps the image and resizes the widget to it,
 * moveTwips records the asked-for twip position and moves the widget by its rounded pixel
 * equivalent, and paintEvent copies only the exposed rectangle of the image. Every mouse and wheel
 * handler turns a Qt event into a signal, converting the pointer position from pixels to whole
 * twips first, so listeners never deal in pixels.
 */
#include "maps/MapPicture.h"

#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace maps {

namespace {
// Rounds to the nearest whole twip, so positions compare exactly against the integer coordinates
// stored for regions.
qint64 twipsOf(double pixels) {
    return std::llround(platform::twips(pixels));
}
int pixelsOf(qint64 twips) {
    return platform::px(double(twips));
}
} // namespace

MapPicture::MapPicture(QWidget* parent) : QWidget(parent) {
    // Qt may skip erasing the background because paintEvent covers each exposed pixel, with the
    // image or with the window colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking makes mouseMove fire with no button held too; its buttons are then empty.
    setMouseTracking(true);
    resize(1, 1);
}

void MapPicture::setPicture(const QImage& picture) {
    if (picture.isNull())
        return;
    m_picture = picture;
    resize(picture.size());
    update();
}

int MapPicture::twipsWidth() const {
    return int(platform::twips(width()));
}
int MapPicture::twipsHeight() const {
    return int(platform::twips(height()));
}
void MapPicture::moveTwips(qint64 left, qint64 top) {
    m_left = left;
    m_top = top;
    move(pixelsOf(left), pixelsOf(top));
}

void MapPicture::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect area = event->rect();
    if (m_picture.isNull()) {
        p.fillRect(area, palette().color(QPalette::Window));
        return;
    }
    // The widget is exactly as large as the image, so the exposed rectangle is also the source
    // rectangle.
    p.drawImage(area.topLeft(), m_picture, area);
}

void MapPicture::mousePressEvent(QMouseEvent* e) {
    emit mouseDown(e->button(), twipsOf(e->position().x()), twipsOf(e->position().y()));
}

void MapPicture::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMove(e->buttons(), twipsOf(e->position().x()), twipsOf(e->position().y()));
}

void MapPicture::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseUp(e->button(), twipsOf(e->position().x()), twipsOf(e->position().y()));
}

void MapPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double-click is a press as well: it starts a drag and marks where it happened.
    emit mouseDown(e->button(), twipsOf(e->position().x()), twipsOf(e->position().y()));
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
}

void MapPicture::wheelEvent(QWheelEvent* e) {
    QPoint angle = e->angleDelta();
    // With Shift held the wheel goes across, as in most programs.
    if (e->modifiers() & Qt::ShiftModifier)
        angle = QPoint(angle.y(), angle.x());
    emit wheelTurned(angle.x(), angle.y());
    e->accept();
}

} // namespace maps
