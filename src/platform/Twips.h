#pragma once

#include <QRect>
#include <cmath>

namespace platform {

// Positions and sizes are kept in twips, as the layouts are designed; 15 twips make one logical pixel.
constexpr int TwipsPerPixel = 15;

constexpr int px(double twips) {
    return static_cast<int>(twips >= 0 ? twips / TwipsPerPixel + 0.5 : twips / TwipsPerPixel - 0.5);
}
constexpr double twips(double pixels) {
    return pixels * TwipsPerPixel;
}
inline QRect twRect(double left, double top, double width, double height) {
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace platform
