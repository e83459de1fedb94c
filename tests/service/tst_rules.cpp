// The calendar arithmetic, the entry validation and the totals texts, without widgets.
#include "TestSupport.h"
#include "service/CalendarRules.h"
#include "service/EntryRules.h"
#include "service/Totals.h"

#include <QTest>

using namespace service;

class CalendarRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Weekdays run from 1 for Sunday to 7 for Saturday, as 1 February 2004 (a Sunday) and 1
    // February 2003 (a Saturday) show. Months 0 and 13 stand for December of the previous year and
    // January of the next one.
    void monthLengthsAndFirstDays_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("firstWeekday");
        QTest::newRow("February of a leap year") << 2004 << 2 << 29 << 1;
        QTest::newRow("February of a common year") << 2003 << 2 << 28 << 7;
        // 2000 is divisible by 400 and so is a leap year, whereas 2100 is divisible by 100 only
        // and has a 28-day February.
        QTest::newRow("February 2000, a leap century") << 2000 << 2 << 29 << 3;
        QTest::newRow("February 2100, no leap year") << 2100 << 2 << 28 << 2;
        QTest::newRow("September 2004") << 2004 << 9 << 30 << 4;
        QTest::newRow("December") << 2004 << 12 << 31 << 4;
        // Month 0 of 2005 is December 2004: 31 days, starting on a Wednesday.
        QTest::newRow("month 0 is December before") << 2005 << 0 << 31 << 4;
        // Month 13 of 2004 is January 2005: 31 days, starting on a Saturday.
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

    // normaliseMonth changes the year and month it is given. It wraps 13 to January of the next
    // year and 0 to December of the previous one, and leaves a month already between 1 and 12 as
    // it is.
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

    // Row 0 holds the weekday names, so day d is at offset first + d − 2 counted from column 0 of
    // row 1. With first = 7, day 1 is offset 6 (row 1, column 6), day 30 is offset 35 (row 6,
    // column 0) and day 31 is offset 36 (row 6, column 1).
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

    // One-digit days get a leading space so that every day number is two characters wide.
    void dayNumbersAreRightAligned() {
        QCOMPARE(dayNumberText(5), QStringLiteral(" 5"));
        QCOMPARE(dayNumberText(10), QStringLiteral("10"));
        QCOMPARE(dayNumberText(31), QStringLiteral("31"));
    }

    // The month caption has no padding. The day caption ends with the weekday in full-width
    // brackets: Sunday for 5 September 2004 and Saturday for 11 September.
    void captions() {
        QCOMPARE(monthCaption(2004, 9), QStringLiteral("2004年9月"));
        QCOMPARE(dayCaption(2004, 9, 5), QStringLiteral("2004年9月5日（日）の奉仕記録"));
        QCOMPARE(dayCaption(2004, 9, 11), QStringLiteral("2004年9月11日（土）の奉仕記録"));
    }

    // The expected days all fit 7 × (row − 1) + column − first + 2, with nothing clamped. A header
    // cell gives −6, the blank cell before the 1st gives −1, the blank after the 30th gives 31,
    // and the eighth column continues into the next week.
    void hitTest_data() {
        // September 2004 starts on a Wednesday (4); a pane of 2940 × 2400 twips has cells of 367.5 × 300.
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<int>("day");
        // Dividing the pane by 8 both ways: 2940 / 8 = 367.5 and 2400 / 8 = 300.
        const float cw = 367.5f, ch = 300.f;
        // Returns the centre of the cell at column and row, moved 5 twips right and down.
        auto at = [&](int column, int row) { return std::pair{column * cw + cw / 2 + 5, row * ch + ch / 2 + 5}; };
        auto [x1, y1] = at(3, 1);
        QTest::newRow("the 1st, on Wednesday") << x1 << y1 << 1;
        auto [x4, y4] = at(6, 1);
        QTest::newRow("the 4th, on Saturday") << x4 << y4 << 4;
        // One cell to the right of Saturday's column is the eighth column, which reads as the
        // following Sunday, the 5th.
        QTest::newRow("right of Saturday is the next Sunday") << x4 + cw << y4 << 5;
        auto [x30, y30] = at(4, 5);
        QTest::newRow("the 30th") << x30 << y30 << 30;
        auto [xh, yh] = at(3, 0);
        QTest::newRow("the header row names no day") << xh << yh << -6;
        auto [xe, ye] = at(1, 1);
        QTest::newRow("an empty cell before the 1st") << xe << ye << -1;
        auto [xa, ya] = at(5, 5);
        QTest::newRow("an empty cell after the 30th") << xa << ya << 31;
        // Removing the 5-twip nudge and another 0.19 of a cell width puts the point left of the
        // centre of the 1st's cell. The next row moves up 0.09 of a cell height in the same way.
        QTest::newRow("0.2 cell left of a number still hits it") << x1 - 0.19f * cw - 5 << y1 << 1;
        QTest::newRow("0.1 cell above a number still hits it") << x1 << y1 - 0.09f * ch - 5 << 1;
    }
    // Every point is tested against cellGeometry of the whole pane and a first weekday of 4, which
    // is September 2004.
    void hitTest() {
        QFETCH(float, x);
        QFETCH(float, y);
        const CellGeometry cells = cellGeometry(2940, 2400);
        QFETCH(int, day);
        QCOMPARE(dayAtPoint(x, y, cells, 4), day);
    }
};

class EntryRulesTest : public QObject {
    Q_OBJECT
private slots:
    // Index 0 means the hours box was edited and 1 the minutes box. In each row the other box
    // holds an acceptable value and comes back as it was. Hours up to 24 and minutes up to 60 are
    // accepted, at most two digits with no sign or point, and a rejected or empty box comes back
    // as "0".
    void timeBoxes_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("expectedHours");
        QTest::addColumn<QString>("expectedMinutes");
        QTest::newRow("24 hours stay") << 0 << "24"
                                       << "0"
                                       << "24"
                                       << "0";
        QTest::newRow("25 hours reset") << 0 << "25"
                                        << "0"
                                        << "0"
                                        << "0";
        QTest::newRow("60 minutes stay") << 1 << "2"
                                         << "60"
                                         << "2"
                                         << "60";
        QTest::newRow("61 minutes reset") << 1 << "2"
                                          << "61"
                                          << "2"
                                          << "0";
        QTest::newRow("a third digit resets") << 0 << "123"
                                              << "5"
                                              << "0"
                                              << "5";
        QTest::newRow("letters reset") << 1 << "3"
                                       << "ab"
                                       << "3"
                                       << "0";
        QTest::newRow("an emptied box holds 0") << 0 << ""
                                                << "15"
                                                << "0"
                                                << "15";
        QTest::newRow("a sign is no digit") << 0 << "-1"
                                            << "0"
                                            << "0"
                                            << "0";
        QTest::newRow("a decimal point is no digit") << 1 << "1"
                                                     << "1."
                                                     << "1"
                                                     << "0";
    }
    void timeBoxes() {
        QFETCH(int, index);
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        // The two box texts are passed as one braced pair, and both come back in TimeBoxes.
        const TimeBoxes checked = validateTime(index, {hours, minutes});
        QFETCH(QString, expectedHours);
        QCOMPARE(checked.hours, expectedHours);
        QFETCH(QString, expectedMinutes);
        QCOMPARE(checked.minutes, expectedMinutes);
    }

    // A count keeps up to two digits as typed, even "00". Three digits, letters or an empty box
    // give "0".
    void countsAndMemo_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("count");
        QTest::newRow("two digits") << "99"
                                    << "99";
        QTest::newRow("a third digit") << "100"
                                       << "0";
        QTest::newRow("letters") << "x"
                                 << "0";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("00 is kept as typed") << "00"
                                             << "00";
    }
    void countsAndMemo() {
        QFETCH(QString, typed);
        QFETCH(QString, count);
        QCOMPARE(validateCount(typed), count);
        // The memo check turns an empty memo into one space and returns any other text, an
        // apostrophe included, as it was.
        QCOMPARE(validateMemo(QString()), QStringLiteral(" "));
        QCOMPARE(validateMemo(QStringLiteral("It's")), QStringLiteral("It's"));
    }

    void fullWidthDigitsCountAsDigits() {
        // Full-width digits are mapped to ASCII digits, and any other character is kept.
        QCOMPARE(normaliseDigits(QStringLiteral("１２")), QStringLiteral("12"));
        QCOMPARE(normaliseDigits(QStringLiteral("a１")), QStringLiteral("a1"));
    }

    // Only exact text counts as empty: minutes "0", counts "0" and a one-space memo. "00" books
    // are zero in value, yet with them the day is not empty, nor with a two-space memo.
    void emptyDay_data() {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("books");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("empty");
        QTest::newRow("all defaults") << "0"
                                      << "0"
                                      << " " << true;
        QTest::newRow("books 00") << "0"
                                  << "00"
                                  << " " << false;
        QTest::newRow("a memo of two spaces") << "0"
                                              << "0"
                                              << "  " << false;
        QTest::newRow("some minutes") << "15"
                                      << "0"
                                      << " " << false;
    }
    void emptyDay() {
        QFETCH(QString, minutes);
        QFETCH(QString, books);
        QFETCH(QString, memo);
        QFETCH(bool, empty);
        // The three counts not varied here are passed as "0".
        QCOMPARE(isEmptyDay(minutes, books, "0", "0", "0", memo), empty);
    }

    void minutesAndCalculator() {
        // 2 hours and 15 minutes make 2 × 60 + 15 = 135 minutes. An empty hours box and letters in
        // the minutes box both count as 0.
        QCOMPARE(dayMinutes("2", "15"), 135);
        QCOMPARE(dayMinutes("", "x"), 0);
        // The eight strings are four hours/minutes pairs: 1 h 40 + 0 h 50 = 150 minutes = 2 h 30.
        const QString rows[8] = {"1", "40", "0", "50", "0", "0", "0", "0"};
        const HoursMinutes total = calculatorTotal(rows);
        QCOMPARE(total.hours, 2);
        QCOMPARE(total.minutes, 30);
        // 4 × 99 = 396 minutes, carried over as 6 hours and 36 minutes.
        const QString carried[8] = {"0", "99", "0", "99", "0", "99", "0", "99"};
        QCOMPARE(calculatorTotal(carried).hours, 6);
        QCOMPARE(calculatorTotal(carried).minutes, 36);
    }
};

class TotalsTextTest : public QObject {
    Q_OBJECT
private slots:
    // The heading alone comes back when no totals are given. Months 9 to 12 carry the calendar
    // year before the service year and months 1 to 8 the service year itself, e.g. service year
    // 2005, month 9 → 2004.
    void monthHeadings_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("heading");
        QTest::newRow("September belongs to the year before")
            << 2005 << 9 << QStringLiteral("　　　 2004年 9月の集計\r\n\r\n");
        QTest::newRow("August to the service year itself")
            << 2005 << 8 << QStringLiteral("　　　 2005年 8月の集計\r\n\r\n");
        QTest::newRow("December") << 2005 << 12 << QStringLiteral("　　　 2004年 12月の集計\r\n\r\n");
    }
    void monthHeadings() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, heading);
        QCOMPARE(monthTotalsText(year, month, std::nullopt), heading);
    }

    void monthText() {
        Totals t;
        // 130 + 65 = 195 minutes give 3 : 15. The minutes always have two digits (60 → 1 : 00),
        // the hours none (4335 → 72 : 15), and hours past 24 are kept.
        t.minutes = 130 + 65;
        t.books = 3;
        t.brochures = 2;
        t.magazines = 12;
        t.visits = 4;
        QCOMPARE(monthTotalsText(2005, 9, t), QStringLiteral("　　　 2004年 9月の集計\r\n\r\n"
                                                             "　　　時間          3 : 15\r\n\r\n"
                                                             "　　　書籍          3\r\n\r\n"
                                                             "　　　プロシュアー  2\r\n\r\n"
                                                             "　　　雑誌          12\r\n\r\n"
                                                             "　　　再訪問        4\r\n\r\n"));
        t.minutes = 60;
        QVERIFY(totalsValueLines(t).startsWith(QStringLiteral("　　　時間          1 : 00\r\n\r\n")));
        t.minutes = 4335;
        QVERIFY(totalsValueLines(t).startsWith(QStringLiteral("　　　時間          72 : 15\r\n\r\n")));
    }

    // The goal line holds the goal minus the whole hours, negative when the hours pass the goal,
    // and with a goal of 0 no line is added.
    void serviceYearText_data() {
        QTest::addColumn<int>("goal");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<QString>("goalLine");
        QTest::newRow("hours still missing")
            << 1000 << qint64(650) << QStringLiteral("　　　一年間の目標時間まであと 350　時間\r\n\r\n");
        QTest::newRow("goal exceeded") << 1000 << qint64(1020)
                                       << QStringLiteral("　　　一年間の目標時間まであと -20　時間\r\n\r\n");
        QTest::newRow("no goal, no line") << 0 << qint64(650) << QString();
    }
    void serviceYearText() {
        QFETCH(int, goal);
        QFETCH(qint64, hours);
        Totals t;
        // 650 × 60 + 59 minutes is 650 whole hours, so the goal line of the first row is 1000 −
        // 650 = 350.
        t.minutes = hours * 60 + 59; // far beyond 16 bits; the remainder does not count as an hour
        const QString heading = QStringLiteral("　　　 2005奉仕年度の集計( 2004年9月－ 2005年8月)\r\n\r\n");
        QFETCH(QString, goalLine);
        // The service-year text is built as heading, then the same value lines totalsValueLines
        // gives, then the goal line. With no totals only the heading is returned, even with a
        // goal.
        QCOMPARE(serviceYearTotalsText(2005, goal, t), heading + totalsValueLines(t) + goalLine);
        QCOMPARE(serviceYearTotalsText(2005, goal, std::nullopt), heading);
    }
};

RERAVI_TEST(CalendarRulesTest)
RERAVI_TEST(EntryRulesTest)
RERAVI_TEST(TotalsTextTest)

#include "tst_rules.moc"
