#include "visits/DatePickerRules.h"

#include "service/CalendarRules.h"

#include <algorithm>
#include <cmath>

namespace visits {

PickerGrid pickerGrid(int year, int month, double width, double height, double insetWidth) {
    PickerGrid g;
    g.year = year;
    g.month = month;
    g.cellWidth = static_cast<float>(width / 7);
    g.cellHeight = static_cast<float>(height / 8);
    g.inset = static_cast<float>(insetWidth / 2);
    g.halfHeight = g.cellHeight / 2;
    g.firstWeekday = service::FirstWeekday(year, month);
    g.daysInMonth = service::DaysInMonth(year, month);
    g.lowestCell = 2 - g.firstWeekday;
    // Trailing cells run to the end of the week of the day after the last: a month ending on a Saturday gets a
    // whole extra week.
    int u = g.daysInMonth + 1;
    while ((g.firstWeekday + u - 2) % 7 != 6)
        ++u;
    g.highestCell = u + 1;
    return g;
}

PickerCell cellOf(const PickerGrid& g, int day) {
    const int k = g.firstWeekday + day - 2; // 0 for the first cell of the grid
    PickerCell c;
    c.day = day;
    c.column = ((k % 7) + 7) % 7;
    c.row = (k - c.column) / 7 + 1;
    c.neighbour = day < 1 || day > g.daysInMonth;
    if (day < 1)
        c.shown = service::DaysInMonth(g.year, g.month - 1) + day;
    else if (day > g.daysInMonth)
        c.shown = day - g.daysInMonth;
    else
        c.shown = day;
    return c;
}

std::vector<PickerCell> pickerCells(const PickerGrid& g) {
    std::vector<PickerCell> cells;
    for (int day = g.lowestCell; day < g.highestCell; ++day)
        cells.push_back(cellOf(g, day));
    return cells;
}

double cellX(const PickerGrid& g, int column) {
    return column * g.cellWidth + g.inset;
}

double cellY(const PickerGrid& g, int row) {
    return row * g.cellHeight + g.halfHeight;
}

std::optional<int> pickerDayAt(const PickerGrid& g, float x, float y) {
    const int week =
        static_cast<int>(std::floor((y - g.halfHeight - g.cellHeight + 0.1f * g.cellHeight) / g.cellHeight));
    const int column = std::clamp(static_cast<int>(std::floor((x - g.inset + 0.2f * g.cellWidth) / g.cellWidth)), 0, 6);
    const int day = 7 * week + column - g.firstWeekday + 2;
    // highestCell is one past the last drawn cell: the cell below the last week names no day shown.
    if (day < g.lowestCell || day >= g.highestCell)
        return std::nullopt;
    return day;
}

QDate pickerDate(const PickerGrid& g, int day) {
    return QDate(g.year, g.month, 1).addDays(day - 1);
}

QString dateLabelText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

std::optional<QDate> dateFromLabel(const QString& text) {
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QDate stepDate(const QDate& date, int barValue) {
    return date.addDays(-barValue);
}

} // namespace visits
