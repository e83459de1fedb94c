// The main window driven as a user drives it: start-up, days clicked and typed, notebooks switched, shut-down.
#include "shell/Form1.h"
#include "MainWindowFixture.h"
#include "Probe.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/ImageBox.h"
#include "platform/MultiLineText.h"
#include "platform/PictureBox.h"
#include "platform/SingleInstance.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "prefs/Settings.h"
#include "review/PaceChart.h"
#include "review/ReviewPage.h"
#include "service/CalendarRules.h"
#include "service/ServiceRecordPage.h"
#include "store/CreateDataBase.h"
#include "store/DirectUse.h"
#include "store/RecordSource.h"
#include "store/SharedState.h"
#include "visits/ReturnVisitPage.h"

#include "platform/ListBox.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using shell::Form1;
using testsupport::ProgramFolder;

class Form1Test : public QObject {
    Q_OBJECT
private slots:
    // The clock's day, 15 September 2004, opens with every count "0" and the memo " ". That day
    // has one row, which the close deletes because it stayed empty.
    void firstStartOpensOnTodayAndAnEmptyDayLeavesNoRow() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QVERIFY(QFile::exists(s.folder.databasePath()));
        QCOMPARE(s.form.windowTitle(), QStringLiteral("Derid Ivuz 2004 - Japanese Edition"));
        QCOMPARE(s.label("Label2"), QStringLiteral("2004年9月15日（水）の奉仕記録"));
        QCOMPARE(s.label("Label6"), QStringLiteral("2004年9月"));
        QCOMPARE(s.label("Label7"), QStringLiteral("2004年8月"));
        QCOMPARE(s.label("Label8"), QStringLiteral("2004年10月"));
        QCOMPARE(s.label("Label1"), QStringLiteral("　　　奉仕の記録"));
        QCOMPARE(s.label("Label14"), QStringLiteral("2005"));
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(s.box(i)->text(), QStringLiteral("0"));
        QCOMPARE(s.box(6)->text(), QStringLiteral(" "));
        QVERIFY(s.page()->Shpday->isVisible());
        QCOMPARE(s.rows().size(), size_t(1));
        QVERIFY(s.form.close());
        QCOMPARE(s.rows().size(), size_t(0));
    }

    // Closing while another notebook is shown keeps the empty day row, unlike closing on the
    // service record.
    void closingOnAnotherNotebookKeepsTheDayRow() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.Image1_Click(1);
        QVERIFY(s.form.close());
        QCOMPARE(s.rows().size(), size_t(1));
    }

    // Two kinds of damage: a real database missing one table, and a file of 4096 'x' bytes.
    void damagedDataIsReportedAndTheFileLeftAsItWas_data() {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("a table missing") << QByteArray("drop");
        QTest::newRow("not a database at all") << QByteArray("garbage");
    }
    void damagedDataIsReportedAndTheFileLeftAsItWas() {
        QFETCH(QByteArray, damage);
        Started s;
        const QString path = s.folder.databasePath();
        if (damage == "drop") {
            store::CreateDataBase(path, 2004, 9, 15);
            // A creation that stopped part-way: the file lacks the return-visit log.
            {
                // A separate named connection drops the table, so the program's own connections
                // are not involved.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE 再訪問の記録")));
                db.close();
            }
            // removeDatabase comes after the block has destroyed its QSqlDatabase. Otherwise Qt
            // reports the connection as still in use.
            QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        // The bytes are read before the load, so the comparison proves the load wrote nothing into
        // the damaged file.
        const QByteArray before = testsupport::readFile(path);
        QCOMPARE(s.form.Form_Load(), Form1::LoadResult::DamagedData);
        QCOMPARE(s.folder.messages.size(), 1);
        QCOMPARE(s.folder.messages[0].text,
                 QStringLiteral("データが壊れているようです。VovUdidを修正するか、削除してください。\r\n"
                                "(削除するとデータはすべて失われます・・・)"));
        QCOMPARE(s.folder.messages[0].title, QString());
        QCOMPARE(testsupport::readFile(path), before);
    }

    void aSecondCopyIsRefusedAndTheFirstComesToTheFront() {
        Started first;
        QCOMPARE(first.load(), Form1::LoadResult::Loaded);
        // The first window's single-instance guard is the object whose activationRequested signal
        // the refused second copy must trigger.
        auto* guard = first.form.findChild<platform::SingleInstance*>();
        QVERIFY(guard);
        QSignalSpy activations(guard, &platform::SingleInstance::activationRequested);
        Form1 second;
        QCOMPARE(second.Form_Load(), Form1::LoadResult::SecondInstance);
        QCOMPARE(first.folder.messages.size(), 1);
        QCOMPARE(first.folder.messages[0].text, QStringLiteral("reraviはすでに開かれているようです・・・"));
        QCOMPARE(first.folder.messages[0].title, QStringLiteral("ご確認"));
        // QTRY_COMPARE waits, since the activation may only arrive through the event loop.
        QTRY_COMPARE(activations.size(), 1);
        // The second copy touched nothing: today's row is the first copy's.
        QCOMPARE(first.rows().size(), size_t(1));
    }

    // Clicking the 20th leaves the 15th empty, so its row is removed and the 20th gets one. The
    // hours box then takes the focus.
    void clickingDaysLoadsTheirRowsAndDropsEmptyOnes() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.clickDay(20);
        QCOMPARE(s.label("Label2"), QStringLiteral("2004年9月20日（月）の奉仕記録"));
        QCOMPARE(s.form.state().selectedDay, 20);
        QCOMPARE(s.dayRow(2004, 9, 15).size(), size_t(0));
        QCOMPARE(s.dayRow(2004, 9, 20).size(), size_t(1));
        QVERIFY(s.box(0)->hasFocus());

        testsupport::typeOver(s.box(0), QStringLiteral("3"));
        testsupport::typeOver(s.box(1), QStringLiteral("20"));
        testsupport::typeOver(s.box(4), QStringLiteral("12"));
        s.clickDay(21);
        auto kept = s.dayRow(2004, 9, 20);
        QCOMPARE(kept.size(), size_t(1));
        // 3 hours and 20 minutes are stored in column 3 as 3 × 60 + 20 = 200 minutes. Column 6
        // holds box 4's 12, column 9 the service year and column 10 the day number.
        QCOMPARE(kept[0][3].toInt(), 200);
        QCOMPARE(kept[0][6].toInt(), 12);
        QCOMPARE(kept[0][9].toString(), QStringLiteral("2005"));
        QCOMPARE(kept[0][10].toInt(), 20);

        // A click on the header or an empty cell keeps the day shown.
        QTest::mouseClick(s.page()->Picture1, Qt::LeftButton, {}, QPoint(5, 5));
        // The header click leaves the selected day at 21 and makes no row.
        QCOMPARE(s.form.state().selectedDay, 21);

        // Going back shows what was typed; the previous month's pane moves the calendar back.
        s.clickDay(20);
        // Going back to the 20th reads its stored 200 minutes back as "3" hours and "20" minutes.
        QCOMPARE(s.box(0)->text(), QStringLiteral("3"));
        QCOMPARE(s.box(1)->text(), QStringLiteral("20"));
        // The second argument picks the pane: -1 is the previous month. September 2004 shows
        // service year 2005 and August 2004 shows 2004, so the year turns in September.
        s.clickDay(10, -1);
        QCOMPARE(s.label("Label6"), QStringLiteral("2004年8月"));
        QCOMPARE(s.label("Label2"), QStringLiteral("2004年8月10日（火）の奉仕記録"));
        QCOMPARE(s.label("Label14"), QStringLiteral("2004"));
        // +1 from August's pane reaches September. August 10 was left empty and so lost its row.
        s.clickDay(1, +1);
        QCOMPARE(s.label("Label2"), QStringLiteral("2004年9月1日（水）の奉仕記録"));
        QCOMPARE(s.dayRow(2004, 8, 10).size(), size_t(0));
    }

    // The row for the 16th exists before the load, so the start reads it. Its 135 minutes show as
    // 135 / 60 = 2 hours and a remainder of 15 minutes.
    void storedMinutesShowAsHoursAndMinutes() {
        Started s;
        store::CreateDataBase(s.folder.databasePath(), 2004, 9, 15);
        store::insertRow(s.folder.databasePath(), QStringLiteral("奉仕の記録"),
                         {{"年", "2004"},
                          {"月", "9"},
                          {"日", "16"},
                          {"時間", 135},
                          {"書籍", 1},
                          {"ブロシュアー", 0},
                          {"雑誌", 0},
                          {"再訪問", 0},
                          {"メモ", " "},
                          {"奉仕年度", "2005"},
                          {"記号", 16}});
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.clickDay(16);
        QCOMPARE(s.box(0)->text(), QStringLiteral("2"));
        QCOMPARE(s.box(1)->text(), QStringLiteral("15"));
        QCOMPARE(s.box(2)->text(), QStringLiteral("1"));
    }

    // clang-format off
    void typedValuesAreCheckedAtOnce_data() {
        // Rows give the box index, the keys typed and the text shown afterwards. Too many hours,
        // too many minutes, a third digit or letters reset the box to "0".
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("24 hours") << 0 << "24" << "24";
        QTest::newRow("25 hours") << 0 << "25" << "0";
        QTest::newRow("60 minutes") << 1 << "60" << "60";
        QTest::newRow("61 minutes") << 1 << "61" << "0";
        QTest::newRow("a third digit") << 2 << "123" << "0";
        QTest::newRow("letters") << 5 << "ab" << "0";
        QTest::newRow("the 0 is replaced by the first key") << 3 << "7" << "7";
    }
    // clang-format on
    void typedValuesAreCheckedAtOnce() {
        QFETCH(int, index);
        QFETCH(QString, keys);
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.box(index)->setFocus();
        // Focusing selects the "0", which is why "7" becomes "7" and not "07".
        QCOMPARE(s.box(index)->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(s.box(index), keys);
        QFETCH(QString, shown);
        QCOMPARE(s.box(index)->text(), shown);
    }

    // Typing over with an empty text leaves " ", the blank that stands for no memo.
    void anEmptiedMemoHoldsOneSpace() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(6), QStringLiteral("abc"));
        testsupport::typeOver(s.box(6), QString());
        QCOMPARE(s.box(6)->text(), QStringLiteral(" "));
    }

    void inputPalette() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        // Command1[k] types the digit k for 0 to 9, as "3" then "2" gives "32". Index 10 is Del
        // and index 11 moves down.
        auto key = [&](int k) { s.page()->Command1[k]->click(); };
        s.box(2)->setFocus();
        key(3);
        key(2);
        QCOMPARE(s.box(2)->text(), QStringLiteral("32"));
        key(1); // a third digit
        QCOMPARE(s.box(2)->text(), QStringLiteral("0"));
        key(5);
        key(10); // Del
        // After Del the box holds a selected "0", so the next digit 0 replaces it and still shows
        // "0".
        QCOMPARE(s.box(2)->text(), QStringLiteral("0"));
        QCOMPARE(s.box(2)->selectedText(), QStringLiteral("0"));
        key(0);
        QCOMPARE(s.box(2)->text(), QStringLiteral("0"));

        s.box(4)->setFocus();
        key(11); // ↓
        QVERIFY(s.box(5)->hasFocus());

        s.box(6)->setFocus();
        // With the memo focused, only the ↓ key stays enabled. Pressing it wraps to the hours box
        // and turns the digits back on.
        for (int k = 0; k <= 10; ++k)
            QVERIFY(!s.page()->Command1[k]->isEnabled());
        QVERIFY(s.page()->Command1[11]->isEnabled());
        key(11);
        QVERIFY(s.box(0)->hasFocus());
        QVERIFY(s.page()->Command1[0]->isEnabled());
    }

    void timeCalculator() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        // Text2 boxes 0 and 1 take hours and minutes and box 3 more minutes. Label5 shows the
        // total as hours and minutes.
        auto calc = s.page()->Text2;
        QCOMPARE(s.page()->Label5[0]->text(), QStringLiteral("00"));
        calc[0]->setText(QStringLiteral("1"));
        calc[1]->setText(QStringLiteral("40"));
        calc[3]->setText(QStringLiteral("50"));
        // 1:40 plus 50 minutes is 100 + 50 = 150 minutes, shown as 2 and 30.
        QCOMPARE(s.page()->Label5[0]->text(), QStringLiteral("2"));
        QCOMPARE(s.page()->Label5[1]->text(), QStringLiteral("30"));
        calc[5]->setText(QStringLiteral("x"));
        QCOMPARE(calc[5]->text(), QStringLiteral("0"));
        // Command2 moves the total into the hours and minutes boxes of the day shown.
        s.page()->Command2->click();
        QCOMPARE(s.box(0)->text(), QStringLiteral("2"));
        QCOMPARE(s.box(1)->text(), QStringLiteral("30"));
        s.clickDay(16);
        for (auto* box : calc)
            QCOMPARE(box->text(), QStringLiteral("0"));
        QCOMPARE(s.page()->Label5[0]->text(), QStringLiteral("0"));
        // Leaving the day stores 150 minutes for the 15th and resets every calculator box to "0".
        QCOMPARE(s.dayRow(2004, 9, 15)[0][3].toInt(), 150);
    }

    // "00" and two spaces differ from the empty values "0" and " ", so the row is kept both on
    // leaving the day and on closing.
    void rowsThatLookEmptyButAreNotStay_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("books 00") << 2 << "00";
        QTest::newRow("a memo of two spaces") << 6 << "  ";
    }
    void rowsThatLookEmptyButAreNotStay() {
        QFETCH(int, index);
        QFETCH(QString, text);
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(index), text);
        s.clickDay(16);
        QCOMPARE(s.dayRow(2004, 9, 15).size(), size_t(1));
        QVERIFY(s.form.close());
        QCOMPARE(s.dayRow(2004, 9, 15).size(), size_t(1));
    }

    // Quotes and SQL-like text must come back unchanged after a close and a new start in the same
    // program folder.
    void quotesInTheMemoSurviveARestart() {
        const QString memo = QStringLiteral("It's \"Bob's\" 'visit' -- ; DROP TABLE x");
        ProgramFolder folder;
        {
            // The inner block destroys the first window before the second is made. A second window
            // alive beside the first is refused as a second copy.
            Form1 form;
            QCOMPARE(form.Form_Load(), Form1::LoadResult::Loaded);
            testsupport::typeOver(form.servicePage()->Text1[6], memo);
            QVERIFY(form.close());
        }
        Form1 again;
        QCOMPARE(again.Form_Load(), Form1::LoadResult::Loaded);
        QCOMPARE(again.servicePage()->Text1[6]->text(), memo);
        QVERIFY(again.close());
    }

    void monthArrowsMoveTheCalendar() {
        // Starting on 31 December 2004, Image5 moves the calendar one month forward and Image4 one
        // month back.
        Started s(QDate(2004, 12, 31));
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.page()->Image5_Click();
        QCOMPARE(s.label("Label6"), QStringLiteral("2005年1月"));
        QCOMPARE(s.label("Label7"), QStringLiteral("2004年12月"));
        QCOMPARE(s.label("Label8"), QStringLiteral("2005年2月"));
        // The day shown stays until a day is clicked.
        QCOMPARE(s.label("Label2"), QStringLiteral("2004年12月31日（金）の奉仕記録"));
        // Two steps back from January 2005 reach November 2004.
        s.page()->Image4_Click();
        s.page()->Image4_Click();
        QCOMPARE(s.label("Label6"), QStringLiteral("2004年11月"));
        // Only panes showing the clock's month are white.
        QCOMPARE(s.page()->Picture4->backColor(), QColor(Qt::white));
        QVERIFY(s.page()->Picture1->backColor() != QColor(Qt::white));
    }

    // Clicking the 22nd removes the empty row of the 15th, so the 22nd is inserted into an empty
    // table. All four record sources must be open afterwards, with Data1 on the new row.
    void aDayOfAnEmptyTableReopensEverySource() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        // Leaving today's empty row empties the table; the next day is then inserted directly.
        s.clickDay(22);
        const auto rows = s.rows();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0][2].toString(), QStringLiteral("22"));
        // Column 8, the memo, starts as the blank " ".
        QCOMPARE(rows[0][8].toString(), QStringLiteral(" "));
        for (const char* name : {"Data1", "Data2", "Data3", "Data4"})
            QVERIFY(s.form.findChild<store::RecordSource*>(QString::fromLatin1(name))->isOpen());
        QCOMPARE(s.box(2)->text(), QStringLiteral("0"));
        QCOMPARE(s.form.state().Data1->field(QStringLiteral("日")).toString(), QStringLiteral("22"));
    }

    // A start on a table without rows (the only day was removed at the last close) shows the new day's time
    // as 0 hours and 0 minutes, like every other day.
    void aStartOnAnEmptyTableShowsNoTimeAsZero() {
        // Rows are deleted through a separate probe before the load, so the start meets a table
        // without rows.
        Started s;
        store::CreateDataBase(s.folder.databasePath(), 2004, 9, 1);
        Probe(s.folder.databasePath()).exec(QStringLiteral("DELETE FROM 奉仕の記録"));
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QCOMPARE(s.rows().size(), size_t(1));
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(s.box(i)->text(), QStringLiteral("0"));
        QCOMPARE(s.box(6)->text(), QStringLiteral(" "));
        // Label12 shows the day's minutes, which must be "0" here too.
        QCOMPARE(s.label("Label12"), QStringLiteral("0"));
    }

    // The window cannot be made smaller than its notebook frames: every box stays whole inside it, above the
    // bottom strip.
    void theWindowKeepsItsNotebooksWhole() {
        // Asking for 300×200 must leave the window larger than that, because its minimum size
        // holds the notebook frames.
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.resize(300, 200);
        QCoreApplication::processEvents();
        QVERIFY(s.form.width() > 300 && s.form.height() > 200);
        QWidget* client = s.form.centralWidget();
        QWidget* bottom = s.form.findChild<QWidget*>(QStringLiteral("Frame2"));
        for (int i = 0; i < 4; ++i) {
            // Asking for each frame builds it when needed, so all four are measured against the
            // client area and the bottom strip.
            const QRect frame = s.form.notebookFrame(i)->geometry();
            QVERIFY2(client->rect().contains(frame), qPrintable(QString::number(i)));
            QVERIFY(frame.bottom() < bottom->geometry().top());
        }
    }

    // Only the service record is built at start. A notebook built when first shown is the one the start would
    // have built: the fonts of the preferences (also ones confirmed before it existed), the visit date of the
    // start (past midnight too), and its place under the bottom strip.
    void aNotebookBuiltWhenFirstShownIsAsAtStart() {
        // At the start only Frame3(0) exists; Frame3(1) to Frame3(4) are built later.
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        for (int i = 1; i < 5; ++i)
            QVERIFY(!s.form.findChild<QWidget*>(QStringLiteral("Frame3(%1)").arg(i)));
        store::Preferences& prefs = s.form.state().prefs;
        // The fonts are changed and applied before those notebooks exist. Building them later must
        // still use these sizes.
        prefs.fonts[store::VisitLogFont].values[1] = QStringLiteral("21");
        prefs.fonts[store::QuoteFont].values[1] = QStringLiteral("19");
        s.form.applyFonts();
        // The clock is moved to the 16th, but the visits page built now must keep the start's
        // date, the 15th.
        platform::setToday(QDate(2004, 9, 16));
        s.form.Image1_Click(1);
        QWidget* visits = s.form.findChild<QWidget*>(QStringLiteral("Frame3(1)"));
        QVERIFY(visits && visits->isVisible());
        QCOMPARE(s.form.findChild<QWidget*>(QStringLiteral("Text13"))->font().pointSize(), 21);
        QCOMPARE(s.form.visitsPage()->pickerDate(), QDate(2004, 9, 15));
        s.form.Image1_Click(3);
        QVERIFY(!visits->isVisible());
        QCOMPARE(s.form.findChild<QWidget*>(QStringLiteral("Text6"))->font().pointSize(), 19);
        QWidget* client = s.form.centralWidget();
        // Siblings earlier in the children list are stacked below later ones. Frame3(3) before
        // Frame2 therefore lies under the bottom strip.
        const QObjectList order = client->children();
        QVERIFY(order.indexOf(s.form.findChild<QWidget*>(QStringLiteral("Frame3(3)"))) <
                order.indexOf(s.form.findChild<QWidget*>(QStringLiteral("Frame2"))));
        // The clock goes back to the 15th, the day the other tests start on.
        platform::setToday(QDate(2004, 9, 15));
    }

    // A click beside the day numbers selects nothing: the day, its row and what is typed next stay together.
    void aClickBesideTheDayNumbersKeepsTheDay_data() {
        // Pane 0 is Picture1, the month shown. -1 is Picture2 and 1 is Picture4, the next month's
        // pane.
        QTest::addColumn<int>("pane");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("weekday heading") << 0 << QPoint(20, 8);
        QTest::newRow("cell before the 1st") << 0 << QPoint(12, 40);
        QTest::newRow("heading of the next month") << 1 << QPoint(20, 8);
        QTest::newRow("below the last week") << -1 << QPoint(100, 150);
    }
    void aClickBesideTheDayNumbersKeepsTheDay() {
        QFETCH(int, pane);
        QFETCH(QPoint, at);
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QWidget* target = pane == 0 ? s.page()->Picture1 : pane < 0 ? s.page()->Picture2 : s.page()->Picture4;
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QCOMPARE(s.label("Label2"), QStringLiteral("2004年9月15日（水）の奉仕記録"));
        QCOMPARE(s.label("Label6"), QStringLiteral("2004年9月"));
        QCOMPARE(s.dayRow(2004, 9, 15).size(), size_t(1));
        // What is typed after the stray click must land in the 15th's row: books in column 4, the
        // memo in column 8.
        testsupport::typeOver(s.box(2), QStringLiteral("3"));
        testsupport::typeOver(s.box(6), QStringLiteral("typed after the click"));
        s.clickDay(16);
        const auto row = s.dayRow(2004, 9, 15);
        QCOMPARE(row.size(), size_t(1));
        QCOMPARE(row[0][4].toInt(), 3);
        QCOMPARE(row[0][8].toString(), QStringLiteral("typed after the click"));
    }

    // The selected day stays a date of the month shown, and no row is ever made for a date that does not exist.
    // clang-format off
    void theSelectedDayIsAlwaysARealDate_data() {
        // Each row gives the start date, the arrow direction and the caption expected after
        // leaving the service record and coming back.
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QString>("caption");
        QTest::newRow("31 October to November") << QDate(2004, 10, 31) << 1 << "2004年11月30日（火）の奉仕記録";
        QTest::newRow("30 January to February of a leap year") << QDate(2004, 1, 30) << 1 << "2004年2月29日（日）の奉仕記録";
        QTest::newRow("29 March back to February") << QDate(2005, 3, 29) << -1 << "2005年2月28日（月）の奉仕記録";
    }
    // clang-format on
    void theSelectedDayIsAlwaysARealDate() {
        // 31 October goes to November 30, 30 January 2004 to 29 February of the leap year, and 29
        // March 2005 back to 28 February.
        QFETCH(QDate, from);
        QFETCH(int, arrow);
        QFETCH(QString, caption);
        Started s(from);
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        // The typed value keeps the start day's row alive. The close therefore writes a row, and
        // that row's date must exist.
        testsupport::typeOver(s.box(2), QStringLiteral("1")); // the day keeps its row
        (arrow > 0 ? s.page()->Image5 : s.page()->Image4)->clicked();
        // Leaving with a102 and returning with a101 shows the service record again, with the day
        // limited to the month shown.
        s.form.findChild<QAction*>(QStringLiteral("a102"))->trigger();
        s.form.findChild<QAction*>(QStringLiteral("a101"))->trigger();
        QCOMPARE(s.label("Label2"), caption);
        QVERIFY(s.form.close());
        for (const QVariantList& row : s.rows())
            QVERIFY2(QDate(row[0].toInt(), row[1].toInt(), row[2].toInt()).isValid(),
                     qPrintable(row[0].toString() + "/" + row[1].toString() + "/" + row[2].toString()));
    }

    // After a day click the whole hours text is selected, also when the box had the focus already.
    void typingAfterADayClickReplacesTheHours() {
        // 240 minutes show as "4" hours. The second click, with the hours box already focused,
        // must still select it.
        Started s;
        s.addDay(2004, 9, 16, 240);
        s.addDay(2004, 9, 17, 240);
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        for (int day : {16, 17}) {
            s.clickDay(day);
            QVERIFY(s.box(0)->hasFocus());
            QCOMPARE(s.box(0)->selectedText(), QStringLiteral("4"));
            QTest::keyClick(s.box(0), Qt::Key_3);
            QCOMPARE(s.box(0)->text(), QStringLiteral("3"));
        }
    }

    // An emptied memo holds the blank that stands for no text, selected, so typing replaces it.
    void typingIntoAnEmptiedMemoReplacesItsBlank() {
        // After Backspace on a selected memo the blank " " must end up selected, so "abc" replaces
        // it instead of following it.
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QLineEdit* memo = s.box(6);
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(memo->text(), QStringLiteral(" "));
        QTest::keyClicks(memo, QStringLiteral("abc"));
        QCOMPARE(memo->text(), QStringLiteral("abc"));
        s.clickDay(16);
        QCOMPARE(s.dayRow(2004, 9, 15)[0][8].toString(), QStringLiteral("abc"));
    }

    // A click on the year already chosen is a click all the same: the month, the menu and the report clear.
    void clickingTheChosenYearAgainClearsTheReview() {
        // Opening the review selects a year, a month and a menu item and fills the report. The
        // click on that same year must clear them.
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.Image1_Click(2);
        review::ReviewPage* review = s.form.reviewPage();
        QVERIFY(review->List2->currentRow() >= 0);
        QVERIFY(!review->Text4->text().isEmpty());
        const QRect year = review->List1->visualItemRect(review->List1->currentItem());
        QTest::mouseClick(review->List1->viewport(), Qt::LeftButton, {}, year.center());
        QCOMPARE(review->List2->currentRow(), -1);
        QCOMPARE(review->List3->currentRow(), -1);
        QVERIFY(review->Text4->text().isEmpty());
    }

    // The review menu's eighth item shows the chosen service year's pace in the report's place; the other
    // items bring the report back.
    void theServiceYearPaceChart() {
        // The clock stands on 28 February 2005. The 999-minute day on 1 September 2005 belongs to
        // the next service year and is not counted.
        Started s(QDate(2005, 2, 28));
        s.addDay(2004, 9, 1, 60 * 60);
        s.addDay(2005, 1, 5, 30 * 60);
        s.addDay(2005, 9, 1, 999); // the next service year
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.Image1_Click(2);
        review::ReviewPage* review = s.form.reviewPage();
        QCOMPARE(review->List3->item(7)->text(), QStringLiteral("　奉仕年度のグラフ"));
        // choose(7) picks the eighth item, the pace chart.
        review->List3->choose(7);
        QVERIFY(review->PaceChart->isVisible());
        // The bars and lines come from the chart plugin, loaded now.
        QVERIFY(review->PaceChart->chartView() && review->PaceChart->chartView()->inherits("QChartView"));
        // The chart view must be visible in place of the report box Text4.
        QVERIFY(review->PaceChart->chartView()->isVisible());
        QVERIFY(!review->Text4->isVisible());
        // 90 hours by 28 February: 181 of the year's 365 days, goal 840.
        QCOMPARE(review->PaceChart->PaceSummary->text(),
                 QStringLiteral("このペースで年間 181 時間（目標 840 時間まで あと 659 時間）"));
        // Choosing item 1, the month report, hides the chart and shows Text4 again.
        review->List3->choose(1);
        QVERIFY(!review->PaceChart->isVisible());
        QVERIFY(review->Text4->isVisible());
    }

    // The map notebook's frame follows the window when the maximise comes after the switch.
    void theMapFrameFollowsALateMaximise() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.Image1_Click(4);
        s.form.showNormal();
        s.form.resize(1000, 760);
        QApplication::processEvents();
        // The frame's size is the client size in twips minus fixed margins, turned back into
        // pixels. ±1 allows for rounding between twips and pixels.
        const int innerWidth = platform::px(platform::twips(s.form.centralWidget()->width()) - 1540);
        const int innerHeight = platform::px(platform::twips(s.form.centralWidget()->height()) - 1300);
        QVERIFY(qAbs(s.form.Frame3[4]->width() - innerWidth) <= 1);
        QVERIFY(qAbs(s.form.Frame3[4]->height() - innerHeight) <= 1);
    }

    // Windows carry exactly their own captions; nothing is appended to them.
    void theWindowTitleIsExactlyTheCaption() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QVERIFY(s.form.windowHandle());
        // The title is read from the QWindow, the one the platform shows.
        QCOMPARE(s.form.windowHandle()->title(), QStringLiteral("Derid Ivuz 2004 - Japanese Edition"));
    }

    void notebookSwitch() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        const QString titles[] = {"　　　奉仕の記録", "　　　再訪問の記録", "　　　記録の考察・編集",
                                  "　　　きらきらノート"};
        // Each notebook in turn must be the only one with a visible frame, a visible Image3 and
        // notebookShown set. A frame never built counts as not visible.
        for (int index : {1, 2, 3, 0}) {
            s.form.Image1_Click(index);
            for (int i = 0; i < 5; ++i) {
                QCOMPARE(s.form.Frame3[i] && s.form.Frame3[i]->isVisible(), i == index); // null: never built
                QCOMPARE(s.form.Image3[i]->isVisible(), i == index);
                QCOMPARE(s.form.state().notebookShown[i], i == index);
            }
            QCOMPARE(s.label("Label1"), titles[index]);
            QVERIFY(!s.form.Image1[5]->isVisible());
        }
        // No switch may leave suppressChange set.
        QVERIFY(!s.form.state().suppressChange);

        // The map maximises the window and shows the map index icon; the service record restores it.
        s.form.Image1_Click(4);
        // The map maximises the window and shows the index icon Image1[5]. The index keeps it
        // maximised, and a101 back to the service record restores the size.
        QVERIFY(s.form.isMaximized());
        QVERIFY(s.form.Frame3[4]->isVisible());
        QVERIFY(s.form.Image1[5]->isVisible());
        QVERIFY(s.form.Image3[4]->isVisible());
        s.form.Image1_Click(5);
        QCOMPARE(s.label("Label1"), QStringLiteral("　　　区域地図－索引"));
        QVERIFY(s.form.isMaximized());
        s.form.findChild<QAction*>(QStringLiteral("a101"))->trigger();
        QVERIFY(!s.form.isMaximized());
        QVERIFY(s.form.Frame3[0]->isVisible());
        // a103 answers Ctrl+H and a107 Shift+F4.
        QCOMPARE(s.form.findChild<QAction*>(QStringLiteral("a103"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+H")));
        QCOMPARE(s.form.findChild<QAction*>(QStringLiteral("a107"))->shortcut(),
                 QKeySequence(QStringLiteral("Shift+F4")));
        QCOMPARE(s.form.Image1[3]->toolTip(), QStringLiteral(" きらきらノート "));
    }

    // 1 hour and 5 minutes show in Label12 as 65 minutes.
    void leavingTheServiceRecordKeepsMinutesCurrentButTheRow() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(0), QStringLiteral("1"));
        testsupport::typeOver(s.box(1), QStringLiteral("5"));
        s.form.Image1_Click(3);
        QCOMPARE(s.label("Label12"), QStringLiteral("65"));
        QCOMPARE(s.rows().size(), size_t(1));
        testsupport::typeOver(s.box(0), QStringLiteral("0"));
        testsupport::typeOver(s.box(1), QStringLiteral("0"));
        s.form.Image1_Click(0);
        // Zeroing the boxes and returning keeps the row: the switch itself removes nothing.
        QCOMPARE(s.rows().size(), size_t(1)); // only closing or leaving the day removes an empty row
    }

    // Each region is placed from the client size in twips minus a fixed margin. Frame3[0] keeps a
    // fixed rectangle.
    void regionsFollowTheWindowSize() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.resize(1000, 700);
        QApplication::processEvents();
        const int innerHeight = platform::twips(s.form.centralWidget()->height());
        const int innerWidth = platform::twips(s.form.centralWidget()->width());
        QCOMPARE(s.form.Frame2->y(), platform::px(innerHeight - 375));
        QCOMPARE(s.form.Picture3->height(), platform::px(innerHeight - 380));
        QCOMPARE(s.form.Picture9->width(), platform::px(innerWidth - 1600));
        QCOMPARE(s.form.findChild<QLabel*>(QStringLiteral("Label1"))->width(), platform::px(innerWidth - 1550));
        QCOMPARE(s.form.Frame3[0]->geometry(), platform::twRect(1440, 960, 9375, 6495));
    }

    // 2:10 and 3 books go on the 15th. On the 16th, 5 minutes and 12 magazines are typed and left
    // unsaved, yet the month report counts them: 130 + 5 = 135 minutes, shown as 2 : 15.
    void reviewShowsTheTotalsOfTheSelectedDaysMonthAndYear() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(0), QStringLiteral("2"));
        testsupport::typeOver(s.box(1), QStringLiteral("10"));
        testsupport::typeOver(s.box(2), QStringLiteral("3"));
        s.clickDay(16);
        // Typed into the day still shown: it counts although the day was never left.
        testsupport::typeOver(s.box(1), QStringLiteral("5"));
        testsupport::typeOver(s.box(4), QStringLiteral("12"));
        s.form.findChild<QAction*>(QStringLiteral("a103"))->trigger();

        review::ReviewPage* review = s.form.reviewPage();
        QCOMPARE(s.label("Label1"), QStringLiteral("　　　記録の考察・編集"));
        QCOMPARE(review->List1->currentItem()->text(), QStringLiteral(" 2005"));
        QCOMPARE(review->List2->currentItem()->text(), QStringLiteral(" 9月"));
        QCOMPARE(review->List3->currentRow(), 1);
        QCOMPARE(review->Text4->text(), QStringLiteral("　　　 2004年 9月の集計\r\n\r\n"
                                                       "　　　時間          2 : 15\r\n\r\n"
                                                       "　　　書籍          3\r\n\r\n"
                                                       "　　　プロシュアー  0\r\n\r\n"
                                                       "　　　雑誌          12\r\n\r\n"
                                                       "　　　再訪問        0\r\n\r\n"));
        // Row 0 of List3 is the year report for September 2004 to August 2005, ending with the
        // hours still missing to the goal.
        review->List3->setCurrentRow(0);
        QVERIFY(review->Text4->text().startsWith(QStringLiteral("　　　 2005奉仕年度の集計( 2004年9月－ 2005年8月)")));
        QVERIFY(review->Text4->text().endsWith(QStringLiteral("　　　一年間の目標時間まであと 838　時間\r\n\r\n")));

        // Another year empties the report and the month and menu choices.
        review->List1->setCurrentRow(4);
        // Row 4 of List1 is 2004. Choosing it clears the report and the month and menu choices.
        QCOMPARE(s.form.state().reviewYear, 2004);
        QCOMPARE(review->Text4->text(), QString());
        QCOMPARE(review->List2->currentRow(), -1);
        QCOMPARE(review->List3->currentRow(), -1);
        // Months start in September, so row 11 of List2 is August. With no data, August 2004's
        // report holds only its heading.
        review->List2->setCurrentRow(11);
        review->List3->setCurrentRow(1);
        QCOMPARE(review->Text4->text(), QStringLiteral("　　　 2004年 8月の集計\r\n\r\n"));

        // Back in the service record the day shown is the one left, with what was typed.
        s.form.Image1_Click(0);
        // Coming back shows the 16th with the values typed there.
        QCOMPARE(s.label("Label2"), QStringLiteral("2004年9月16日（木）の奉仕記録"));
        QCOMPARE(s.box(4)->text(), QStringLiteral("12"));
        QCOMPARE(s.box(1)->text(), QStringLiteral("5"));
    }

    void firstStartWritesTheDefaultSettingsAndAppliesTheMemoFont() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        // The first start writes the default settings bytes to dar.udu and applies the memo font.
        // The goal is 840 and no message appears.
        QCOMPARE(testsupport::readFile(s.folder.file(QStringLiteral("dar.udu"))), prefs::defaultSettingsBytes());
        QCOMPARE(s.box(6)->font().pointSize(), 10);
        QCOMPARE(s.box(6)->font().family(), QStringLiteral("MS Pゴシック"));
        QCOMPARE(s.form.state().prefs.goal, 840);
        QVERIFY(s.folder.messages.isEmpty());
    }

    void settingsFromTheFileAreUsed() {
        Started s;
        // The file written beforehand sets the goal to 1000 and the memo font to 14 points and
        // bold. The start must use it.
        prefs::writeSettings(s.folder.file(QStringLiteral("dar.udu")), [] {
            store::Preferences p = prefs::defaultPreferences();
            p.goal = 1000;
            p.fonts[store::MemoFont].values[1] = QStringLiteral("14");
            p.fonts[store::MemoFont].values[2] = QStringLiteral("True");
            return p;
        }());
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QCOMPARE(s.form.state().prefs.goal, 1000);
        QCOMPARE(s.box(6)->font().pointSize(), 14);
        QVERIFY(s.box(6)->font().bold());
    }

    void comingBackFromAnotherProgramKeepsTheFocus() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        // Waiting until the window is really active makes the activation changes below compare
        // against an active window.
        QVERIFY(QTest::qWaitForWindowActive(&s.form));
        s.box(6)->setFocus();
        // Away to another program and back: the memo keeps the focus.
        QApplication::setActiveWindow(nullptr);
        // Leaving for no window and coming back keeps the memo's focus.
        QApplication::setActiveWindow(&s.form);
        QVERIFY(s.box(6)->hasFocus());
        // Back from a window of this program: the service record puts the focus in the hours box.
        QWidget dialog;
        // Coming back from another window of this program instead puts the focus in the hours box.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        s.box(6)->setFocus();
        QApplication::setActiveWindow(&s.form);
        QVERIFY(s.box(0)->hasFocus());
    }

    void anUnreadableSettingsFileStillStartsWithDefaults() {
        Started s;
        // Something that is no settings file stands in its place.
        QVERIFY(QDir(s.folder.path()).mkdir(QStringLiteral("dar.udu")));
        // A directory named dar.udu cannot be read as settings. The start goes on with the
        // defaults after one ご確認 message.
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QCOMPARE(s.folder.messages.size(), 1);
        QCOMPARE(s.folder.messages[0].title, QStringLiteral("ご確認"));
        QVERIFY(s.folder.messages[0].text.endsWith(QStringLiteral("・・・")));
        QCOMPARE(s.form.state().prefs.goal, 840);
        QCOMPARE(s.box(6)->font().pointSize(), 10);
    }

    void everyControlCarriesItsName() {
        // This window is never loaded, so the names are checked on the widgets as built.
        Form1 form;
        QStringList names{"Form1",    "Frame1",  "Frame2",  "Picture1", "Picture2", "Picture3", "Picture4", "Picture8",
                          "Picture9", "Label1",  "Label2",  "Label6",   "Label7",   "Label8",   "Label9",   "Label10",
                          "Label11",  "Label12", "Label14", "Shpday",   "Image4",   "Image5",   "Shape1",   "Shape2",
                          "Command2", "List1",   "List2",   "List3",    "Text4",    "Data1",    "Data2",    "Data3",
                          "Data4",    "a100",    "a110",    "a111"};
        // The loops add the indexed names, such as Text1(0) to Text1(6) and a101 to a107.
        for (int i = 0; i < 7; ++i)
            names << QStringLiteral("Text1(%1)").arg(i) << QStringLiteral("a10%1").arg(i + 1);
        for (int i = 0; i < 8; ++i)
            names << QStringLiteral("Text2(%1)").arg(i);
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("Command1(%1)").arg(i);
        for (int i = 0; i < 6; ++i)
            names << QStringLiteral("Image1(%1)").arg(i);
        for (int i = 0; i < 5; ++i)
            names << QStringLiteral("Frame3(%1)").arg(i) << QStringLiteral("Image3(%1)").arg(i);
        for (int i = 0; i < 3; ++i)
            names << QStringLiteral("Label5(%1)").arg(i);
        names << "Label20(0)"
              << "Label20(1)";
        // Asking for each frame builds the notebooks that the constructor did not build.
        for (int i = 0; i < 5; ++i)
            form.notebookFrame(i); // the notebooks not shown at start are built when first asked for
        for (const QString& name : names) {
            const QList<QObject*> found = form.findChildren<QObject*>(name);
            // Each name must match exactly one child. "Form1" may instead be the window's own
            // name.
            QVERIFY2(found.size() == 1 || (name == "Form1" && form.objectName() == name), qPrintable(name));
        }
    }

    void iconHighlightStaysOnTheFirstIconTouched() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        // Touching icon 2 shows the highlight Shape1 at 2280 twips. Icon 3 leaves it there. Moving
        // over Picture3 hides it, so icon 5 then moves it to 5160.
        s.form.Image1_MouseMove(2);
        QVERIFY(s.form.Shape1->isVisible());
        QCOMPARE(s.form.Shape1->y(), platform::px(2280));
        s.form.Image1_MouseMove(3);
        QCOMPARE(s.form.Shape1->y(), platform::px(2280));
        s.form.Picture3_MouseMove();
        QVERIFY(!s.form.Shape1->isVisible());
        s.form.Image1_MouseMove(5);
        QCOMPARE(s.form.Shape1->y(), platform::px(5160));
    }
};

RERAVI_TEST_MAIN(Form1Test)
#include "Form1Test.moc"
