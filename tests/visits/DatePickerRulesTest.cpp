// The visit date picker's grid, hit test and day stepper, as plain rules.
#include "visits/DatePickerRules.h"
#include "TestSupport.h"

#include <QTest>

using visits::PickerGrid;

namespace {
// A picker of 2940 × 2400 twips: cells of 420 × 300, the text inset 75.
PickerGrid grid(int year, int month) {
    return visits::pickerGrid(year, month, 2940, 2400, 150);
}
// A point inside a day's drawn number.
QPointF inside(const PickerGrid& g, int day) {
    const visits::PickerCell c = visits::cellOf(g, day);
    return {visits::cellX(g, c.column) + 0.3 * g.cellWidth, visits::cellY(g, c.row) + 0.3 * g.cellHeight};
}
QList<int> shownNumbers(const PickerGrid& g, bool neighbours) {
    QList<int> shown;
    for (const visits::PickerCell& c : visits::pickerCells(g))
        if (c.neighbour == neighbours)
            shown << c.shown;
    return shown;
}
} // namespace

class DatePickerRulesTest : public QObject {
    Q_OBJECT
private slots:
    void neighbouringMonthsFillTheFirstAndLastWeek_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QList<int>>("neighbours"); // shown numbers of the leading, then the trailing cells
        QTest::addColumn<int>("lastRow");
        // The 1st is a Wednesday: three leading days of August.
        QTest::newRow("September 2004") << 2004 << 9 << QList<int>{29, 30, 31, 1, 2} << 5;
        // Ends on a Saturday: a whole week of August follows.
        QTest::newRow("July 2004") << 2004 << 7 << QList<int>{27, 28, 29, 30, 1, 2, 3, 4, 5, 6, 7} << 6;
        // Starts on a Sunday and ends on a Saturday: no leading cell, a trailing week.
        QTest::newRow("February 2009") << 2009 << 2 << QList<int>{1, 2, 3, 4, 5, 6, 7} << 5;
        QTest::newRow("February 2005") << 2005 << 2 << QList<int>{30, 31, 1, 2, 3, 4, 5} << 5;
        // A 31-day month starting on a Saturday takes six weeks.
        QTest::newRow("January 2005") << 2005 << 1 << QList<int>{26, 27, 28, 29, 30, 31, 1, 2, 3, 4, 5} << 6;
    }
    void neighbouringMonthsFillTheFirstAndLastWeek() {
        QFETCH(int, year);
        QFETCH(int, month);
        const PickerGrid g = grid(year, month);
        QTEST(shownNumbers(g, true), "neighbours");
        QCOMPARE(shownNumbers(g, false).size(), QDate(year, month, 1).daysInMonth());
        const auto cells = visits::pickerCells(g);
        QCOMPARE(cells.front().column, 0);
        QCOMPARE(cells.front().row, 1);
        QCOMPARE(cells.back().column, 6);
        QTEST(cells.back().row, "lastRow");
        QCOMPARE(g.highestCell, cells.back().day + 1);
        QCOMPARE(g.cellWidth, 420.f);
        QCOMPARE(g.cellHeight, 300.f);
    }

    void clicksPickTheDateUnderThem_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QDate>("picked"); // invalid: nothing picked
        const PickerGrid sep = grid(2004, 9);
        QTest::newRow("a day of the month") << 2004 << 9 << inside(sep, 15) << QDate(2004, 9, 15);
        QTest::newRow("leading 30 August") << 2004 << 9 << inside(sep, -1) << QDate(2004, 8, 30);
        QTest::newRow("trailing 2 October") << 2004 << 9 << inside(sep, 32) << QDate(2004, 10, 2);
        const PickerGrid feb = grid(2005, 2);
        QTest::newRow("trailing cell of February 2005") << 2005 << 2 << inside(feb, 30) << QDate(2005, 3, 2);
        const PickerGrid jul = grid(2004, 7);
        QTest::newRow("the extra week after July 2004") << 2004 << 7 << inside(jul, 38) << QDate(2004, 8, 7);
        QTest::newRow("the heading") << 2004 << 9 << QPointF(1300, 200) << QDate();
        QTest::newRow("above the first week") << 2004 << 9 << QPointF(1300, 20) << QDate();
        // Below the last week: the first column would be the cell after the last one drawn.
        const double below = visits::cellY(sep, 6) + 0.3 * sep.cellHeight;
        // clang-format off
        QTest::newRow("below the last week, Sunday") << 2004 << 9 << QPointF(100, below) << QDate();
        QTest::newRow("below the last week, Saturday") << 2004 << 9 << QPointF(2800, below) << QDate();
        QTest::newRow("right edge of the Saturday column") << 2004 << 9 << QPointF(2939, visits::cellY(sep, 2) + 50) << QDate(2004, 9, 11);
        // clang-format on
    }
    void clicksPickTheDateUnderThem() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QPointF, at);
        QFETCH(QDate, picked);
        const PickerGrid g = grid(year, month);
        const std::optional<int> day = visits::pickerDayAt(g, float(at.x()), float(at.y()));
        QCOMPARE(day.has_value(), picked.isValid());
        if (day)
            QCOMPARE(visits::pickerDate(g, *day), picked);
    }

    void theStepperMovesOneDay_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("value");
        QTest::addColumn<QDate>("to");
        QTest::newRow("-1 over the year end") << QDate(2004, 12, 31) << -1 << QDate(2005, 1, 1);
        QTest::newRow("+1 back into a leap February") << QDate(2004, 3, 1) << 1 << QDate(2004, 2, 29);
        QTest::newRow("+1 back over the year end") << QDate(2005, 1, 1) << 1 << QDate(2004, 12, 31);
        QTest::newRow("0 stays") << QDate(2004, 9, 15) << 0 << QDate(2004, 9, 15);
    }
    void theStepperMovesOneDay() {
        QFETCH(QDate, from);
        QFETCH(int, value);
        QTEST(visits::stepDate(from, value), "to");
    }

    void theDateLabelReadsBack() {
        QCOMPARE(visits::dateLabelText(QDate(2004, 8, 5)), QStringLiteral("2004/08/05"));
        QCOMPARE(visits::dateFromLabel(QStringLiteral("2004/08/05")), std::optional<QDate>(QDate(2004, 8, 5)));
        QVERIFY(!visits::dateFromLabel(QStringLiteral("年月日")));
    }
};

RERAVI_TEST_MAIN(DatePickerRulesTest)
#include "DatePickerRulesTest.moc"
