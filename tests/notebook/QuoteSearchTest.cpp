// Searching the quote texts: one hit after the other, the end told on the last row, exact matching, and the
// messages for an empty search text and an empty table.
#include "MainWindowFixture.h"
#include "Probe.h"
#include "notebook/QuoteBox.h"
#include "notebook/QuoteNotebookPage.h"
#include "platform/ListBox.h"
#include "store/RecordSource.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using notebook::QuoteNotebookPage;

namespace {

struct Search {
    // The member s is built before this body runs, so the database is created after the fixture
    // exists but before any test calls open(); rows added with addQuote are therefore in the table
    // when load() reads it.
    Search() { store::CreateDataBase(s.folder.databasePath(), 2004, 9, 15); }
    Started s;
    QuoteNotebookPage* page = nullptr;

    // Each row's subtitle is the topic followed by の副題, so a hit on topic 愛 shows 愛の副題 in Text11.
    void addQuote(const QString& topic, const QString& quote) {
        store::insertRow(s.folder.databasePath(), store::QuoteTable,
                         {{QStringLiteral("主題キー"), topic},
                          {QStringLiteral("副題キー"), topic + QStringLiteral("の副題")},
                          {QStringLiteral("出所"), QStringLiteral("出所")},
                          {QStringLiteral("名句・名言"), quote}});
    }
    // The page pointer is only taken after Image1_Click(3), and Option2[3] is clicked last to
    // switch the page into search mode; the tests check this mode's boxes.
    void open() {
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.Image1_Click(3);
        page = s.form.notebookPage();
        page->Option2[3]->click();
    }
    // Command5 restarts the search from the top each time, while Command6 goes on from the current
    // position; the eachHitInTurn test shows this.
    void find(const QString& text) {
        page->Text12->setText(text);
        page->Command5->click();
    }
    void findNext() { page->Command6->click(); }
    // The position is zero-based, so the first quote added is row 0.
    int row() { return s.form.state().Data3->AbsolutePosition(); }
    // Returns an empty QString when no message was raised, so a comparison fails instead of
    // reading past an empty list.
    QString lastMessage() const { return s.folder.messages.isEmpty() ? QString() : s.folder.messages.last().text; }
};

} // namespace

class QuoteSearchTest : public QObject {
    Q_OBJECT
private slots:
    // The search box starts with its prompt wholly selected and focused, so typing replaces it;
    // the list boxes for browsing are hidden.
    void theSearchModeShowsItsBoxes() {
        Search f;
        f.addQuote(QStringLiteral("愛"), QStringLiteral("q"));
        f.open();
        QuoteNotebookPage* p = f.page;
        for (QWidget* w : std::initializer_list<QWidget*>{p->Text10, p->Text11, p->Text12, p->Command5, p->Command6,
                                                          p->Text7, p->Text8, p->Data3Bar})
            QVERIFY(w->isVisible());
        QVERIFY(!p->List4->isVisible() && !p->List5->isVisible());
        QCOMPARE(p->Text12->text(), QStringLiteral("検索文字列を入力してください"));
        QCOMPARE(p->Text12->selectedText(), p->Text12->text());
        QVERIFY(p->Text12->hasFocus());
    }

    // The third of four quotes holds 愛 twice.
    void eachHitInTurnThenTheEndOnTheLastRow() {
        // In the third quote, 愛は寛容であり、愛は親切です, the second 愛 sits at index 8 (愛0 は1 寛2 容3 で4 あ5 り6
        // 、7 愛8).
        Search f;
        f.addQuote(QStringLiteral("天"), QStringLiteral("天は自ら助くる者を助く"));
        f.addQuote(QStringLiteral("時"), QStringLiteral("時は金なり"));
        f.addQuote(QStringLiteral("愛"), QStringLiteral("愛は寛容であり、愛は親切です"));
        f.addQuote(QStringLiteral("終"), QStringLiteral("最後の一句"));
        f.open();
        QuoteNotebookPage* p = f.page;
        f.find(QStringLiteral("愛"));
        QCOMPARE(f.row(), 2);
        QCOMPARE(p->searchPosition(), 2);
        QCOMPARE(p->Text10->text(), QStringLiteral("愛"));
        QCOMPARE(p->Text11->text(), QStringLiteral("愛の副題"));
        QCOMPARE(p->Text7->selectionStart(), 0);
        QCOMPARE(p->Text7->selectedText(), QStringLiteral("愛"));
        QVERIFY(p->Text7->edit()->hasFocus());

        // The second hit is in the same row, so the row stays at 2 and no message is raised.
        f.findNext();
        QCOMPARE(f.row(), 2);
        QCOMPARE(p->Text7->selectionStart(), 8);
        QCOMPARE(p->Text7->selectionLength(), 1);
        QVERIFY(f.s.folder.messages.isEmpty());

        // With no hit left, the table ends on its last row (3) and one Information message titled
        // with the application title is raised.
        f.findNext();
        QCOMPARE(f.row(), 3);
        QCOMPARE(p->Text7->text(), QStringLiteral("最後の一句"));
        QCOMPARE(f.s.folder.messages.size(), 1);
        const platform::MsgRequest end = f.s.folder.messages.last();
        QCOMPARE(end.text, QStringLiteral("検索は終了しました"));
        QCOMPARE(end.icon, platform::MsgIcon::Information);
        QCOMPARE(end.title, platform::ApplicationTitle);

        // Again after the end: the last row once more, and the end once more.
        f.findNext();
        QCOMPARE(f.row(), 3);
        QCOMPARE(f.s.folder.messages.size(), 2);
        QCOMPARE(f.lastMessage(), QStringLiteral("検索は終了しました"));

        // 検索 starts from the top again.
        f.find(QStringLiteral("愛"));
        QCOMPARE(f.row(), 2);
        QCOMPARE(p->Text7->selectionStart(), 0);
    }

    // After stepping with the bar, 次を検索 goes on from the row the bar shows, not from the hit shown before.
    void findNextGoesOnFromTheRowTheBarShows() {
        // 愛 is in rows 0, 2 and 4 only.
        Search f;
        f.addQuote(QStringLiteral("一"), QStringLiteral("愛は寛容です"));
        f.addQuote(QStringLiteral("二"), QStringLiteral("時は金なり"));
        f.addQuote(QStringLiteral("三"), QStringLiteral("愛は親切です"));
        f.addQuote(QStringLiteral("四"), QStringLiteral("天は自ら助くる者を助く"));
        f.addQuote(QStringLiteral("五"), QStringLiteral("愛は決して絶えません"));
        f.open();
        QuoteNotebookPage* p = f.page;
        // As the steps below show, button 0 goes to the first row, 1 goes back one row and 2 goes
        // on one row.
        const auto step = [p](int button) { QTest::mouseClick(p->Data3Buttons[button], Qt::LeftButton); };
        f.find(QStringLiteral("愛"));
        QCOMPARE(f.row(), 0);
        step(2);
        QCOMPARE(f.row(), 1);
        f.findNext();
        QCOMPARE(f.row(), 2);
        QCOMPARE(p->Text7->text(), QStringLiteral("愛は親切です"));
        QCOMPARE(p->Text7->selectionStart(), 0);
        QCOMPARE(p->Text7->selectedText(), QStringLiteral("愛"));
        // Past a hit and on: the hit stepped over is left behind.
        step(2);
        step(2);
        QCOMPARE(f.row(), 4);
        // The row is now 3, past the hit at row 2, so the next search finds row 4 and not row 2.
        step(1);
        QCOMPARE(f.row(), 3);
        f.findNext();
        QCOMPARE(f.row(), 4);
        QCOMPARE(p->searchPosition(), 4);
        // Back to the first row: its quote is searched from its beginning.
        step(0);
        f.findNext();
        QCOMPARE(f.row(), 0);
        QCOMPARE(p->Text7->selectedText(), QStringLiteral("愛"));
        QVERIFY(f.s.folder.messages.isEmpty());
    }

    // In ABC Ａｂｃ カナ, A is at 0, Ａ at 4 and カ at 8, the spaces being at 3 and 7.
    void caseAndWidthAreMatchedExactly_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("at"); // -1: not found
        QTest::newRow("lower case for upper") << "abc" << -1;
        QTest::newRow("full width for half") << "ａｂｃ" << -1;
        QTest::newRow("half-width kana for full") << "ｶﾅ" << -1;
        QTest::newRow("the same letters") << "ABC" << 0;
        QTest::newRow("the same full-width letters") << "Ａｂｃ" << 4;
        QTest::newRow("the same kana") << "カナ" << 8;
    }
    void caseAndWidthAreMatchedExactly() {
        QFETCH(QString, wanted);
        QFETCH(int, at);
        Search f;
        f.addQuote(QStringLiteral("x"), QStringLiteral("ABC Ａｂｃ カナ"));
        f.open();
        f.find(wanted);
        // A miss shows as the end message, since the search runs through the table without a hit.
        if (at < 0) {
            QCOMPARE(f.lastMessage(), QStringLiteral("検索は終了しました"));
        } else {
            QVERIFY(f.s.folder.messages.isEmpty());
            QCOMPARE(f.page->Text7->selectionStart(), at);
        }
    }

    // A quote of several lines is searched as the box shows it, so the selection falls on the text found.
    void aHitOnALaterLineIsSelected() {
        Search f;
        // The quote is stored with \r\n. The selection must equal の愛 exactly, so its offset has to
        // match the text as the box holds it.
        f.addQuote(QStringLiteral("x"), QStringLiteral("一行目\r\n二行目の愛"));
        f.open();
        f.find(QStringLiteral("の愛"));
        QCOMPARE(f.page->Text7->selectedText(), QStringLiteral("の愛"));
    }

    // After browsing one topic, a new search still covers the whole table.
    void aSearchAfterBrowsingCoversEveryQuote() {
        Search f;
        f.addQuote(QStringLiteral("A"), QStringLiteral("first"));
        f.addQuote(QStringLiteral("B"), QStringLiteral("second"));
        QCOMPARE(f.s.load(), Form1::LoadResult::Loaded);
        f.s.form.Image1_Click(3);
        f.page = f.s.form.notebookPage();
        // Choosing a topic in List4 before switching modes must not narrow the later search to
        // that topic.
        f.page->List4->choose(1);
        f.page->Option2[3]->click();
        f.find(QStringLiteral("first"));
        QCOMPARE(f.page->Text10->text(), QStringLiteral("A"));
        QCOMPARE(f.page->Text7->selectedText(), QStringLiteral("first"));
    }

    // Positions past 32,767 are searched and kept like any other.
    void quotesFarDownALargeTableAreFound() {
        Search f;
        {
            Probe probe(f.s.folder.databasePath());
            // Creates rows 0 to 33999 with topics T0 to T33999. Only rows 32767 and 33500 hold
            // 深い愛, where 愛 is at index 2.
            probe.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 33999) "
                                      "INSERT INTO きらきらノート (主題キー, 副題キー, 出所, 名句・名言) "
                                      "SELECT 'T' || i, 'S', 's', CASE WHEN i IN (32767, 33500) THEN '深い愛' "
                                      "ELSE 'quote ' || i END FROM n"));
        }
        f.open();
        f.find(QStringLiteral("愛"));
        // The first hit is exactly at 32,767, so both the row and the stored search position must
        // hold that value unchanged.
        QCOMPARE(f.row(), 32767);
        QCOMPARE(f.page->searchPosition(), 32767);
        QCOMPARE(f.page->Text10->text(), QStringLiteral("T32767"));
        f.findNext();
        QCOMPARE(f.row(), 33500);
        QCOMPARE(f.page->Text7->selectionStart(), 2);
        f.findNext();
        // After the last hit the search runs to the final row, 33999, and reports the end.
        QCOMPARE(f.row(), 33999);
        QCOMPARE(f.lastMessage(), QStringLiteral("検索は終了しました"));
    }

    // No quotes are added, so the table is empty.
    void nothingToSearchForOrNothingToSearchIn() {
        Search f;
        f.open();
        // An empty search text gives an Exclamation message under the application title.
        f.find(QString());
        QCOMPARE(f.s.folder.messages.size(), 1);
        QCOMPARE(f.lastMessage(), QStringLiteral("\"検索する文字列\"が設定されていません"));
        QCOMPARE(f.s.folder.messages.last().icon, platform::MsgIcon::Exclamation);
        QCOMPARE(f.s.folder.messages.last().title, platform::ApplicationTitle);

        // Searching with text in an empty table gives a second message, titled ご確認 with no icon.
        // The search box stays visible and eventEnable is still true.
        f.find(QStringLiteral("愛"));
        QCOMPARE(f.s.folder.messages.size(), 2);
        QCOMPARE(f.lastMessage(), QStringLiteral("データがありません・・・"));
        QCOMPARE(f.s.folder.messages.last().title, QStringLiteral("ご確認"));
        QCOMPARE(f.s.folder.messages.last().icon, platform::MsgIcon::None);
        QVERIFY(f.page->Text12->isVisible());
        QVERIFY(f.s.form.state().eventEnable);
    }
};

RERAVI_TEST_MAIN(QuoteSearchTest)
#include "QuoteSearchTest.moc"
