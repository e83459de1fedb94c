// The calendar arithmetic, without widgets.
#include "service/CalendarRules.h"
#include "TestSupport.h"
#include "service/EntryRules.h"
#include "service/Totals.h"

#include <QTest>

using namespace service;

class CalendarRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Weekdays run from 1 for Sunday to 7 for Saturday: 1 February 2004 was a Sunday and 1
    // February 2003 a Saturday. Months 0 and 13 are accepted and stand for December of the year
    // before and January of the year after, so 2005/0 is December 2004, starting on a Wednesday
    // (4).
    void monthLengthsAndFirstDays_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("firstWeekday");
        QTest::newRow("February of a leap year") << 2004 << 2 << 29 << 1;
        QTest::newRow("February of a common year") << 2003 << 2 << 28 << 7;
        // 2000 is divisible by 400 and so is a leap year, while 2100 is divisible by 100 but not
        // by 400 and so is not.
        QTest::newRow("February 2000, a leap century") << 2000 << 2 << 29 << 3;
        QTest::newRow("February 2100, no leap year") << 2100 << 2 << 28 << 2;
        QTest::newRow("September 2004") << 2004 << 9 << 30 << 4;
        QTest::newRow("December") << 2004 << 12 << 31 << 4;
        QTest::newRow("month 0 is December before") << 2005 << 0 << 31 << 4;
        QTest::newRow("month 13 is January after") << 2004 << 13 << 31 << 7;
    }
    void monthLengthsAndFirstDays() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(DaysInMonth(year, month), days);
        QFETCH(int, firstWeekday);
        QCOMPARE(FirstWeekday(year, month), firstWeekday);
    }

    // normaliseMonth works in place on both references. A month of 13 or 0 moves one step into the
    // neighbouring year, and a month already in range stays as it is.
    void normalisation() {
        int year = 2004, month = 13;
        normaliseMonth(year, month);
        QCOMPARE(year, 2005);
        QCOMPARE(month, 1);
        year = 2004, month = 0;
        normaliseMonth(year, month);
        QCOMPARE(year, 2003);
        QCOMPARE(month, 12);
        year = 2004, month = 7;
        normaliseMonth(year, month);
        QCOMPARE(month, 7);
    }

    // Row 0 is the weekday header, so day d sits at offset first − 1 + d − 1 from the first cell
    // of row 1. For first = 7, day 30 is offset 35: row 1 + 35 / 7 = 6, column 35 % 7 = 0. Day 31
    // lands on row 6, column 1.
    void aMonthStartingOnSaturdayUsesSixWeekRows() {
        // January 2005 begins on a Saturday and has 31 days.
        const int first = FirstWeekday(2005, 1);
        QCOMPARE(first, 7);
        QCOMPARE(dayCell(1, first).column, 6);
        QCOMPARE(dayCell(1, first).row, 1);
        QCOMPARE(dayCell(30, first).row, 6);
        QCOMPARE(dayCell(30, first).column, 0);
        QCOMPARE(dayCell(31, first).row, 6);
        QCOMPARE(dayCell(31, first).column, 1);
    }

    // dayNumberText pads one-digit days with a leading space to two characters.
    void dayNumbersAreRightAligned() {
        QCOMPARE(dayNumberText(5), QStringLiteral(" 5"));
        QCOMPARE(dayNumberText(10), QStringLiteral("10"));
        QCOMPARE(dayNumberText(31), QStringLiteral("31"));
    }

    // monthCaption pads nothing. dayCaption adds the weekday in full-width brackets: 5 September
    // 2004 was a Sunday and 11 September a Saturday.
    void captions() {
        QCOMPARE(monthCaption(2004, 9), QStringLiteral("2004年9月"));
        QCOMPARE(dayCaption(2004, 9, 5), QStringLiteral("2004年9月5日（日）の奉仕記録"));
        QCOMPARE(dayCaption(2004, 9, 11), QStringLiteral("2004年9月11日（土）の奉仕記録"));
    }

    // Every expected day fits 7 × (row − 1) + column − first + 2 with no clamping. The header, the
    // blank cells around the month and the eighth column therefore give plain numbers such as −6,
    // −1, 31 or 5, not a marker.
    void hitTest_data() {
        // September 2004 starts on a Wednesday (4); a pane of 2940 × 2400 twips has cells of 367.5 × 300.
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<int>("day");
        // 2940 / 8 and 2400 / 8: the pane is split into eight columns and eight rows.
        const float cw = 367.5f, ch = 300.f;
        // at returns a point 5 twips right of and below the centre of the cell at column and row.
        auto at = [&](int column, int row) { return std::pair{column * cw + cw / 2 + 5, row * ch + ch / 2 + 5}; };
        auto [x1, y1] = at(3, 1);
        QTest::newRow("the 1st, on Wednesday") << x1 << y1 << 1;
        auto [x4, y4] = at(6, 1);
        QTest::newRow("the 4th, on Saturday") << x4 << y4 << 4;
        QTest::newRow("right of Saturday is the next Sunday") << x4 + cw << y4 << 5;
        auto [x30, y30] = at(4, 5);
        QTest::newRow("the 30th") << x30 << y30 << 30;
        auto [xh, yh] = at(3, 0);
        QTest::newRow("the header row names no day") << xh << yh << -6;
        auto [xe, ye] = at(1, 1);
        QTest::newRow("an empty cell before the 1st") << xe << ye << -1;
        auto [xa, ya] = at(5, 5);
        QTest::newRow("an empty cell after the 30th") << xa << ya << 31;
        // Taking the 5-twip nudge back off leaves the point 0.19 of a cell left of the centre of
        // the 1st's cell. The next row does the same upward by 0.09 of a cell.
        QTest::newRow("0.2 cell left of a number still hits it") << x1 - 0.19f * cw - 5 << y1 << 1;
        QTest::newRow("0.1 cell above a number still hits it") << x1 << y1 - 0.09f * ch - 5 << 1;
    }
    void hitTest() {
        QFETCH(float, x);
        QFETCH(float, y);
        const CellGeometry cells = cellGeometry(2940, 2400);
        QFETCH(int, day);
        // Each row is read against the geometry of the whole pane, with September 2004's first
        // weekday of 4.
        QCOMPARE(dayAtPoint(x, y, cells, 4), day);
    }
};

RERAVI_TEST_MAIN(CalendarRulesTest)
#include "CalendarRulesTest.moc"
