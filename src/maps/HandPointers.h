#pragma once

#include <QCursor>

namespace maps {

// The pointers over a map that can be dragged: an open hand, and a closed one while dragging. Their pictures are
// compiled into the program (the hot spot is the middle of the hand); the desktop's own hands stand in should a
// picture be missing.
QCursor handPointer(bool closed);
// The pictures themselves.
QPixmap handPicture(bool closed);

} // namespace maps
