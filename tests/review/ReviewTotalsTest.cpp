// The review notebook's totals read from a real database file.
#include "TestSupport.h"
#include "platform/MultiLineText.h"
#include "review/ReviewPage.h"
#include "service/Totals.h"
#include "store/CreateDataBase.h"
#include "store/DirectUse.h"
#include "store/RecordSource.h"
#include "store/SharedState.h"

#include "platform/ListBox.h"
#include <QTest>

namespace {
// Inserts one day into the record table. The date parts go in as text, with the given minutes and
// books and fixed counts of 1, 2 and 3 for the next three columns. The memo is one space, the
// service year comes from store::serviceYearOf, and the day number goes again into the last
// column.
void addDay(const QString& path, int year, int month, int day, int minutes, int books) {
    store::insertRow(path, QStringLiteral("奉仕の記録"),
                     {{"年", QString::number(year)},
                      {"月", QString::number(month)},
                      {"日", QString::number(day)},
                      {"時間", minutes},
                      {"書籍", books},
                      {"ブロシュアー", 1},
                      {"雑誌", 2},
                      {"再訪問", 3},
                      {"メモ", " "},
                      {"奉仕年度", QString::number(store::serviceYearOf(year, month))},
                      {"記号", day}});
}
} // namespace

class ReviewTotalsTest : public QObject {
    Q_OBJECT
private slots:
    void sumsTheRowsOfAMonthAndOfAServiceYear() {
        testsupport::ProgramFolder folder;
        const QString path = folder.databasePath();
        store::CreateDataBase(path, 2004, 8, 31); // today's row: zeros in service year 2004
        // A service year of 100 days at 600 minutes: far more minutes than 16 bits hold.
        for (int i = 0; i < 100; ++i)
            addDay(path, i < 50 ? 2004 : 2005, i < 50 ? 9 + i % 4 : 1 + i % 8, 1 + i % 28, 600, 1);
        addDay(path, 2005, 9, 1, 45, 7); // the next service year

        // With no month, sumServiceRows adds every row of service year 2005. That is the 50 rows
        // from September to December 2004 and the 50 from January to August 2005, so 100 × 600
        // minutes, 100 books and 100 × 3 visits.
        const auto year = service::sumServiceRows(path, 2005, std::nullopt);
        QVERIFY(year);
        QCOMPARE(year->minutes, qint64(60000));
        QCOMPARE(year->books, qint64(100));
        QCOMPARE(year->visits, qint64(300));
        // Month 9 selects the rows with i = 0, 4, …, 48, thirteen in all. Dates repeat every 28
        // steps (i = 0 and i = 28 are both 1 September 2004), and each repeated row is still
        // summed.
        const auto september = service::sumServiceRows(path, 2005, 9);
        QVERIFY(september);
        QCOMPARE(september->minutes, qint64(13 * 600));
        // A service year with no rows yields an empty result, not zero totals.
        QVERIFY(!service::sumServiceRows(path, 2007, std::nullopt));
        // A month with no rows is empty too: service year 2006 holds only the row of 1 September
        // 2005.
        QVERIFY(!service::sumServiceRows(path, 2006, 10));
        QCOMPARE(service::sumServiceRows(path, 2006, 9)->books, qint64(7));
    }

    // A freshly built SharedState is enough for both totals methods to leave Text4 alone: the text
    // set beforehand survives both calls.
    void nothingIsWrittenBeforeTheSelectedDateIsSet() {
        store::SharedState state;
        review::ReviewPage page(state);
        page.Text4->setText(QStringLiteral("before"));
        page.ShowMonthTotals();
        page.ShowServiceYearTotals();
        QCOMPARE(page.Text4->text(), QStringLiteral("before"));
    }

    // List1 holds the 36 years 2000 to 2035, and List2 holds the twelve months in service-year
    // order from September, each item led by a space. monthRow gives a month's row in List2, so 9
    // → 0, 12 → 3 and 8 → 11.
    void listItems() {
        store::SharedState state;
        review::ReviewPage page(state);
        QCOMPARE(page.List1->count(), 36);
        QCOMPARE(page.List1->item(0)->text(), QStringLiteral(" 2000"));
        QCOMPARE(page.List1->item(35)->text(), QStringLiteral(" 2035"));
        QCOMPARE(page.List2->item(0)->text(), QStringLiteral(" 9月"));
        QCOMPARE(page.List2->item(3)->text(), QStringLiteral(" 12月"));
        QCOMPARE(page.List2->item(11)->text(), QStringLiteral(" 8月"));
        QCOMPARE(page.List3->item(1)->text(), QStringLiteral("　月ごとの集計"));
        QCOMPARE(review::monthRow(9), 0);
        QCOMPARE(review::monthRow(8), 11);
    }
};

RERAVI_TEST_MAIN(ReviewTotalsTest)
#include "ReviewTotalsTest.moc"
