// The totals texts, without widgets.
#include "TestSupport.h"
#include "service/CalendarRules.h"
#include "service/EntryRules.h"
#include "service/Totals.h"

#include <QTest>

using namespace service;

class TotalsTextTest : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void monthHeadings_data() {
        // With no totals, monthTotalsText returns the heading alone. Months 9 to 12 are dated in
        // the year before the service year and months 1 to 8 in the service year itself, with the
        // year and the month each led by a space.
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("heading");
        QTest::newRow("September belongs to the year before") << 2005 << 9 << QStringLiteral("　　　 2004年 9月の集計\r\n\r\n");
        QTest::newRow("August to the service year itself") << 2005 << 8 << QStringLiteral("　　　 2005年 8月の集計\r\n\r\n");
        QTest::newRow("December") << 2005 << 12 << QStringLiteral("　　　 2004年 12月の集計\r\n\r\n");
    }
    // clang-format on
    void monthHeadings() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, heading);
        QCOMPARE(monthTotalsText(year, month, std::nullopt), heading);
    }

    void monthText() {
        Totals t;
        // 195 minutes print as 3 : 15. Hours are not padded and minutes always take two digits, so
        // 60 gives 1 : 00, and 4335 minutes stay 72 : 15 with no wrap at a day.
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

    // clang-format off
    void serviceYearText_data() {
        // The goal line shows the goal minus the whole hours: 1000 − 650 = 350, or 1000 − 1020 =
        // −20. A goal of 0 adds no line.
        QTest::addColumn<int>("goal");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<QString>("goalLine");
        QTest::newRow("hours still missing") << 1000 << qint64(650) << QStringLiteral("　　　一年間の目標時間まであと 350　時間\r\n\r\n");
        QTest::newRow("goal exceeded") << 1000 << qint64(1020) << QStringLiteral("　　　一年間の目標時間まであと -20　時間\r\n\r\n");
        QTest::newRow("no goal, no line") << 0 << qint64(650) << QString();
    }
    // clang-format on
    void serviceYearText() {
        QFETCH(int, goal);
        QFETCH(qint64, hours);
        Totals t;
        t.minutes = hours * 60 + 59; // far beyond 16 bits; the remainder does not count as an hour
        const QString heading = QStringLiteral("　　　 2005奉仕年度の集計( 2004年9月－ 2005年8月)\r\n\r\n");
        QFETCH(QString, goalLine);
        const QString values = QStringLiteral("　　　時間          %1 : 59\r\n\r\n"
                                              "　　　書籍          0\r\n\r\n"
                                              "　　　プロシュアー  0\r\n\r\n"
                                              "　　　雑誌          0\r\n\r\n"
                                              "　　　再訪問        0\r\n\r\n")
                                   .arg(hours);
        // The service-year text is the heading, the value lines and the goal line, in that order.
        // Without totals it is the heading alone, whatever the goal.
        QCOMPARE(serviceYearTotalsText(2005, goal, t), heading + values + goalLine);
        QCOMPARE(serviceYearTotalsText(2005, goal, std::nullopt), heading);
    }
};

RERAVI_TEST_MAIN(TotalsTextTest)
#include "TotalsTextTest.moc"
