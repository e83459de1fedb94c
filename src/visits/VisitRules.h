#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace visits {

// A visit date as the log stores it, "yyyy/mm/dd"; also "yyyy/m/d" and "-" or "." between the parts, since a
// date corrected in a grid may be typed so. Nothing for a null, an empty text or a day that does not exist.
std::optional<QDate> visitDate(const QVariant& value);

// Whole days from a date to today: 0 for today, negative for a date to come.
qint64 daysSince(const QDate& date, const QDate& today);

// The last-met filter items, in order.
QStringList filterItems();
// Whether a person last met the given number of days ago stays in the list under a filter item: 1 up to 7
// days (today and dates to come included), 2 from 8 to 14, 3 from 15 to 28, 4 from 29 to 45, 5 from 46 on.
// Item 0 keeps everyone; any other item keeps no one.
bool keptByFilter(int item, qint64 days);

// The service year of a visit dated by the label text "yyyy/mm/dd": its year, plus one from September on.
int serviceYearOfLabel(const QString& dateText);

// A visit as the notebook shows it: "2024/05/01 14:00 の記録", a line break, then the visit text.
QString visitText(const QVariant& date, const QVariant& time, const QVariant& text);
// A person's territory as shown: map number, "-", region number.
QString territoryText(const QVariant& map, const QVariant& region);
// A stored value as a list entry: a null as a single blank.
QString listEntry(const QVariant& value);
// A stored value as a box's text: a null as empty.
QString boxText(const QVariant& value);

// Text compared as the store compares it: Latin letters without regard to case, everything else exactly.
QString noCaseKey(const QString& text);

// The visit times the time box offers, "6:00" … "22:00".
QStringList visitTimes();

// The best-time chart's counts: per weekday (0 = Sunday) and hour row (0 = "7:00" … 14 = "21:00").
constexpr int ChartHours = 15;
using ChartCounts = std::array<std::array<int, ChartHours>, 7>;
// The hour row of a visit time: the label it equals exactly, "7:00" … "21:00"; nothing for any other time.
std::optional<int> chartHourRow(const QVariant& time);
// Counts one visit; a date that is not valid or a time off the chart is left out.
void countVisit(ChartCounts& counts, const QVariant& date, const QVariant& time);

} // namespace visits
