/*
 * A frame that, with tracking on, emits mouseMoved after its own move handling.
 */
#include "platform/Panel.h"

#include <QMouseEvent>

namespace platform {

Panel::Panel(QWidget* parent) : QFrame(parent) {
    setMouseTracking(true);
}

void Panel::mouseMoveEvent(QMouseEvent* event) {
    QFrame::mouseMoveEvent(event);
    emit mouseMoved();
}

} // namespace platform
