#pragma once

class QWidget;

namespace platform {
class PictureBox;
}

namespace prefs {

// Paints the main window in a theme: the side bar (Picture3) and the title strip (Picture9) get the theme's
// pictures at their present sizes, and the title (Label1) its colour. A number outside 0 to 11 only makes the
// title black and leaves the strips as they are. The pictures are kept per theme and size, so painting on every
// activation and resize costs a copy at most.
void PaintTheme(int theme, platform::PictureBox* Picture3, platform::PictureBox* Picture9, QWidget* Label1);

} // namespace prefs
