#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// A font as the font chooser offers and returns it: face, size in whole points, style, effects and colour.
struct ChosenFont {
    QString face;
    int size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    QColor color = Qt::black;
};

// The font chooser, owned by a window: screen fonts, sizes from minSize to maxSize points, the effects underline,
// strikethrough and colour. Starts on initial; nullopt when the user cancels.
std::optional<ChosenFont> chooseFont(QWidget* owner, const ChosenFont& initial, int minSize, int maxSize);

// Tests answer the chooser themselves: while a responder is installed no window is shown.
using FontChooserResponder =
    std::function<std::optional<ChosenFont>(const ChosenFont& initial, int minSize, int maxSize)>;
void setFontChooserResponder(FontChooserResponder responder);

} // namespace platform
