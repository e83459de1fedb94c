// The quote notebook driven through the main window: browsing by topic and subtopic, writing a new quote,
// correcting quotes in the grid, and what a locked file or a stored quote of several lines must not lose.
#include "MainWindowFixture.h"
#include "Probe.h"
#include "notebook/QuoteBox.h"
#include "notebook/QuoteNotebookPage.h"
#include "platform/GridView.h"
#include "platform/ListBox.h"
#include "store/Database.h"
#include "store/RecordSource.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

using notebook::QuoteNotebookPage;
using platform::px;

namespace {

// The main window on a database of a few quotes, opened on the quote notebook.
struct Notebook {
    explicit Notebook(const QDate& today = QDate(2004, 9, 15)) : s(today) {
        store::CreateDataBase(path(), 2004, 9, 15);
    }
    Started s;
    QuoteNotebookPage* page = nullptr;

    QString path() const { return s.folder.databasePath(); }
    void addQuote(const QVariant& topic, const QVariant& subtopic, const QString& source, const QString& quote) {
        std::vector<std::pair<QString, QVariant>> fields{{QStringLiteral("出所"), source},
                                                         {QStringLiteral("名句・名言"), quote}};
        if (topic.isValid())
            fields.push_back({QStringLiteral("主題キー"), topic});
        if (subtopic.isValid())
            fields.push_back({QStringLiteral("副題キー"), subtopic});
        store::insertRow(path(), store::QuoteTable, fields);
    }
    void open() {
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        s.form.findChild<QAction*>(QStringLiteral("a104"))->trigger();
        page = s.form.notebookPage();
    }
    store::RecordSource* data3() { return s.form.state().Data3; }
    QStringList items(platform::ListBox* list) const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    void chooseTopic(const QString& topic) { page->List4->choose(items(page->List4).indexOf(topic)); }
    std::vector<QVariantList> quotes() {
        return store::selectRows(path(),
                                 QStringLiteral("SELECT 主題キー, 副題キー, 出所, 名句・名言 FROM きらきらノート "
                                                "ORDER BY ID"));
    }
    void doubleClickGridRow(int row) {
        platform::GridView* grid = page->Picture10;
        QTest::mouseDClick(
            grid->picture(), Qt::LeftButton, {},
            QPoint(px(300) - px(grid->hScroll()->value()), px(300 * (row + 1) + 150) - px(grid->vScroll()->value())));
    }
};

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

class QuoteNotebookTest : public QObject {
    Q_OBJECT
private slots:
    void init() { store::Database::setBusyTimeout(200); }
    void cleanup() { store::Database::setBusyTimeout(5000); }

    void everyControlCarriesItsName() {
        Form1 form;
        QStringList names{"Frame3(3)", "Frame4",     "List4",      "List5",   "Text5",     "Text6",     "Text7",
                          "Text8",     "Text9",      "Text10",     "Text11",  "Text12",    "Command3",  "Command5",
                          "Command6",  "Combo1",     "Combo2",     "Label16", "Picture10", "Picture11", "HScroll2",
                          "VScroll3",  "Label17(0)", "Label17(1)", "Data3Bar"};
        for (int i = 0; i < 4; ++i)
            names << QStringLiteral("Option2(%1)").arg(i);
        for (int j = 1; j <= 4; ++j)
            names << QStringLiteral("Text18(%1)").arg(j);
        form.notebookPage(); // built when first asked for
        for (const QString& name : names)
            QVERIFY2(form.findChildren<QWidget*>(name).size() == 1, qPrintable(name));
    }

    void theNotebookOpensBrowsingItsTopics() {
        Notebook n;
        n.addQuote(QStringLiteral("愛"), QStringLiteral("A"), QStringLiteral("聖書"), QStringLiteral("愛は寛容"));
        n.addQuote(QStringLiteral("It's"), QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("y"));
        n.addQuote(QStringLiteral("愛"), QStringLiteral("C"), QStringLiteral("x"), QStringLiteral("z"));
        n.addQuote(QVariant(), QStringLiteral("D"), QStringLiteral("x"), QStringLiteral("w"));
        n.open();
        QVERIFY(n.s.form.Frame3[3]->isVisible());
        QCOMPARE(n.s.label("Label1"), QStringLiteral("　　　きらきらノート"));
        QuoteNotebookPage* p = n.page;
        QVERIFY(p->Option2[1]->isChecked());
        QVERIFY(p->Frame4->isVisible());
        QVERIFY(p->List4->isVisible() && p->List5->isVisible());
        for (QWidget* w : std::initializer_list<QWidget*>{p->Text10, p->Text11, p->Text12, p->Command5, p->Command6,
                                                          p->Picture10, p->Command3, p->WriteView})
            QVERIFY(!w->isVisible());
        // A topic without a value is listed as a blank.
        QCOMPARE(sorted(n.items(p->List4)),
                 sorted({QStringLiteral("愛"), QStringLiteral("It's"), QStringLiteral(" ")}));
        QVERIFY(n.items(p->List5).isEmpty());
        QVERIFY(p->Data3Bar->isEnabled());
        QVERIFY(n.data3()->isReadOnly());
        QVERIFY(p->Text7->edit()->isReadOnly());
        // The quote-body font record of a first start.
        QCOMPARE(p->Text7->edit()->font().pointSize(), 14);
        QCOMPARE(p->Text6->font().pointSize(), 14);
        QCOMPARE(p->Text6->edit()->font().family(), QStringLiteral("MS Pゴシック"));
    }

    // Subtopics are listed one per row, a topic with an apostrophe works, and the bar keeps the subtopic list
    // in step with the row shown.
    void aTopicListsItsRowsSubtopicsAndTheBarFollowsThem() {
        Notebook n;
        n.addQuote(QStringLiteral("It's"), QStringLiteral("A"), QStringLiteral("s1"), QStringLiteral("一つ目"));
        n.addQuote(QStringLiteral("other"), QStringLiteral("A"), QStringLiteral("s0"), QStringLiteral("別"));
        n.addQuote(QStringLiteral("It's"), QStringLiteral("A"), QStringLiteral("s2"), QStringLiteral("二つ目"));
        n.addQuote(QStringLiteral("It's"), QStringLiteral("B"), QStringLiteral("s3"), QStringLiteral("三つ目"));
        n.addQuote(QStringLiteral("It's"), QVariant(), QStringLiteral("s4"), QStringLiteral("四つ目"));
        n.open();
        QuoteNotebookPage* p = n.page;
        n.chooseTopic(QStringLiteral("It's"));
        QCOMPARE(n.items(p->List5), (QStringList{"A", "A", "B", " "}));
        QCOMPARE(p->Text7->text(), QStringLiteral("一つ目"));
        QCOMPARE(p->List5->currentRow(), 0);

        p->List5->choose(2);
        QCOMPARE(p->Text7->text(), QStringLiteral("三つ目"));
        QCOMPARE(p->Text8->text(), QStringLiteral("s3"));

        p->Data3Buttons[0]->click(); // first
        QCOMPARE(p->Text7->text(), QStringLiteral("一つ目"));
        QCOMPARE(p->List5->currentRow(), 0);
        p->Data3Buttons[1]->click(); // previous, on the first row
        QCOMPARE(p->Text7->text(), QStringLiteral("一つ目"));
        p->Data3Buttons[2]->click(); // next: the same subtopic
        QCOMPARE(p->Text7->text(), QStringLiteral("二つ目"));
        QCOMPARE(p->List5->currentRow(), 0);
        p->Data3Buttons[2]->click();
        QCOMPARE(p->List5->currentRow(), 2);
        p->Data3Buttons[3]->click(); // last: a subtopic without a value
        QCOMPARE(p->Text7->text(), QStringLiteral("四つ目"));
        QCOMPARE(p->List5->currentRow(), 3);
        p->Data3Buttons[2]->click(); // next, on the last row
        QCOMPARE(p->Text7->text(), QStringLiteral("四つ目"));

        // Without a chosen topic, choosing a subtopic does nothing.
        p->List4->choose(-1);
        p->List5->choose(2);
        QCOMPARE(p->Text7->text(), QStringLiteral("四つ目"));
        QVERIFY(n.s.folder.messages.isEmpty());
    }

    void aNewQuoteIsKeptWhenWrittenAndRemovedWhenLeftEmpty_data() {
        QTest::addColumn<bool>("write");
        QTest::newRow("left empty") << false;
        QTest::newRow("written") << true;
    }
    void aNewQuoteIsKeptWhenWrittenAndRemovedWhenLeftEmpty() {
        QFETCH(bool, write);
        Notebook n(QDate(2004, 9, 5));
        n.addQuote(QStringLiteral("愛"), QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("q"));
        n.open();
        QuoteNotebookPage* p = n.page;
        p->Option2[0]->click();
        QVERIFY(p->WriteView->isVisible());
        QVERIFY(!p->Frame4->isVisible());
        QVERIFY(!n.data3()->isReadOnly());
        QVERIFY(!p->Data3Bar->isEnabled());
        auto rows = n.quotes();
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1], (QVariantList{"主題", "副題2004/09/05", " ", " "}));
        QCOMPARE(p->Combo1->currentText(), QStringLiteral("主題"));
        QCOMPARE(p->Text9->text(), QStringLiteral("副題2004/09/05"));
        QCOMPARE(p->Combo1->count(), 1);
        QCOMPARE(p->Combo2->itemText(0), QStringLiteral("A"));
        QVERIFY(p->Text6->edit()->hasFocus());
        if (write) {
            testsupport::typeOver(p->Combo1, QStringLiteral("It's"));
            testsupport::typeOver(p->Text9, QStringLiteral("副"));
            testsupport::typeOver(p->Text5, QStringLiteral("\"出典\""));
            testsupport::typeOver(p->Text6, QStringLiteral("一行目\n二行目"));
        }
        p->Option2[1]->click();
        rows = n.quotes();
        QCOMPARE(rows.size(), size_t(write ? 2 : 1));
        if (write)
            QCOMPARE(rows[1], (QVariantList{"It's", "副", "\"出典\"", "一行目\r\n二行目"}));
        QCOMPARE(n.items(p->List4).size(), write ? 2 : 1);
        QVERIFY(n.s.folder.messages.isEmpty());
    }

    // A new quote removed because it was left empty takes its keys with it: the 主題 and 副題 boxes of the next
    // mode do not show them as if the row were still there.
    void theKeysOfARemovedNewQuoteGoWithIt() {
        Notebook n(QDate(2004, 9, 5));
        n.addQuote(QStringLiteral("愛"), QStringLiteral("A"), QStringLiteral("s"), QStringLiteral("q"));
        n.open();
        QuoteNotebookPage* p = n.page;
        p->Option2[0]->click();
        QCOMPARE(p->Text9->text(), QStringLiteral("副題2004/09/05"));
        p->Option2[3]->click();
        QCOMPARE(n.quotes().size(), size_t(1));
        for (platform::TextBox* box : {p->Text10, p->Text11, p->Text8})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + QLatin1Char('=') + box->text()));
        QCOMPARE(p->Text7->text(), QString());
        QVERIFY(n.s.folder.messages.isEmpty());
    }

    // Only the row the write-new mode made is removed: a stored quote that is a lone blank stays.
    void aStoredBlankQuoteIsNeverTakenForAnUnwrittenOne() {
        Notebook n;
        n.addQuote(QStringLiteral("愛"), QStringLiteral("A"), QStringLiteral("s"), QStringLiteral(" "));
        n.open();
        n.chooseTopic(QStringLiteral("愛"));
        n.page->Option2[3]->click();
        n.page->Option2[2]->click();
        n.doubleClickGridRow(0);
        n.page->Option2[1]->click();
        QCOMPARE(n.quotes().size(), size_t(1));
    }

    void theCorrectionGridEditsAndDeletesQuotes() {
        Notebook n;
        const QString lines = QStringLiteral("一行目\r\n二行目");
        n.addQuote(QStringLiteral("愛"), QStringLiteral("A"), QStringLiteral("s1"), lines);
        n.addQuote(QStringLiteral("愛"), QStringLiteral("B"), QStringLiteral("s2"), QStringLiteral("q2"));
        n.addQuote(QStringLiteral("時"), QStringLiteral("C"), QStringLiteral("s3"), QStringLiteral("q3"));
        n.open();
        QuoteNotebookPage* p = n.page;
        p->Option2[2]->click();
        QVERIFY(p->Picture10->isVisible());
        QVERIFY(p->Command3->isVisible());
        QVERIFY(!p->Frame4->isVisible());
        QCOMPARE(p->Picture10->gridWidth(), 15900);
        QCOMPARE(p->Picture10->rowCount(), 3);
        QCOMPARE(p->Picture10->columns()[3].name, QStringLiteral("名句・名言"));
        QCOMPARE(p->Picture10->cellText(0, 3), QStringLiteral("一行目"));

        n.doubleClickGridRow(0);
        QVERIFY(p->Text18[4]->isVisible());
        QCOMPARE(p->Text18[4]->text(), lines);
        testsupport::typeOver(p->Text18[3], QStringLiteral("Tom's"));
        n.doubleClickGridRow(2);
        auto rows = n.quotes();
        QCOMPARE(rows[0], (QVariantList{"愛", "A", "Tom's", lines}));

        p->Command3->click(); // the third row, double-clicked last
        rows = n.quotes();
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1][3].toString(), QStringLiteral("q2"));
        QCOMPARE(p->Picture10->rowCount(), 2);
    }

    // The quote boxes give back what they were given: browsing a quote of several lines, then moving through
    // the rows in the modes that write, never turns its CR LF into LF.
    void quotesOfSeveralLinesKeepTheirLineBreaks() {
        Notebook n;
        const QString lines = QStringLiteral("一行目\r\n二行目\r三行目\n四行目");
        n.addQuote(QStringLiteral("愛"), QStringLiteral("A"), QStringLiteral("s"), lines);
        n.addQuote(QStringLiteral("愛"), QStringLiteral("B"), QStringLiteral("s"), QStringLiteral("q"));
        n.open();
        n.chooseTopic(QStringLiteral("愛"));
        QCOMPARE(n.page->Text7->edit()->toPlainText(), QStringLiteral("一行目\n二行目\n三行目\n四行目"));
        n.page->Option2[2]->click();
        n.doubleClickGridRow(0);
        n.doubleClickGridRow(1);
        n.page->Option2[0]->click();
        n.page->Option2[1]->click();
        QCOMPARE(n.quotes()[0][3].toString(), lines);
    }

    // `sqlite3 VovUdid.mdb 'begin exclusive;'` held open while a new quote is written: leaving the mode says so
    // and keeps the quote where it was typed; without the lock the same click saves it.
    void aLockedFileKeepsTheQuoteBeingWritten() {
        Notebook n;
        n.open();
        QuoteNotebookPage* p = n.page;
        p->Option2[0]->click();
        testsupport::typeOver(p->Text6, QStringLiteral("It's \"mine\""));
        {
            HeldLock lock(n.path());
            p->Option2[1]->click();
            QCOMPARE(n.s.folder.messages.size(), 1);
            QVERIFY(n.s.folder.messages[0].text.contains(QStringLiteral("他のプログラムが使用中")));
            QVERIFY(p->WriteView->isVisible());
            QVERIFY(p->Option2[0]->isChecked());
            QCOMPARE(p->Text6->text(), QStringLiteral("It's \"mine\""));
        }
        p->Option2[1]->click();
        QVERIFY(p->Frame4->isVisible());
        QCOMPARE(n.quotes().back()[3].toString(), QStringLiteral("It's \"mine\""));

        // Leaving the notebook while writing and coming back saves it too.
        p->Option2[0]->click();
        testsupport::typeOver(p->Text6, QStringLiteral("second"));
        n.s.form.Image1_Click(0);
        n.s.form.Image1_Click(3);
        QVERIFY(p->Option2[1]->isChecked());
        QCOMPARE(n.quotes().back()[3].toString(), QStringLiteral("second"));
    }
};

RERAVI_TEST_MAIN(QuoteNotebookTest)
#include "QuoteNotebookTest.moc"
