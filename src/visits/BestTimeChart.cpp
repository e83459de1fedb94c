/*
 * Draws the weekday-by-hour visit chart onto a picture box, with every coordinate in twips from
 * the header's pitches. It clears the surface, rules the hour rows and weekday columns, labels
 * them, and then prints each cell's count. A count of at least one is printed in bold blue over a
 * light yellow box; any other count is printed in light grey.
 */
#include "visits/BestTimeChart.h"

#include "platform/PictureBox.h"

namespace visits {

namespace {
const QColor Grey(128, 128, 128);
const QColor ZeroGrey(224, 224, 224);
const QColor HighlightYellow(255, 255, 192);
const QColor CountBlue(0, 0, 255);
const QColor SundayRed(255, 0, 0);
const QColor SaturdayBlue(0, 0, 255);

// Rows are 200 twips (13 pixels) high. Labels are printed 30 twips below a row's top, so 8 pixels keep them
// off the line below; counts are printed higher, over their box, in 9.
QFont chartFont(int pixels) {
    // One face for the whole chart; only the pixel size changes between the labels and the counts.
    QFont font(QStringLiteral("MS Pゴシック"));
    font.setPixelSize(pixels);
    return font;
}
} // namespace

void drawBestTimeChart(platform::PictureBox& s, const ChartCounts& counts) {
    // Plain drawing mode, so the grid lines overwrite whatever is below them instead of inverting
    // it.
    s.setNotXor(false);
    s.Cls();
    s.setDrawFont(chartFont(8));
    s.setForeColor(Grey);
    // Draws 15 horizontal lines, at the top of grid rows 1 to 15.
    for (int i = 1; i <= 15; ++i)
        s.Line(0, ChartRowPitch * i, ChartWidth, ChartRowPitch * i);
    s.setForeColor(Qt::black);
    // Label k reads 6 + k, so row 1 reads 7 and row 15 reads 21.
    for (int k = 1; k <= 15; ++k)
        s.Print(30, ChartRowPitch * k + 30, QString::number(6 + k));
    s.setForeColor(Grey);
    for (int g = 1; g <= 7; ++g)
        s.Line(ChartColumnPitch * g, 0, ChartColumnPitch * g, 3495);

    const QString weekdays = QStringLiteral("日月火水木金土");
    for (int w = 0; w < 7; ++w) {
        // Sunday's heading is red and Saturday's blue; the other days are black.
        s.setForeColor(w == 0 ? SundayRed : w == 6 ? SaturdayBlue : QColor(Qt::black));
        s.Print(ChartColumnPitch * (w + 1) + 100, 30, weekdays.mid(w, 1));
    }
    s.setDrawFont(chartFont(9));

    for (int r = 0; r < ChartHours; ++r) {
        for (int w = 0; w < 7; ++w) {
            // The counts are indexed by weekday first, then hour. r = 0 is 7 o'clock, drawn in
            // grid row 1 because y starts 220 twips down: one row of 200 plus 20.
            const int count = counts[w][r];
            const double x = ChartColumnPitch * w + 467;
            const double y = ChartRowPitch * r + 220;
            // Zero, or any count below one, gets no box.
            if (count < 1) {
                s.setForeColor(ZeroGrey);
                s.setFontBold(false);
            } else {
                s.setForeColor(HighlightYellow);
                s.Box(x, y + 20, x + 380, y + 170, true);
                s.setForeColor(CountBlue);
                s.setFontBold(true);
            }
            s.Print(x, ChartRowPitch * r + 210, QString::number(count));
        }
    }
    // Bold is switched off again so that later text on the surface starts plain.
    s.setFontBold(false);
}

} // namespace visits
