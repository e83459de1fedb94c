#pragma once

#include "service/Totals.h"

#include <QString>
#include <vector>

// The figures of a month's report and their words: plain rules, no widgets. The sums are the totals of the
// service record (service/Totals, service/Pace), so the report and the review notebook always agree.
namespace report {

struct MonthFigures {
    int year = 0; // the calendar year and month reported
    int month = 0;
    int serviceYear = 0;    // the service year the month belongs to
    service::Totals totals; // the month's sums; zeros for a month without rows
    qint64 yearMinutes = 0; // the service year from September up to and including the month
    int goal = 0;           // the annual goal in hours; 0 means none
};

// Reads the figures of a calendar month from the service record. Throws StoreError.
MonthFigures readMonthFigures(const QString& databasePath, int year, int month, int goal);

// One line of the report: a label and its value. A line without a label is a heading.
struct ReportLine {
    QString label;
    QString value;
};

// "2005年2月の奉仕報告"
QString reportHeading(int year, int month);
// "2005奉仕年度（2004年9月～2005年2月）"
QString serviceYearHeading(const MonthFigures& figures);
// Minutes as hours and minutes: "3:05", "600:00".
QString hoursAndMinutes(qint64 minutes);

// The month's lines (time, books, brochures, magazines, return visits, days with service) and the service
// year's lines (whole hours so far, and the hours left to the goal when there is one).
std::vector<ReportLine> monthLines(const MonthFigures& figures);
std::vector<ReportLine> serviceYearLines(const MonthFigures& figures);

// The report as plain text, one item a line: the heading, the month's lines, a blank line, the service
// year's heading and lines. Labels are padded with ideographic spaces, so the values line up.
QString reportText(const MonthFigures& figures);

// The name a saved report is offered under: "奉仕報告-2005-02.pdf".
QString reportFileName(int year, int month);

// The month before or after, across the turn of the year.
void stepMonth(int& year, int& month, int step);

} // namespace report
