// The figures behind the service-year pace chart: monthly and running hours, the goal's pace, the projection.
#include "StoreFixture.h"

#include "service/Pace.h"
#include "service/Totals.h"

#include <QTest>

using namespace service;

Q_DECLARE_METATYPE(service::Pace)

namespace {
// Returns twelve months that each hold the same minutes.
std::array<qint64, 12> everyMonth(qint64 minutes) {
    std::array<qint64, 12> m{};
    m.fill(minutes);
    return m;
}
} // namespace

class PaceTest : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void whereTheYearStands_data() {
        // paceOf works on service year 2005, September 2004 to August 2005. monthsShown counts the
        // months up to today: 0 before the year and 12 after it. currentMonth is today's month
        // counted from September as 0, or −1 outside the year, and total is the hours of the shown
        // months.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("goal");
        QTest::addColumn<qint64>("minutesAMonth");
        QTest::addColumn<int>("monthsShown");
        QTest::addColumn<int>("currentMonth");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("summary");
        QTest::newRow("an empty year in progress") << QDate(2005, 1, 31) << 840 << qint64(0) << 5 << 4 << 0.0 << "このペースで年間 0 時間（目標 840 時間まで あと 840 時間）";
        // The expected 725 fits 360 hours scaled by 365 days over the 181 days from 1 September to
        // 28 February, 725.97 cut to whole hours. Against 840 that leaves 115; against a goal of
        // 600 the pace is 125 over.
        QTest::newRow("a year in progress, behind") << QDate(2005, 2, 28) << 840 << qint64(60 * 60) << 6 << 5 << 360.0 << "このペースで年間 725 時間（目標 840 時間まで あと 115 時間）";
        QTest::newRow("ahead: a negative remainder") << QDate(2005, 2, 28) << 600 << qint64(60 * 60) << 6 << 5 << 360.0 << "このペースで年間 725 時間（目標 600 時間を 125 時間 上回るペース）";
        // Once the year is over, the summary sets the hours done, 12 × 60 = 720, against the goal,
        // with no projection.
        QTest::newRow("a year past its goal") << QDate(2006, 3, 1) << 700 << qint64(60 * 60) << 12 << -1 << 720.0 << "この奉仕年度は 720 時間（目標 700 時間を 20 時間 上回りました）";
        QTest::newRow("a year past, short of it") << QDate(2006, 3, 1) << 840 << qint64(60 * 60) << 12 << -1 << 720.0 << "この奉仕年度は 720 時間（目標 840 時間に 120 時間 足りませんでした）";
        QTest::newRow("no goal") << QDate(2005, 8, 31) << 0 << qint64(60 * 60) << 12 << 11 << 720.0 << "このペースで年間 720 時間";
        // Before the year begins nothing is shown, and the summary only says so.
        QTest::newRow("not begun") << QDate(2004, 8, 31) << 840 << qint64(60 * 60) << 0 << -1 << 0.0 << "この奉仕年度はまだ始まっていません。";
    }
    // clang-format on
    void whereTheYearStands() {
        QFETCH(QDate, today);
        QFETCH(int, goal);
        QFETCH(qint64, minutesAMonth);
        QFETCH(int, monthsShown);
        QFETCH(int, currentMonth);
        QFETCH(double, total);
        QFETCH(QString, summary);
        const Pace pace = paceOf(2005, everyMonth(minutesAMonth), goal, today);
        QCOMPARE(pace.monthsShown, monthsShown);
        QCOMPARE(pace.currentMonth, currentMonth);
        QCOMPARE(pace.total, total);
        QCOMPARE(paceSummary(pace), summary);
        for (int m = 0; m < 12; ++m) {
            // goalPace climbs in equal twelfths of the goal. cumulative adds the monthly hours
            // only up to monthsShown and is 0 after that, even though every month here holds
            // minutes.
            QCOMPARE(pace.goalPace[m], goal * (m + 1) / 12.0);
            QCOMPARE(pace.cumulative[m], m < monthsShown ? minutesAMonth / 60.0 * (m + 1) : 0.0);
        }
    }

    // The chart counts hours as the service-year totals do, whole hours of the minutes, and a goal is reached
    // only when those hours reach it: the two never contradict each other.
    void theChartAndTheTotalsCountTheSameHours_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<qint64>("minutes"); // the year's minutes, all in September
        QTest::addColumn<int>("goal");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<qint64>("missing"); // what the totals' goal line says is still missing
        // 87350 minutes is 1455 hours 50 minutes, 1455 whole hours, one short of 1456. 87360 and
        // 87410 both give 1456 and reach the goal, and 87420 gives 1457, one over, which the goal
        // line shows as −1.
        QTest::newRow("ten minutes short of the goal")
            << QDate(2006, 1, 1) << qint64(87350) << 1456
            << QStringLiteral("この奉仕年度は 1455 時間（目標 1456 時間に 1 時間 足りませんでした）") << qint64(1);
        QTest::newRow("the goal reached to the minute")
            << QDate(2006, 1, 1) << qint64(87360) << 1456
            << QStringLiteral("この奉仕年度は 1456 時間（目標 1456 時間に達しました）") << qint64(0);
        QTest::newRow("the goal and fifty minutes")
            << QDate(2006, 1, 1) << qint64(87410) << 1456
            << QStringLiteral("この奉仕年度は 1456 時間（目標 1456 時間に達しました）") << qint64(0);
        QTest::newRow("an hour over the goal")
            << QDate(2006, 1, 1) << qint64(87420) << 1456
            << QStringLiteral("この奉仕年度は 1457 時間（目標 1456 時間を 1 時間 上回りました）") << qint64(-1);
        // On the last day of the year the pace is what has been done.
        QTest::newRow("a pace ten minutes short")
            << QDate(2005, 8, 31) << qint64(87350) << 1456
            << QStringLiteral("このペースで年間 1455 時間（目標 1456 時間まで あと 1 時間）") << qint64(1);
        QTest::newRow("a pace that reaches the goal")
            << QDate(2005, 8, 31) << qint64(87360) << 1456
            << QStringLiteral("このペースで年間 1456 時間（目標 1456 時間に届くペース）") << qint64(0);
    }
    void theChartAndTheTotalsCountTheSameHours() {
        QFETCH(QDate, today);
        QFETCH(qint64, minutes);
        QFETCH(int, goal);
        QFETCH(QString, summary);
        QFETCH(qint64, missing);
        std::array<qint64, 12> months{};
        months[0] = minutes;
        // Only September holds minutes, so the chart's summary and goalLine work from the same
        // total.
        QCOMPARE(paceSummary(paceOf(2005, months, goal, today)), summary);
        Totals totals;
        totals.minutes = minutes;
        // goalLine subtracts the whole hours of totals.minutes from the goal and prints the
        // difference, negative once the goal is passed.
        QCOMPARE(goalLine(goal, totals), QStringLiteral("　　　一年間の目標時間まであと ") + QString::number(missing) +
                                             QStringLiteral("　時間\r\n\r\n"));
    }

    // The months come from the service record by their month field, September first.
    void monthlyHoursFromTheRecord() {
        // monthlyMinutes places each row by its month field, with September at index 0 and August
        // at 11. The two January rows add up to 60 at index 4, months without rows stay 0, and the
        // row of 1 September 2005 belongs to the next service year and is left out.
        StoreFixture db; // 15 September 2004: service year 2005
        db.addDay(2004, 9, 16, 90);
        db.addDay(2005, 1, 3, 45);
        db.addDay(2005, 1, 4, 15);
        db.addDay(2005, 8, 31, 600);
        db.addDay(2005, 9, 1, 999); // the next service year
        const std::array<qint64, 12> minutes = monthlyMinutes(db.path, 2005);
        QCOMPARE(minutes[0], qint64(90));
        QCOMPARE(minutes[4], qint64(60));
        QCOMPARE(minutes[11], qint64(600));
        QCOMPARE(minutes[1], qint64(0));
    }
};

RERAVI_TEST_MAIN(PaceTest)
#include "PaceTest.moc"
