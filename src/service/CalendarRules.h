#pragma once

#include <QColor>
#include <QString>

namespace service {

// Weekday of the 1st of a month, 1 = Sunday … 7 = Saturday. Month 0 and 13 are taken as December of the year
// before and January of the year after.
int FirstWeekday(int year, int month);
// Days of a month by the Gregorian calendar; month 0 means December of the year before.
int DaysInMonth(int year, int month);
// Brings month 0 and 13 into the neighbouring year.
void normaliseMonth(int& year, int& month);
// Weekday, 1 = Sunday, of a date; 0 when the date does not exist.
int weekdayOf(int year, int month, int day);

// The cell grid of a month pane: 8 columns and 8 rows of the pane's size, in twips. The sizes are kept in
// single precision, as the hit test rounds with them.
struct CellGeometry {
    float cellWidth = 0;
    float cellHeight = 0;
    float halfWidth = 0;
    float halfHeight = 0;
};
CellGeometry cellGeometry(double paneWidth, double paneHeight);

// Column (0 = Sunday) and row (1 to 6) of a day in a month whose 1st falls on firstWeekday.
struct Cell {
    int column;
    int row;
};
Cell dayCell(int day, int firstWeekday);

// The day number under a point of the current-month pane; outside 1..days it names no day. A point right of
// Saturday counts as the next week's Sunday.
int dayAtPoint(float x, float y, const CellGeometry& cells, int firstWeekday);

// "2004年9月"
QString monthCaption(int year, int month);
// A day number right-aligned in two characters (" 5", "15").
QString dayNumberText(int day);
// "（日）" … "（土）" for weekday 1 … 7.
QString weekdayText(int weekday);
// "2004年9月5日（日）の奉仕記録"
QString dayCaption(int year, int month, int day);

// The colour of a calendar column's letters and numbers: Sunday (column 0) red, Saturday (6) blue, the rest
// black.
QColor weekdayColour(int column);

} // namespace service
