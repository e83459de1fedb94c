#pragma once

#include "visits/VisitRules.h"

namespace platform {
class PictureBox;
}

namespace visits {

// The weekday and hour chart on its surface (white): a grid of 15 hour rows (7 to 21
// o'clock) under the weekday headings, each cell holding its count, light grey for none, bold blue on a light
// yellow box otherwise.
void drawBestTimeChart(platform::PictureBox& surface, const ChartCounts& counts);

// The chart's grid in twips: 437 per column, 200 per row; column 0 and row 0 hold the labels.
constexpr int ChartColumnPitch = 437;
constexpr int ChartRowPitch = 200;
// The surface: 3495 twips wide, and tall enough for the heading and all 15 hour rows with the line below the
// last (16 rows of 200), so the 21 o'clock row is not cut off.
constexpr int ChartWidth = 3495;
constexpr int ChartHeight = 3210;

} // namespace visits
