#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

// The twelve colour themes of the main window's side bar and title strip: 0 plain, 1 to 4 line gradients,
// 5 to 11 smooth gradients. The rules here make the strips' pictures; ThemePainter puts them on the window.
namespace prefs {

constexpr int ThemeCount = 12;

// The theme option of the properties dialog: caption, tooltip and caption colour (invalid: the window's own).
struct ThemeOption {
    QString caption;
    QString tooltip;
    QColor captionColor;
};
ThemeOption themeOption(int theme);

enum class ThemeKind { None, Plain, LineGradient, SmoothGradient };
// None for a number outside 0 to 11 (a hand-edited settings file): such a theme paints nothing.
ThemeKind themeKind(int theme);

// The plain theme's colour of both strips.
QColor plainThemeColor();
// A line theme's colour for step value x (0 to 255): blue x,x,255; red 255,x,x; yellow 255,239,x; green x,254,x.
QColor lineStepColor(int theme, int x);
// The drawing colour before the first line: blue, red, yellow 255,255,0, green 0,255,0.
QColor lineBaseColor(int theme);
// A smooth theme's colours: the first at the left or top edge, the second at the right or bottom edge.
QColor smoothFirstColor(int theme);
QColor smoothSecondColor(int theme);
// The colour of the title: light grey 238,238,238 for themes 10 and 11, black for every other number.
QColor titleColor(int theme);

// One line of a line gradient: its position in twips and its step value.
struct ThemeLine {
    double position;
    int step;
};
// The lines across an extent of twips: with half = extent / 2, for i = 0 while i <= half the steps rise from 0
// to 255 at position i + shift, then for i = 0 while i <= half they fall back to 0 at position i + half + shift.
// Steps are rounded half to even. The side bar uses shift -20, the title strip 0.
std::vector<ThemeLine> lineGradientLines(int extent, double shift);

// The pictures of the strips at a size in pixels: the side bar runs its gradient from left to right, the title
// strip from top to bottom. A null image for the plain theme and for a number outside 0 to 11.
QImage sideBarImage(int theme, QSize size);
QImage titleStripImage(int theme, QSize size);

} // namespace prefs
