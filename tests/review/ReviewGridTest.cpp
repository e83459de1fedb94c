// The review notebook's correction grids, driven through the main window: the menu shows each table, a
// double-click lays editors over a row, what is typed reaches the file when the row is left, rows are deleted
// and regions added, and neither a rejected value nor a locked file loses more than it must.
#include "MainWindowFixture.h"
#include "Probe.h"
#include "platform/GridView.h"
#include "platform/ListBox.h"
#include "platform/MultiLineText.h"
#include "review/ReviewPage.h"
#include "store/Database.h"
#include "store/RecordSource.h"

#include <QPushButton>
#include <QScrollBar>

using platform::px;

namespace {

// The text the page must show, compared character for character including the CRLF, when a row it
// is leaving cannot be stored because a value does not fit its column.
const QString Rejected = QStringLiteral("データが不正な値です・・・\r\n"
                                        "数値型のところに文字を入れたりしてないか確認してください・・・");

// The main window on a database made on 15 September 2004, opened on the review notebook.
struct Review {
    // The fixture's window and test folder; tests read what was shown from s.folder.messages and
    // queue replies in s.folder.answers before the click that asks.
    Started s;
    review::ReviewPage* page = nullptr;
    platform::GridView* grid = nullptr;

    // The creation date doubles as the day the window treats as today, so a loaded database holds
    // a row for the 15th.
    Review() { store::CreateDataBase(s.folder.databasePath(), 2004, 9, 15); }
    QString path() const { return s.folder.databasePath(); }
    // page and grid stay null until this runs; a test that must act between loading and switching
    // notebooks sets them by hand. A failed comparison here returns only from open, so the caller
    // goes on.
    void open() {
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.Image1_Click(2);
        page = s.form.reviewPage();
        grid = page->Picture12;
    }
    // Item 1 brings back the reports; items 2 to 6 each show the grid of one table.
    void choose(int item) { page->List3->choose(item); }
    // A point of the grid picture, in twips, where it now stands on the screen.
    QPoint at(int x, int y) const {
        return QPoint(px(x) - px(grid->hScroll()->value()), px(y) - px(grid->vScroll()->value()));
    }
    // Below a 300-twip header each row is 300 high, so row r's middle is 300 * (r + 1) + 150: row
    // 0 at 450, row 3 at 1350. The default x of 300 falls in each grid's first column.
    void doubleClickRow(int row, int x = 300) {
        QTest::mouseDClick(grid->picture(), Qt::LeftButton, {}, at(x, 300 * (row + 1) + 150));
    }
    // AbsolutePosition on this source counts from zero, so a value of 3 means the fourth data row
    // is current.
    store::RecordSource* data2() { return s.form.state().Data2; }

    // Rows are written straight into the file, so they must be added before open() for the grid to
    // read them.
    void addVisit(const QString& name, const QString& note) {
        store::insertRow(path(), store::VisitTable,
                         {{QStringLiteral("年月日"), QStringLiteral("2004/09/10")},
                          {QStringLiteral("時間"), QStringLiteral("10:00")},
                          {QStringLiteral("氏名"), name},
                          {QStringLiteral("記録"), note},
                          {QStringLiteral("奉仕年度"), 2005}});
    }
    void addRegion(const QString& number) {
        store::insertRow(path(), store::TerritoryTable,
                         {{QStringLiteral("番号1"), number},
                          {QStringLiteral("番号2"), QStringLiteral("1")},
                          {QStringLiteral("ファイル"), QStringLiteral(" ")},
                          {QStringLiteral("X1"), 10},
                          {QStringLiteral("Y1"), 20},
                          {QStringLiteral("X2"), 30},
                          {QStringLiteral("Y2"), 40}});
    }
    // Only the first column of each result row is kept, as text in the order the query returns; a
    // COUNT(*) query gives a one-element list.
    QStringList column(const QString& sql) {
        QStringList values;
        for (const QVariantList& row : store::selectRows(path(), sql))
            values << row.value(0).toString();
        return values;
    }
    // An empty list counts as shown.
    bool editorsShown(const std::vector<QWidget*>& editors) {
        return std::all_of(editors.begin(), editors.end(), [](QWidget* e) { return e->isVisible(); });
    }
};

// The editor arrays are indexed from 1, as their control names are, so element 0 is left out:
// Text20 yields four editors.
template <size_t N> std::vector<QWidget*> editorsOf(const std::array<platform::TextBox*, N>& array) {
    return std::vector<QWidget*>(array.begin() + 1, array.end());
}

} // namespace

class ReviewGridTest : public QObject {
    Q_OBJECT
private slots:
    // A short busy timeout for each test, so a write against a held lock gives up quickly; cleanup
    // puts the longer one back.
    void init() { store::Database::setBusyTimeout(200); }
    void cleanup() { store::Database::setBusyTimeout(5000); }

    // Each name must match exactly one child widget, so neither a missing control nor a duplicated
    // one passes; the editors are named from 1, Text19(1) to Text19(9) and so on.
    void everyControlCarriesItsName() {
        Form1 form;
        QStringList names{"Picture12", "Picture13", "HScroll3", "VScroll4", "Command4", "Command8"};
        const std::pair<const char*, int> editors[] = {{"Text19", 9}, {"Text20", 4}, {"Text21", 5}, {"Text22", 7}};
        for (const auto& [name, count] : editors)
            for (int j = 1; j <= count; ++j)
                names << QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(j);
        form.reviewPage(); // built when first asked for
        for (const QString& name : names)
            QVERIFY2(form.findChildren<QWidget*>(name).size() == 1, qPrintable(name));
    }

    // rows follows from the data the test adds: the month has the 3rd, today's 15th and the 28th,
    // three rows; the service year adds 5 January 2005, four; the September 2005 day belongs to
    // the next year and is left out.
    void everyMenuItemShowsItsGrid_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("firstColumn");
        QTest::addColumn<QString>("lastColumn");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        // clang-format off
        QTest::newRow("month") << 2 << "年" << "メモ" << 10600 << 3;
        QTest::newRow("service year") << 3 << "年" << "メモ" << 10600 << 4;
        QTest::newRow("return visits") << 4 << "年月日" << "記録" << 12800 << 2;
        QTest::newRow("persons") << 5 << "氏名" << "情報" << 16000 << 1;
        QTest::newRow("regions") << 6 << "番号1" << "Y2" << 12700 << 1;
        // clang-format on
    }
    // Every grid is the header plus 300 twips a row, so three rows give a height of 1200; only the
    // regions grid offers the add button.
    void everyMenuItemShowsItsGrid() {
        QFETCH(int, item);
        Review r;
        r.s.addDay(2004, 9, 3, 60);
        r.s.addDay(2004, 9, 28, 90);
        r.s.addDay(2005, 1, 5, 30);
        r.s.addDay(2005, 9, 5, 30); // the next service year
        r.addVisit(QStringLiteral("山田"), QStringLiteral("a"));
        r.addVisit(QStringLiteral("佐藤"), QStringLiteral("b"));
        store::insertRow(r.path(), store::PersonTable, {{QStringLiteral("氏名"), QStringLiteral("山田")}});
        r.addRegion(QStringLiteral("1"));
        r.open();
        r.choose(item);
        QVERIFY(r.grid->isVisible());
        QVERIFY(!r.page->Text4->isVisible());
        QVERIFY(r.page->Command4->isVisible());
        QCOMPARE(r.page->Command8->isVisible(), item == 6);
        QFETCH(int, width);
        QCOMPARE(r.grid->gridWidth(), width);
        QFETCH(int, rows);
        QCOMPARE(r.grid->rowCount(), rows);
        QCOMPARE(r.grid->gridHeight(), rows * 300 + 300);
        QTEST(r.grid->columns().front().name, "firstColumn");
        QTEST(r.grid->columns().back().name, "lastColumn");
        QVERIFY(r.s.folder.messages.isEmpty());

        // The reports take the place back.
        r.choose(1);
        QVERIFY(!r.grid->isVisible());
        QVERIFY(r.page->Text4->isVisible());
        QVERIFY(!r.page->Command4->isVisible());
        QVERIFY(!r.page->Command8->isVisible());
    }

    // Days are added out of order and one falls in October, so the grid must sort by day and keep
    // to the current month; load() is called here rather than open() so text can be typed between
    // loading and switching notebooks.
    void theMonthGridShowsItsDaysInOrderAndWhatWasTypedForTheDay() {
        Review r;
        r.s.addDay(2004, 9, 28, 90);
        r.s.addDay(2004, 9, 3, 60);
        r.s.addDay(2004, 10, 3, 60);
        QCOMPARE(r.s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(r.s.box(2), QStringLiteral("7")); // typed for today, the 15th, not yet saved
        r.s.form.Image1_Click(2);
        r.page = r.s.form.reviewPage();
        r.grid = r.page->Picture12;
        r.choose(2);
        QCOMPARE(r.grid->rowCount(), 3);
        // Column 2 holds the day, column 3 the time and column 4 the value typed in box(2), which
        // reaches the grid before it is saved.
        QCOMPARE(r.grid->cellText(0, 2), QStringLiteral("3"));
        QCOMPARE(r.grid->cellText(1, 2), QStringLiteral("15"));
        QCOMPARE(r.grid->cellText(1, 4), QStringLiteral("7"));
        QCOMPARE(r.grid->cellText(2, 2), QStringLiteral("28"));
        QCOMPARE(r.grid->cellText(2, 3), QStringLiteral("90"));
    }

    // Data row 3 lies between 1200 and 1499: its editors go to top 1200 and the fourth row becomes current.
    void aDoubleClickLaysTheEditorsOverThePressedRow() {
        Review r;
        for (int i = 1; i <= 5; ++i)
            r.addVisit(QStringLiteral("人%1").arg(i), QStringLiteral("記録%1").arg(i));
        r.open();
        r.choose(4);
        // x = 2000 falls in the second column, which runs from 1500 to 2300, and y = 1350 in data
        // row 3.
        QTest::mouseDClick(r.grid->picture(), Qt::LeftButton, {}, r.at(2000, 1350));
        const std::vector<QWidget*> editors = editorsOf(r.page->Text20);
        QVERIFY(r.editorsShown(editors));
        // Each editor is one twip wider than its column, so the first spans 0 to 1501 while the
        // next starts at 1500.
        const int lefts[4] = {0, 1500, 2300, 4800};
        const int widths[4] = {1500, 800, 2500, 8000};
        for (int j = 0; j < 4; ++j)
            QCOMPARE(r.grid->editorRect(editors[j]), QRect(lefts[j], 1200, widths[j] + 1, 300));
        // Position 3 counts from zero, so the editors hold the fourth person added, numbered 4.
        QCOMPARE(r.data2()->AbsolutePosition(), 3);
        QCOMPARE(r.page->Text20[3]->text(), QStringLiteral("人4"));
        QCOMPARE(r.page->Text20[4]->text(), QStringLiteral("記録4"));
        QVERIFY(r.page->Text20[2]->hasFocus()); // the cell double-clicked: 時間, from 1500 to 2300

        // The header line places none, and leaves no row for the delete button.
        QTest::mouseDClick(r.grid->picture(), Qt::LeftButton, {}, r.at(2000, 150));
        // With no row current the delete button removes nothing and the grid keeps all five rows.
        QVERIFY(std::none_of(editors.begin(), editors.end(), [](QWidget* e) { return e->isVisible(); }));
        r.page->Command4->click();
        QCOMPARE(r.column(QStringLiteral("SELECT COUNT(*) FROM 再訪問の記録")), QStringList{"5"});
        QCOMPARE(r.grid->rowCount(), 5);
    }

    // A text of several lines shows its first line in the grid and the whole of it in its editor, and going
    // through the row leaves it exactly as it was; what was typed is saved when the row is left.
    void editsReachTheFileWhenTheRowIsLeft() {
        Review r;
        const QString info = QStringLiteral("一行目\r\n二行目");
        store::insertRow(r.path(), store::PersonTable,
                         {{QStringLiteral("氏名"), QStringLiteral("山田")}, {QStringLiteral("情報"), info}});
        store::insertRow(r.path(), store::PersonTable, {{QStringLiteral("氏名"), QStringLiteral("佐藤")}});
        r.open();
        r.choose(5);
        // Only the first line of a multi-line value is drawn, and a null value is drawn as a
        // single blank.
        QCOMPARE(r.grid->cellText(0, 4), QStringLiteral("一行目"));
        QCOMPARE(r.grid->cellText(1, 4), QStringLiteral(" ")); // null
        r.doubleClickRow(0);
        QCOMPARE(r.page->Text21[5]->text(), info);
        testsupport::typeOver(r.page->Text21[2], QStringLiteral("It's 2-3 \"東\""));
        // Entering the second row is what leaves the first and writes it; the second row's null
        // information is still null, and the first row's multi-line text comes back unchanged.
        r.doubleClickRow(1);
        const auto rows =
            store::selectRows(r.path(), QStringLiteral("SELECT 住所, 情報 FROM 再訪問の記録2 ORDER BY ID"));
        QCOMPARE(rows[0][0].toString(), QStringLiteral("It's 2-3 \"東\""));
        QCOMPARE(rows[0][1].toString(), info);
        QVERIFY(!rows[1][1].isValid());
        // The grid is redrawn with the saved address, quotes and apostrophe kept exactly as typed.
        QCOMPARE(r.grid->cellText(0, 1), QStringLiteral("It's 2-3 \"東\""));
        QVERIFY(r.s.folder.messages.isEmpty());
    }

    void aRejectedNumberIsToldDroppedAndRedrawn_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "abc";
        // 40000 lies above 32767, the largest signed 16-bit value.
        QTest::newRow("more than 16 bits hold") << "40000";
    }
    // Both edits are made in the same row, so rejecting one must leave the other unsaved as well.
    void aRejectedNumberIsToldDroppedAndRedrawn() {
        QFETCH(QString, typed);
        Review r;
        r.s.addDay(2004, 9, 3, 60, QStringLiteral("memo"));
        r.open();
        r.choose(2);
        r.doubleClickRow(0);
        testsupport::typeOver(r.page->Text19[5], typed);                      // 書籍
        testsupport::typeOver(r.page->Text19[9], QStringLiteral("new memo")); // メモ, in the same row
        r.doubleClickRow(1);
        QCOMPARE(r.s.folder.messages.size(), 1);
        QCOMPARE(r.s.folder.messages[0].text, Rejected);
        QCOMPARE(r.s.folder.messages[0].title, QStringLiteral("ご確認"));
        QCOMPARE(r.s.folder.messages[0].buttons, platform::MsgButtons::Ok);
        // Never half-stored: the row keeps what it held, and the grid shows it.
        const auto row =
            store::selectRows(r.path(), QStringLiteral("SELECT 書籍, メモ, 時間 FROM 奉仕の記録 WHERE 日 = '3'"));
        QCOMPARE(row[0][0].toInt(), 0);
        QCOMPARE(row[0][1].toString(), QStringLiteral("memo"));
        QCOMPARE(row[0][2].toInt(), 60);
        QCOMPARE(r.grid->cellText(0, 4), QStringLiteral("0"));
        QCOMPARE(r.grid->cellText(0, 8), QStringLiteral("memo"));
        // The row double-clicked is ready for editing all the same.
        QVERIFY(r.page->Text19[5]->isVisible());
        // The second month row is the 15th, since the 3rd comes first.
        QCOMPARE(r.data2()->AbsolutePosition(), 1);
        QCOMPARE(r.page->Text19[3]->text(), QStringLiteral("15"));
    }

    // left lists the region numbers expected to remain, in ID order.
    void deletingARow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<platform::MsgAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("the last row") << 2 << platform::MsgAnswer::Yes << QStringList{"A", "B"};
        QTest::newRow("a middle row") << 1 << platform::MsgAnswer::Yes << QStringList{"A", "C"};
        QTest::newRow("answered No") << 1 << platform::MsgAnswer::No << QStringList{"A", "B", "C"};
    }
    // The reply is queued before the click because the button asks its question when clicked; with
    // No every row stays in both the file and the grid.
    void deletingARow() {
        QFETCH(int, row);
        QFETCH(platform::MsgAnswer, answer);
        Review r;
        for (const char* number : {"A", "B", "C"})
            r.addRegion(QString::fromLatin1(number));
        r.open();
        r.choose(6);
        r.doubleClickRow(row);
        testsupport::typeOver(r.page->Text22[2], QStringLiteral("typed"));
        r.s.folder.answers << answer;
        r.page->Command4->click();
        QCOMPARE(r.s.folder.messages.size(), 1);
        QCOMPARE(r.s.folder.messages[0].text, QStringLiteral("この行を削除します・・・"));
        QCOMPARE(r.s.folder.messages[0].buttons, platform::MsgButtons::YesNo);
        QFETCH(QStringList, left);
        QCOMPARE(r.column(QStringLiteral("SELECT 番号1 FROM 区域 ORDER BY ID")), left);
        QCOMPARE(r.grid->rowCount(), int(left.size()));
        for (int i = 0; i < left.size(); ++i)
            QCOMPARE(r.grid->cellText(i, 0), left[i]);
        if (answer == platform::MsgAnswer::Yes) {
            // After the drawing no row is current: the button only draws again.
            r.page->Command4->click();
            QCOMPARE(r.column(QStringLiteral("SELECT COUNT(*) FROM 区域")), QStringList{QString::number(left.size())});
        }
    }

    // The visits grid comes first so the horizontal bar has a range; the empty regions grid must
    // set both ranges back to 0 rather than keep it.
    void regionRowsAreAddedAndOtherGridsHideTheirEditors() {
        Review r;
        r.addVisit(QStringLiteral("山田"), QStringLiteral("a"));
        r.open();
        r.choose(4);
        QVERIFY(r.grid->hScroll()->maximum() > 0);
        r.choose(6);
        QCOMPARE(r.s.folder.messages.size(), 1);
        QCOMPARE(r.s.folder.messages[0].text, QStringLiteral("データがありません・・・"));
        // An empty picture: nothing drawn, nothing to scroll.
        QCOMPARE(r.grid->rowCount(), 0);
        QVERIFY(!r.grid->picture()->isVisible());
        QCOMPARE(r.grid->hScroll()->maximum(), 0);
        QCOMPARE(r.grid->vScroll()->maximum(), 0);
        QVERIFY(r.page->Command8->isVisible());
        // The added row has blanks in its number and file and nulls in its coordinates, and is
        // drawn at once as the only row.
        r.page->Command8->click();
        const auto rows =
            store::selectRows(r.path(), QStringLiteral("SELECT 番号1, 番号2, ファイル, X1, Y2 FROM 区域"));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0][0].toString(), QStringLiteral(" "));
        QCOMPARE(rows[0][2].toString(), QStringLiteral(" "));
        QVERIFY(!rows[0][3].isValid());
        QCOMPARE(r.grid->rowCount(), 1);
        r.doubleClickRow(0);
        QVERIFY(r.editorsShown(editorsOf(r.page->Text22)));
        // The blank of the number pressed is selected, so the number typed replaces it.
        QVERIFY(r.page->Text22[1]->hasFocus());
        QCOMPARE(r.page->Text22[1]->selectedText(), QStringLiteral(" "));
        // Text22[4] edits X1, the fourth column.
        QTest::keyClicks(r.page->Text22[1], "7");
        testsupport::typeOver(r.page->Text22[4], QStringLiteral("120"));

        // Switching grids hides the region editors and the add button, and writes the row being
        // edited, so both the number and X1 are found in the file afterwards.
        r.choose(4);
        for (QWidget* e : editorsOf(r.page->Text22))
            QVERIFY(!e->isVisible());
        QVERIFY(!r.page->Command8->isVisible());
        QCOMPARE(r.column(QStringLiteral("SELECT X1 FROM 区域")), QStringList{"120"});
        QCOMPARE(r.column(QStringLiteral("SELECT 番号1 FROM 区域")), QStringList{"7"});
    }

    // The records opened afresh under a grid (as after the properties dialog) point Data2 at the service
    // record: the grid shows nothing of it, and neither editing nor deleting reaches those rows.
    void aGridWhoseSourceWasReopenedTouchesNoOtherTable() {
        Review r;
        r.addVisit(QStringLiteral("山田"), QStringLiteral("a"));
        r.addVisit(QStringLiteral("佐藤"), QStringLiteral("b"));
        r.open();
        r.choose(4);
        // After reopening, the grid draws empty cells and a double-click shows no editor.
        store::openRecordSources(r.s.form.state(), r.path());
        QCOMPARE(r.grid->cellText(0, 0), QString());
        r.doubleClickRow(0);
        QVERIFY(!r.page->Text20[1]->isVisible());
        // Neither the service record nor the visits lose a row to this click.
        r.page->Command4->click();
        QCOMPARE(r.column(QStringLiteral("SELECT COUNT(*) FROM 奉仕の記録")), QStringList{"1"});
        QCOMPARE(r.column(QStringLiteral("SELECT COUNT(*) FROM 再訪問の記録")), QStringList{"2"});
        // Choosing the grid again reads the visits afresh; column 2 holds the name.
        r.choose(4);
        QCOMPARE(r.grid->cellText(1, 2), QStringLiteral("佐藤"));
    }

    // `sqlite3 VovUdid.mdb 'begin exclusive;'` held open: leaving the row says so and keeps the editors with
    // what was typed; with the lock gone the same double-click saves it.
    void aLockedFileKeepsWhatWasTypedInTheGrid() {
        Review r;
        r.addVisit(QStringLiteral("山田"), QStringLiteral("a"));
        r.addVisit(QStringLiteral("佐藤"), QStringLiteral("b"));
        r.open();
        r.choose(4);
        r.doubleClickRow(0);
        testsupport::typeOver(r.page->Text20[4], QStringLiteral("it's typed"));
        {
            // The lock is held only inside this block; leaving the block releases it.
            HeldLock lock(r.path());
            r.doubleClickRow(1);
            QCOMPARE(r.s.folder.messages.size(), 1);
            QVERIFY(r.s.folder.messages[0].text.contains(QStringLiteral("他のプログラムが使用中")));
            QVERIFY(r.page->Text20[4]->isVisible());
            QCOMPARE(r.page->Text20[4]->text(), QStringLiteral("it's typed"));
            // The editors stay over row 0, at top 300, and the current row does not move to the
            // row double-clicked.
            QCOMPARE(r.grid->editorRect(r.page->Text20[4]).top(), 300);
        }
        // No second message is shown: this time the row is saved, and only its note changes.
        r.doubleClickRow(1);
        QCOMPARE(r.s.folder.messages.size(), 1);
        QCOMPARE(r.column(QStringLiteral("SELECT 記録 FROM 再訪問の記録 ORDER BY ID")),
                 (QStringList{"it's typed", "b"}));
    }

    // Rows far below 32,767 twips can be double-clicked, edited and deleted.
    void aRowNearTheEndOfALargeTableIsEditedAndDeleted() {
        Review r;
        {
            // The probe sits in its own block so its connection is gone before the window opens
            // the file.
            Probe probe(r.path());
            probe.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                                      "INSERT INTO 再訪問の記録 (年月日, 時間, 氏名, 記録, 奉仕年度) "
                                      "SELECT '2004/09/10', '10:00', '人' || i, '記録' || i, 2005 FROM n"));
        }
        r.open();
        r.choose(4);
        QCOMPARE(r.grid->rowCount(), 40000);
        // With the view scrolled to the bottom, at() takes the scroll offset away from row 39998's
        // y of 300 * 39999 + 150 twips.
        r.grid->vScroll()->setValue(r.grid->vScroll()->maximum());
        r.doubleClickRow(39998);
        // Names are numbered from 1, so zero-based row 39998 holds the person numbered 39999.
        QCOMPARE(r.data2()->AbsolutePosition(), 39998);
        QCOMPARE(r.page->Text20[3]->text(), QStringLiteral("人39999"));
        testsupport::typeOver(r.page->Text20[4], QStringLiteral("直した"));
        // Leaving for row 39990 saves the edit and makes that row current, and the delete button
        // then removes the person numbered 39991.
        r.doubleClickRow(39990);
        QCOMPARE(r.column(QStringLiteral("SELECT 記録 FROM 再訪問の記録 WHERE 氏名 = '人39999'")),
                 QStringList{"直した"});
        QCOMPARE(r.grid->cellText(39998, 3), QStringLiteral("直した"));
        r.page->Command4->click();
        QCOMPARE(r.column(QStringLiteral("SELECT COUNT(*) FROM 再訪問の記録 WHERE 氏名 = '人39991'")),
                 QStringList{"0"});
        QCOMPARE(r.column(QStringLiteral("SELECT COUNT(*) FROM 再訪問の記録")), QStringList{"39999"});
        QCOMPARE(r.grid->rowCount(), 39999);
        // Every later row moves up one, so row 39990 now shows the person numbered 39992.
        QCOMPARE(r.grid->cellText(39990, 2), QStringLiteral("人39992"));
        QVERIFY(r.s.folder.messages.size() == 1); // the question only
    }
};

RERAVI_TEST_MAIN(ReviewGridTest)
#include "ReviewGridTest.moc"
