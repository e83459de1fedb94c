/*
 * Loads the hand pictures from the program's resources and makes pointers of them, taking the
 * desktop's hand shapes when a picture loads null.
 */
#include "maps/HandPointers.h"

#include <QPixmap>

namespace maps {

QPixmap handPicture(bool closed) {
    return QPixmap(closed ? QStringLiteral(":/images/hand-closed.png") : QStringLiteral(":/images/hand-open.png"));
}

QCursor handPointer(bool closed) {
    const QPixmap picture = handPicture(closed);
    if (picture.isNull())
        return QCursor(closed ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    // The hot spot is half the width and height, so a 32 × 32 picture points from (16, 16).
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

} // namespace maps
