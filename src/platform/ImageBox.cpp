/*
 * A label that emits clicked when the left button is released inside it, and mouseMoved on each
 * pointer move, even with no button held.
 */
#include "platform/ImageBox.h"

#include <QMouseEvent>

namespace platform {

ImageBox::ImageBox(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setAlignment(Qt::AlignCenter);
}

void ImageBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ImageBox::mouseMoveEvent(QMouseEvent*) {
    emit mouseMoved();
}

} // namespace platform
