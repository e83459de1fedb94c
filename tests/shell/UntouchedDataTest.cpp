// What the user stored changes only by what the user types. Every notebook is walked over rows holding the
// extremes a field can hold (texts far longer than a one-line box takes, with CR LF, lone LF and CR; counts no
// box would accept; text in number fields; nulls), every row is shown and left, nothing is typed, and the
// program is closed: every table must be as it was. Then the paths where typing used to be dropped after a
// failure, each with a second connection holding the lock.
#include "MainWindowFixture.h"
#include "Probe.h"

#include "backup/Backups.h"
#include "binding/BoundControls.h"
#include "notebook/QuoteBox.h"
#include "notebook/QuoteNotebookPage.h"
#include "platform/GridView.h"
#include "platform/ListBox.h"
#include "review/ReviewPage.h"
#include "store/Database.h"
#include "visits/ReturnVisitPage.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using platform::px;

namespace {

// 40,000 characters in lines ending in CR LF, with quotes and apostrophes.
QString longText() {
    QString text;
    while (text.size() < 40000)
        text += QStringLiteral("奉仕の記録 it's \"%1\"\r\n").arg(text.size());
    return text.left(40000);
}

// Every table's rows as SQL literals (quote() keeps null, text and number apart), by ID.
QStringList snapshot(const QString& path) {
    Probe probe(path);
    QStringList rows;
    for (const char16_t* table : {u"奉仕の記録", u"きらきらノート", u"再訪問の記録", u"再訪問の記録2", u"区域"}) {
        const QString name = QString::fromUtf16(table);
        QStringList columns;
        for (const QVariantList& column : probe.rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name)))
            columns << QStringLiteral("quote(\"%1\")").arg(column.value(1).toString());
        // Today's row is the program's own: made at start, removed at close when it holds nothing.
        const QString where = name == QLatin1String("奉仕の記録")
                                  ? QStringLiteral(" WHERE NOT (年 = '2004' AND 月 = '9' AND 日 = '15')")
                                  : QString();
        for (const QVariantList& row : probe.rows(QStringLiteral("SELECT %1 FROM \"%2\"%3 ORDER BY ID")
                                                      .arg(columns.join(QStringLiteral(" || '|' || ")), name, where)))
            rows << name + QLatin1Char(':') + row.value(0).toString();
    }
    return rows;
}

// The extremes, put in by another program (SQLite stores what it is given, whatever the column's type).
void addExtremes(const QString& path) {
    Probe probe(path);
    const QString big = longText();
    const auto day = [&](const QVariantList& values) {
        probe.exec(QStringLiteral("INSERT INTO 奉仕の記録 (年, 月, 日, 時間, 書籍, ブロシュアー, 雑誌, 再訪問, メモ, "
                                  "奉仕年度, 記号) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
    };
    const QVariant null;
    day({"2004", "9", "3", null, 120, 0, -3, 0, big, "2005", 3});
    day({"2004", "9", "4", 5000, "abc", null, 99999, 2.5, null, null, null});
    day({"2004", "9", "6", 61, 7, 1, 2, 3, QStringLiteral("一行目\n二行目\r三行目"), "2005", 6});
    const auto quote = [&](const QVariantList& values) {
        probe.exec(
            QStringLiteral("INSERT INTO きらきらノート (主題キー, 副題キー, 出所, 名句・名言) VALUES (?, ?, ?, ?)"),
            values);
    };
    quote({QStringLiteral("主題A"), QStringLiteral("副題A"), QStringLiteral("it's \"src\""), big});
    quote({null, null, null, null});
    quote({QStringLiteral("主題A"), QStringLiteral("副題B"), QStringLiteral(" "), QStringLiteral("a\nb\rc")});
    const auto visit = [&](const QVariantList& values) {
        probe.exec(
            QStringLiteral("INSERT INTO 再訪問の記録 (年月日, 時間, 氏名, 記録, 奉仕年度) VALUES (?, ?, ?, ?, ?)"),
            values);
    };
    visit({QStringLiteral("2004/09/10"), QStringLiteral("10:00"), QStringLiteral("山田"), big, 2005});
    visit({null, QStringLiteral("abc"), QStringLiteral("佐藤"), null, QStringLiteral("x")});
    const auto person = [&](const QVariantList& values) {
        probe.exec(QStringLiteral("INSERT INTO 再訪問の記録2 (氏名, 住所, 番号1, 番号2, 情報) VALUES (?, ?, ?, ?, ?)"),
                   values);
    };
    person({QStringLiteral("山田"), null, QStringLiteral("1"), null, big});
    person({QStringLiteral("佐藤"), QStringLiteral("一丁目\r\n二番"), null, QStringLiteral(" "), null});
    const auto region = [&](const QVariantList& values) {
        probe.exec(
            QStringLiteral("INSERT INTO 区域 (番号1, 番号2, ファイル, X1, Y1, X2, Y2) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            values);
    };
    region({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral(" "), 10, 20, 30, 40});
    region({QStringLiteral("2"), null, null, null, QStringLiteral("x"), qlonglong(99999999999), -5});
}

void doubleClickGridRow(platform::GridView* grid, int row) {
    QTest::mouseDClick(
        grid->picture(), Qt::LeftButton, {},
        QPoint(px(300) - px(grid->hScroll()->value()), px(300 * (row + 1) + 150) - px(grid->vScroll()->value())));
}

// The main window on the extremes.
struct Extremes {
    Extremes() {
        store::CreateDataBase(s.folder.databasePath(), 2004, 9, 15);
        // The first row of the record is a day the user never touches.
        Probe(s.folder.databasePath()).exec(QStringLiteral("DELETE FROM 奉仕の記録"));
        addExtremes(s.folder.databasePath());
        before = snapshot(s.folder.databasePath());
    }
    Started s;
    QStringList before;
};

} // namespace

class UntouchedDataTest : public QObject {
    Q_OBJECT
private slots:
    void init() { store::Database::setBusyTimeout(200); }
    void cleanup() { store::Database::setBusyTimeout(5000); }

    void showingEveryRowOfEveryNotebookChangesNothing() {
        Extremes x;
        Started& s = x.s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);

        // The service record: each day shown, then left.
        for (int day : {3, 4, 6, 5, 3, 15})
            s.clickDay(day);
        QCOMPARE(s.box(6)->text().size(), 0 + 1); // today's one-space memo
        s.clickDay(3);
        QCOMPARE(s.box(6)->text(), longText()); // the whole memo is in its box
        QCOMPARE(s.box(2)->text(), QStringLiteral("120"));
        QCOMPARE(s.box(4)->text(), QStringLiteral("-3"));
        s.clickDay(15);

        // The review: the totals, then every grid with each of its rows opened for correction and left.
        s.form.Image1_Click(2);
        review::ReviewPage* review = s.form.reviewPage();
        for (int item : {0, 1, 2, 3, 4, 5, 6}) {
            review->List3->choose(item);
            if (item < 2 || !review->Picture12->isVisible())
                continue;
            for (int row = 0; row < review->Picture12->rowCount(); ++row)
                doubleClickGridRow(review->Picture12, row);
            doubleClickGridRow(review->Picture12, 0);
        }

        // The quote notebook: browsing each topic and subtopic, the correction grid, each row opened.
        s.form.findChild<QAction*>(QStringLiteral("a104"))->trigger();
        notebook::QuoteNotebookPage* quotes = s.form.notebookPage();
        for (int topic = 0; topic < quotes->List4->count(); ++topic) {
            quotes->List4->choose(topic);
            for (int subtopic = 0; subtopic < quotes->List5->count(); ++subtopic)
                quotes->List5->choose(subtopic);
        }
        quotes->Option2[2]->click();
        for (int row = 0; row < quotes->Picture10->rowCount(); ++row)
            doubleClickGridRow(quotes->Picture10, row);
        doubleClickGridRow(quotes->Picture10, 0);
        quotes->Option2[1]->click();

        // The return visits: each person, then the write form opened and left untouched.
        s.form.Image1_Click(1);
        visits::ReturnVisitPage* visits = s.form.visitsPage();
        for (int person = 0; person < visits->List6->count(); ++person)
            visits->List6->choose(person);
        visits->Option3[1]->click();
        visits->Option3[0]->click();

        s.form.Image1_Click(0);
        QVERIFY(s.form.close());
        QCOMPARE(s.folder.messages.size(), 0);
        QCOMPARE(snapshot(s.folder.databasePath()), x.before);
    }

    // A value shown and then typed into keeps its whole length: a one-line box holds any length.
    void aLongMemoTypedIntoKeepsEveryCharacter() {
        Extremes x;
        Started& s = x.s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.clickDay(3);
        s.box(6)->setFocus();
        s.box(6)->end(false);
        QTest::keyClick(s.box(6), Qt::Key_Z);
        s.clickDay(15);
        QCOMPARE(s.dayRow(2004, 9, 3)[0].value(8).toString(), longText() + QLatin1Char('z'));
    }

    // A day whose row cannot be read (another program holds the write lock on a file kept with a rollback
    // journal) leaves the record as it was: the caption and the boxes name and hold the day shown, its row stays
    // current with what was typed, and the next day click, once the lock is gone, saves it and goes on.
    void aDayThatCannotBeReadLeavesTheShownDayAndItsTyping() {
        Extremes x;
        Started& s = x.s;
        {
            // A file kept with a rollback journal stays so while the program only reads it: today has its row.
            Probe probe(s.folder.databasePath());
            probe.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
            probe.exec(
                QStringLiteral("INSERT INTO 奉仕の記録 (年, 月, 日, 時間, 書籍, ブロシュアー, 雑誌, 再訪問, メモ) "
                               "VALUES ('2004', '9', '15', 30, 0, 0, 0, 0, ' ')"));
        }
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.clickDay(6);
        const QString caption = s.label("Label2");
        // Another program changed the file, so the next day click reads it again; then it holds the write lock,
        // which keeps readers out of a file in rollback-journal mode.
        Probe(s.folder.databasePath()).exec(QStringLiteral("UPDATE 区域 SET 番号2 = '9' WHERE 番号1 = '1'"));
        {
            HeldLock lock(s.folder.databasePath());
            s.clickDay(20);
            QVERIFY(!s.folder.messages.isEmpty());
            QCOMPARE(s.label("Label2"), caption);
            QCOMPARE(s.box(2)->text(), QStringLiteral("7"));
            s.folder.messages.clear();
            testsupport::typeOver(s.box(2), QStringLiteral("8"));
        }
        s.clickDay(20);
        QVERIFY2(s.folder.messages.isEmpty(), qPrintable(s.folder.messages.value(0).text));
        QCOMPARE(s.label("Label2"), QStringLiteral("2004年9月20日（月）の奉仕記録"));
        QCOMPARE(s.dayRow(2004, 9, 6)[0].value(4), QVariant(qlonglong(8)));
    }

    // Restoring a backup writes nothing of what the boxes show into any row.
    void restoringWritesTheShownHoursIntoNoRow() {
        Extremes x;
        Started& s = x.s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        const QString madeAtStart = backup::Backups(s.folder.path()).list().front().path;
        testsupport::typeOver(s.box(0), QStringLiteral("5"));
        testsupport::typeOver(s.box(1), QStringLiteral("30"));
        s.folder.answers << platform::MsgAnswer::Yes;
        QVERIFY(s.form.restoreBackup(madeAtStart));
        QVERIFY(s.form.close());
        QCOMPARE(snapshot(s.folder.databasePath()), x.before);
    }

    // A grid row whose delete fails under a lock keeps what was typed into it; once the lock is gone, leaving
    // the row stores it.
    void aFailedDeleteKeepsTheRowsTyping() {
        Extremes x;
        Started& s = x.s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.Image1_Click(2);
        review::ReviewPage* review = s.form.reviewPage();
        review->List3->choose(4); // the return visits
        doubleClickGridRow(review->Picture12, 1);
        testsupport::typeOver(review->Text20[4], QStringLiteral("直した記録"));
        {
            HeldLock lock(s.folder.databasePath());
            s.folder.answers << platform::MsgAnswer::Yes;
            review->Command4->click();
        }
        QVERIFY(s.folder.messages.last().text.contains(QStringLiteral("他のプログラムが使用中")));
        doubleClickGridRow(review->Picture12, 0);
        QCOMPARE(Probe(s.folder.databasePath()).value("SELECT 記録 FROM 再訪問の記録 WHERE 氏名 = '佐藤'"),
                 QVariant(QStringLiteral("直した記録")));
    }

    // Closing with a value the field refuses: the refused value goes back to what is stored, every other value
    // typed into the row stays on screen and is saved with the correction.
    void aRefusedValueAtCloseKeepsTheRowsOtherTyping() {
        Extremes x;
        Started& s = x.s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.Image1_Click(2);
        review::ReviewPage* review = s.form.reviewPage();
        review->List3->choose(2); // the month
        for (int row = 0; review->Text19[3]->text() != QLatin1String("6"); ++row) {
            QVERIFY(row < review->Picture12->rowCount());
            doubleClickGridRow(review->Picture12, row);
        }
        testsupport::typeOver(review->Text19[4], QStringLiteral("99"));
        testsupport::typeOver(review->Text19[5], QStringLiteral("abc"));
        s.folder.answers << platform::MsgAnswer::No;
        QVERIFY(!s.form.close());
        QCOMPARE(review->Text19[4]->text(), QStringLiteral("99"));
        QCOMPARE(review->Text19[5]->text(), QStringLiteral("7"));
        testsupport::typeOver(review->Text19[5], QStringLiteral("5"));
        QVERIFY(s.form.close());
        const QVariantList row = s.dayRow(2004, 9, 6)[0];
        QCOMPARE(row.value(3), QVariant(qlonglong(99)));
        QCOMPARE(row.value(4), QVariant(qlonglong(5)));
    }

    // A new person's name, address and notes typed into the visit form count as typing at close, with the
    // visit text still its placeholder.
    void closingAsksAboutEveryBoxOfTheVisitForm_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("name") << "Combo4";
        QTest::newRow("address") << "Text15";
        QTest::newRow("notes") << "Text17";
    }
    void closingAsksAboutEveryBoxOfTheVisitForm() {
        QFETCH(QString, box);
        Extremes x;
        Started& s = x.s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.Image1_Click(1);
        visits::ReturnVisitPage* visits = s.form.visitsPage();
        visits->Option3[1]->click();
        testsupport::typeOver(visits->findChild<QWidget*>(box), QStringLiteral("新しい人"));
        s.form.Image1_Click(0); // leaving the notebook keeps the form as a draft
        s.folder.answers << platform::MsgAnswer::No;
        QVERIFY(!s.form.close());
        QCOMPARE(s.folder.messages.size(), 1);
        QVERIFY(s.folder.messages[0].text.contains(QStringLiteral("書き込んでいない再訪問の記録")));
        QVERIFY(visits->Frame6->isVisible());
        QCOMPARE(binding::BoundControls::controlText(visits->findChild<QWidget*>(box)), QStringLiteral("新しい人"));
    }

    // A quote typed under a lock stays in front, in the view it was typed in, across a notebook switch, and is
    // saved once the lock is gone.
    void aQuoteTypedUnderALockStaysInItsWriteView() {
        Extremes x;
        Started& s = x.s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.findChild<QAction*>(QStringLiteral("a104"))->trigger();
        notebook::QuoteNotebookPage* quotes = s.form.notebookPage();
        quotes->Option2[0]->click();
        testsupport::typeOver(quotes->Text6, QStringLiteral("錠の下で書いた"));
        {
            HeldLock lock(s.folder.databasePath());
            s.form.Image1_Click(0);
            s.form.Image1_Click(3);
            QVERIFY(quotes->WriteView->isVisible());
            QVERIFY(!quotes->Frame4->isVisible());
            QCOMPARE(quotes->Text6->text(), QStringLiteral("錠の下で書いた"));
        }
        QVERIFY(s.form.close());
        QCOMPARE(Probe(s.folder.databasePath())
                     .value("SELECT count(*) FROM きらきらノート WHERE 名句・名言 = '錠の下で書いた'")
                     .toInt(),
                 1);
    }

    // A notebook that cannot be opened, because what was typed for the day cannot be saved first, leaves the
    // notebook that was shown in front as it was, instead of an empty page; the typing is saved once it can be.
    void aNotebookThatCannotBeOpenedLeavesTheShownOneInFront() {
        Extremes x;
        Started& s = x.s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(6), QStringLiteral("入力したメモ"));
        s.form.Image1_Click(3);
        {
            HeldLock lock(s.folder.databasePath());
            s.form.Image1_Click(0);
            QCOMPARE(s.folder.messages.size(), 1);
            QVERIFY(s.form.Frame3[3]->isVisible());
            QVERIFY(!s.form.Frame3[0]->isVisible());
            QVERIFY(s.form.state().notebookShown[3]);
            QVERIFY(!s.form.state().notebookShown[0]);
        }
        s.form.Image1_Click(0);
        QVERIFY(s.form.Frame3[0]->isVisible());
        QCOMPARE(s.dayRow(2004, 9, 15)[0].value(8).toString(), QStringLiteral("入力したメモ"));
    }
};

RERAVI_TEST_MAIN(UntouchedDataTest)
#include "UntouchedDataTest.moc"
