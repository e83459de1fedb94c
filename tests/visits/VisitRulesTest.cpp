// The return-visit notebook's rules: the last-met filter's bounds, visit dates, the service year of a visit, the
// visit text and the chart's counting.
#include "visits/VisitRules.h"
#include "TestSupport.h"

#include <QTest>

// Calls the notebook's rule functions directly, with no window, store or fixture.
class VisitRulesTest : public QObject {
    Q_OBJECT
private slots:
    // The rows sit on each side of every bound: 7 and 8, 14 and 15, 28 and 29, 45 and 46 days.
    void filterItemsKeepTheirRangeOfDays_data() {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<int>("item"); // the one item 1-5 that keeps it
        QTest::newRow("today") << qint64(0) << 1;
        QTest::newRow("7 days") << qint64(7) << 1;
        QTest::newRow("8 days") << qint64(8) << 2;
        QTest::newRow("14 days") << qint64(14) << 2;
        QTest::newRow("15 days") << qint64(15) << 3;
        QTest::newRow("28 days") << qint64(28) << 3;
        QTest::newRow("29 days") << qint64(29) << 4;
        QTest::newRow("45 days") << qint64(45) << 4;
        QTest::newRow("46 days") << qint64(46) << 5;
        QTest::newRow("ten years") << qint64(3653) << 5;
        // A negative age, a date still to come, is kept by item 1 like today.
        QTest::newRow("a date to come") << qint64(-3) << 1;
    }
    void filterItemsKeepTheirRangeOfDays() {
        QFETCH(qint64, days);
        QFETCH(int, item);
        // Item 0 keeps every age, and items outside 0 to 5 keep none.
        QVERIFY(visits::keptByFilter(0, days));
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(visits::keptByFilter(i, days), i == item);
        QVERIFY(!visits::keptByFilter(6, days));
        QVERIFY(!visits::keptByFilter(-1, days));
    }

    void visitDates_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("date"); // invalid: no date
        QTest::newRow("as written") << QVariant("2004/09/05") << QDate(2004, 9, 5);
        QTest::newRow("without zeros") << QVariant("2004/9/5") << QDate(2004, 9, 5);
        QTest::newRow("with dashes") << QVariant("2004-09-05") << QDate(2004, 9, 5);
        QTest::newRow("29 February of a leap year") << QVariant("2004/02/29") << QDate(2004, 2, 29);
        // Dates are checked for existence: 2004/02/29 is accepted, 2004/02/30 is not.
        QTest::newRow("30 February") << QVariant("2004/02/30") << QDate();
        QTest::newRow("mixed separators") << QVariant("2004/09-05") << QDate();
        QTest::newRow("a two-digit year") << QVariant("04/09/05") << QDate();
        QTest::newRow("something after the day") << QVariant("2004/09/05 14:00") << QDate();
        // Blanks around the date are trimmed, while anything after the day makes it no date.
        QTest::newRow("blanks around") << QVariant(" 2004/09/05 ") << QDate(2004, 9, 5);
        QTest::newRow("words") << QVariant("先週") << QDate();
        QTest::newRow("empty") << QVariant("") << QDate();
        QTest::newRow("null") << QVariant() << QDate();
    }
    void visitDates() {
        QFETCH(QVariant, stored);
        QFETCH(QDate, date);
        // value_or maps no date to an invalid QDate, so one column covers both cases.
        QCOMPARE(visits::visitDate(stored).value_or(QDate()), date);
    }

    // A service year runs from 1 September to 31 August and is named by the year it ends in:
    // 2004/09/01 and 2005/08/31 both fall in 2005.
    void serviceYearOfAVisit_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("serviceYear");
        QTest::newRow("1 September") << "2004/09/01" << 2005;
        QTest::newRow("31 December") << "2004/12/31" << 2005;
        QTest::newRow("1 January") << "2005/01/01" << 2005;
        QTest::newRow("31 August") << "2005/08/31" << 2005;
    }
    void serviceYearOfAVisit() {
        QFETCH(QString, date);
        QTEST(visits::serviceYearOfLabel(date), "serviceYear");
    }

    void visitTextForm() {
        QCOMPARE(
            visits::visitText(QStringLiteral("2024/05/01"), QStringLiteral("14:00"), QStringLiteral("雑誌を渡した")),
            QStringLiteral("2024/05/01 14:00 の記録\r\n雑誌を渡した"));
        // A null second part leaves the territory text ending in a dash, "12-".
        QCOMPARE(visits::territoryText(QStringLiteral("12"), QVariant()), QStringLiteral("12-"));
        QCOMPARE(visits::listEntry(QVariant()), QStringLiteral(" "));
        // Only ASCII letters are lowered; the full-width "Ａ" stays as it is.
        QCOMPARE(visits::noCaseKey(QStringLiteral("O'Brien Ａ")), QStringLiteral("o'brien Ａ"));
    }

    // Weekday 0 is Sunday and the row is the hour less 7: 7:00 is row 0, 14:00 row 7, 21:00 row
    // 14.
    void chartCountsByWeekdayAndHour_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("weekday"); // -1: not counted
        QTest::addColumn<int>("row");
        // clang-format off
        QTest::newRow("Sunday 7:00") << "2004/09/12" << "7:00" << 0 << 0;
        QTest::newRow("Saturday 21:00") << "2004/09/18" << "21:00" << 6 << 14;
        QTest::newRow("Wednesday 14:00") << "2004/09/15" << "14:00" << 3 << 7;
        // Only whole hours from 7:00 to 21:00 without a leading zero are counted, on a date that
        // exists.
        QTest::newRow("half an hour") << "2004/09/15" << "14:30" << -1 << 0;
        QTest::newRow("6:00 is off the chart") << "2004/09/15" << "6:00" << -1 << 0;
        QTest::newRow("22:00 is off the chart") << "2004/09/15" << "22:00" << -1 << 0;
        QTest::newRow("a leading zero") << "2004/09/15" << "07:00" << -1 << 0;
        QTest::newRow("a date that does not exist") << "2004/02/30" << "14:00" << -1 << 0;
        // clang-format on
    }
    void chartCountsByWeekdayAndHour() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, weekday);
        QFETCH(int, row);
        // The counts start from zero, so the total shows every count added.
        visits::ChartCounts counts{};
        visits::countVisit(counts, date, time);
        // The same visit counted twice shows that counts add up, giving 2 in its cell.
        visits::countVisit(counts, date, time);
        int total = 0;
        for (const auto& day : counts)
            for (int c : day)
                total += c;
        QCOMPARE(total, weekday < 0 ? 0 : 2);
        if (weekday >= 0)
            QCOMPARE(counts[weekday][row], 2);
    }
};

RERAVI_TEST_MAIN(VisitRulesTest)
#include "VisitRulesTest.moc"
