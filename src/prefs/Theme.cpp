/*
 * Turns a theme number into colours and strip pictures. A static table of twelve rows holds each
 * theme's dialog caption, tooltip, caption colour and two gradient colours. row() clamps the
 * number so any int reads a row, while themeKind() decides which of a row's colours the accessors
 * hand out, giving an invalid QColor otherwise. Both strip pictures come from axisColors, one
 * colour per pixel along one axis, copied across the other: line themes lay lineGradientLines over
 * a base colour, and smooth themes mix linearly.
 */
#include "prefs/Theme.h"

#include "platform/Twips.h"

#include <cmath>

namespace prefs {

namespace {

// first is the line theme's base colour or the smooth theme's start colour; second is read only
// for smooth themes.
struct ThemeRow {
    const char16_t* caption;
    const char16_t* tooltip;
    QColor captionColor;
    QColor first;
    QColor second;
};

const ThemeRow& row(int theme) {
    static const ThemeRow rows[ThemeCount] = {
        {u"既定色バージョン", u"既定色の落ち着いたデザイン", QColor(), QColor(232, 226, 193), QColor()},
        {u"ブルーバージョン", u"さわやかなブルー系", QColor(0, 0, 255), QColor(0, 0, 255), QColor()},
        {u"レッドバージョン", u"熱烈なレッﾄﾞ系", QColor(255, 0, 0), QColor(255, 0, 0), QColor()},
        {u"イエローバージョン", u"明るい黄色系", QColor(255, 128, 0), QColor(255, 255, 0), QColor()},
        {u"グリーンバージョン", u"新緑のグリーン系", QColor(0, 192, 0), QColor(0, 255, 0), QColor()},
        {u"深緑バージョン", u"ちょっとしぶいふかみどり", QColor(0, 128, 0), QColor(195, 120, 255), QColor(47, 134, 69)},
        {u"水-黄バージョン", u"目が覚めるような色合い", QColor(0, 192, 192), QColor(0, 255, 255), QColor(255, 255, 0)},
        {u"グレイバージョン", u"シンプルなグレイ", QColor(128, 128, 128), QColor(255, 255, 255), QColor(85, 85, 85)},
        {u"ゴールドバージョン", u"黄金のかがやき", QColor(128, 128, 0), QColor(195, 187, 0), QColor(255, 255, 0)},
        {u"桃色バージョン", u"ほのかな香りの桃色バージョン", QColor(255, 192, 128), QColor(255, 136, 255),
         QColor(255, 238, 0)},
        {u"こげ茶バージョン", u"まるで土のなかにいるよう", QColor(128, 64, 0), QColor(195, 120, 0), QColor(47, 0, 69)},
        {u"深海バージョン", u"深いうみのような色", QColor(0, 0, 192), QColor(0, 120, 255), QColor(47, 134, 0)},
    };
    // Clamped, so a hand-edited 99 reads the last row and -3 reads row 0; themeKind still says
    // None for both, so the colour accessors return invalid colours for them.
    return rows[qBound(0, theme, ThemeCount - 1)];
}

// The colour of each pixel along one axis of n pixels. A line gradient is drawn line after line, each line
// over the pixel its twip position falls in, later lines over earlier ones; what no line reaches keeps the base
// colour. A smooth gradient runs from the first colour on the first pixel to the second on the last.
std::vector<QRgb> axisColors(int theme, int n, double shift) {
    // qMax keeps a negative n from wrapping into a huge size_t.
    std::vector<QRgb> colors(size_t(qMax(n, 0)));
    if (n <= 0)
        return colors;
    if (themeKind(theme) == ThemeKind::LineGradient) {
        std::fill(colors.begin(), colors.end(), lineBaseColor(theme).rgb());
        // Several lines can fall in one pixel; the last one drawn wins, so the falling half
        // overwrites the rising half where they meet. Lines moved below zero by a negative shift
        // fail the range check and are dropped.
        for (const ThemeLine& line : lineGradientLines(int(platform::twips(n)), shift)) {
            const int pixel = int(std::floor(line.position / platform::TwipsPerPixel));
            if (pixel >= 0 && pixel < n)
                colors[size_t(pixel)] = lineStepColor(theme, line.step).rgb();
        }
        return colors;
    }
    const QColor first = smoothFirstColor(theme);
    const QColor second = smoothSecondColor(theme);
    for (int i = 0; i < n; ++i) {
        // n == 1 avoids dividing by zero. With n = 3, t is 0, 0.5, 1; from 195,120,255 to
        // 47,134,69 the middle pixel is 121,127,162.
        const double t = n == 1 ? 0.0 : double(i) / (n - 1);
        const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        colors[size_t(i)] =
            qRgb(mix(first.red(), second.red()), mix(first.green(), second.green()), mix(first.blue(), second.blue()));
    }
    return colors;
}

} // namespace

ThemeOption themeOption(int theme) {
    const ThemeRow& r = row(theme);
    return {QString::fromUtf16(r.caption), QString::fromUtf16(r.tooltip), r.captionColor};
}

ThemeKind themeKind(int theme) {
    if (theme == 0)
        return ThemeKind::Plain;
    if (theme >= 1 && theme <= 4)
        return ThemeKind::LineGradient;
    if (theme >= 5 && theme < ThemeCount)
        return ThemeKind::SmoothGradient;
    return ThemeKind::None;
}

QColor plainThemeColor() {
    return QColor(232, 226, 193);
}

QColor lineStepColor(int theme, int x) {
    // Keeps every component inside QColor's 0 to 255 range.
    x = qBound(0, x, 255);
    switch (theme) {
    case 1:
        return QColor(x, x, 255);
    case 2:
        return QColor(255, x, x);
    case 3:
        return QColor(255, 239, x);
    case 4:
        return QColor(x, 254, x);
    default:
        return QColor();
    }
}

QColor lineBaseColor(int theme) {
    // For theme 3 this gives 255,255,0, while its steps are 255,239,x.
    return themeKind(theme) == ThemeKind::LineGradient ? row(theme).first : QColor();
}

QColor smoothFirstColor(int theme) {
    return themeKind(theme) == ThemeKind::SmoothGradient ? row(theme).first : QColor();
}

QColor smoothSecondColor(int theme) {
    return themeKind(theme) == ThemeKind::SmoothGradient ? row(theme).second : QColor();
}

// Independent of themeKind, so an out-of-range number gets black.
QColor titleColor(int theme) {
    return theme == 10 || theme == 11 ? QColor(238, 238, 238) : QColor(Qt::black);
}

std::vector<ThemeLine> lineGradientLines(int extent, double shift) {
    // half stays fractional: extent 7 gives half 3.5, so i runs 0 to 3 with steps 0, 73, 146, 219
    // at i + shift, then 255, 182, 109, 36 at 3.5 + i + shift. Only an even extent brings the last
    // falling step back to 0.
    const float half = float(extent) * 0.5f;
    std::vector<ThemeLine> lines;
    if (half <= 0)
        return lines;
    // Both loops together push at most 2 × (half + 1) lines.
    lines.reserve(size_t(2 * (half + 1)));
    // Rounded as the integer conversion rounds: halves go to the even neighbour.
    const auto step = [half](int i) { return int(std::nearbyint(double(i) * 255.0 / double(half))); };
    for (int i = 0; i <= half; ++i)
        lines.push_back({i + shift, step(i)});
    for (int i = 0; i <= half; ++i)
        lines.push_back({i + double(half) + shift, 255 - step(i)});
    return lines;
}

QImage sideBarImage(int theme, QSize size) {
    const ThemeKind kind = themeKind(theme);
    if ((kind != ThemeKind::LineGradient && kind != ThemeKind::SmoothGradient) || size.isEmpty())
        return QImage();
    const std::vector<QRgb> columns = axisColors(theme, size.width(), -20);
    // RGB32 gives one QRgb per pixel in each scan line, and columns holds exactly width entries.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        std::copy(columns.begin(), columns.end(), reinterpret_cast<QRgb*>(image.scanLine(y)));
    return image;
}

QImage titleStripImage(int theme, QSize size) {
    const ThemeKind kind = themeKind(theme);
    if ((kind != ThemeKind::LineGradient && kind != ThemeKind::SmoothGradient) || size.isEmpty())
        return QImage();
    // One colour per row, filled across the whole width.
    const std::vector<QRgb> rows = axisColors(theme, size.height(), 0);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + size.width(), rows[size_t(y)]);
    }
    return image;
}

} // namespace prefs
