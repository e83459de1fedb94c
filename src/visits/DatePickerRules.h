#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace visits {

// The one-month grid of the visit date picker: 7 columns and 8 rows of the surface (row 0 the weekday
// heading), with the neighbouring months' days filling the first and last week. Cells are numbered by day
// relative to the shown month: 1 .. days for the month itself, 0, -1, … for the leading cells and days + 1, … for
// the trailing ones. Sizes in twips, kept in single precision as the hit test rounds with them.
struct PickerGrid {
    int year = 0;
    int month = 0;
    float cellWidth = 0;
    float cellHeight = 0;
    float inset = 0; // half the width of "W" in the surface's font
    float halfHeight = 0;
    int firstWeekday = 1; // of the 1st, 1 = Sunday
    int daysInMonth = 0;
    int lowestCell = 0;  // the first cell's day number (2 - firstWeekday)
    int highestCell = 0; // one past the last drawn cell's day number
};
PickerGrid pickerGrid(int year, int month, double width, double height, double insetWidth);

// One drawn cell: its day number, column (0 = Sunday), row (1 = first week), the number it shows, and whether
// it belongs to a neighbouring month.
struct PickerCell {
    int day;
    int column;
    int row;
    int shown;
    bool neighbour;
};
// Every day cell in drawing order: leading cells, the month, trailing cells up to the end of the last week (a
// whole extra week when the month ends on a Saturday).
std::vector<PickerCell> pickerCells(const PickerGrid& grid);
// Column and row of a day number's cell.
PickerCell cellOf(const PickerGrid& grid, int day);
// Where a cell's number is drawn, in twips: its top-left corner.
double cellX(const PickerGrid& grid, int column);
double cellY(const PickerGrid& grid, int row);

// The day number under a click, or nothing for the heading, a point below the last drawn week or past the
// last drawn cell. A point right of the Saturday column counts as Saturday.
std::optional<int> pickerDayAt(const PickerGrid& grid, float x, float y);
// The date of a day number of the shown month (0 is the last day of the month before, days + 1 the 1st of the
// month after).
QDate pickerDate(const PickerGrid& grid, int day);

// The visit date label's text, "yyyy/mm/dd", and back; nothing for a text that is not such a date.
QString dateLabelText(const QDate& date);
std::optional<QDate> dateFromLabel(const QString& text);

// The day stepper: a bar value of +1 moves one day back, -1 one day forward.
QDate stepDate(const QDate& date, int barValue);

} // namespace visits
