/*
 * Paints the side bar, the title strip and the title for a theme. Gradient pictures go through a
 * process-wide cache keyed by strip, theme and size, so repeated paints at one size reuse the same
 * image. A box gets a new picture only when the image or size differs, and the title's palette is
 * set only when its colour changes.
 */
#include "prefs/ThemePainter.h"

#include "platform/PictureBox.h"
#include "prefs/Theme.h"

#include <QHash>
#include <QWidget>

namespace prefs {

namespace {

enum class Strip : quint64 { SideBar = 0, TitleStrip = 1 };

QImage stripImage(Strip strip, int theme, QSize size) {
    static QHash<quint64, QImage> cache;
    // Strip at bit 60, the theme's low 4 bits at 56, 24 bits of width at 28, 28 bits of height at
    // 0. Only themes 1 to 11 reach here, so 4 bits tell them apart. Example: side bar, theme 5,
    // 120×400 gives 5<<56 | 120<<28 | 400.
    const quint64 key = quint64(strip) << 60 | quint64(theme & 0xF) << 56 | quint64(size.width() & 0xFFFFFF) << 28 |
                        quint64(size.height() & 0xFFFFFFF);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // The whole cache is dropped rather than one entry; images already handed out stay valid,
    // since QImage is shared.
    if (cache.size() > 64) // a window dragged through many sizes
        cache.clear();
    const QImage image = strip == Strip::SideBar ? sideBarImage(theme, size) : titleStripImage(theme, size);
    cache.insert(key, image);
    return image;
}

void showPicture(platform::PictureBox* box, const QImage& image) {
    // A cached image keeps its cacheKey, so showing the same picture again skips setPicture.
    if (box->picture().cacheKey() != image.cacheKey() || box->canvas().size() != image.size())
        box->setPicture(image);
}

void setTitleColor(QWidget* title, const QColor& color) {
    QPalette palette = title->palette();
    if (palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    title->setPalette(palette);
}

} // namespace

void PaintTheme(int theme, platform::PictureBox* Picture3, platform::PictureBox* Picture9, QWidget* Label1) {
    // Set for every number, including None.
    setTitleColor(Label1, titleColor(theme));
    switch (themeKind(theme)) {
    case ThemeKind::None:
        return;
    case ThemeKind::Plain:
        for (platform::PictureBox* strip : {Picture3, Picture9}) {
            strip->setBackColor(plainThemeColor());
            // Drops an earlier gradient picture so the back colour shows.
            if (!strip->picture().isNull())
                strip->setPicture(QImage());
        }
        return;
    case ThemeKind::LineGradient:
    case ThemeKind::SmoothGradient:
        showPicture(Picture3, stripImage(Strip::SideBar, theme, Picture3->size()));
        showPicture(Picture9, stripImage(Strip::TitleStrip, theme, Picture9->size()));
        return;
    }
}

} // namespace prefs
