// Write mode of the return-visit notebook, driven through the main window: the write button's checks and
// writes, the name box, the visit date picker and stepper, and the fonts of the text boxes.
#include "VisitsStarted.h"

#include "platform/ImageBox.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "prefs/Settings.h"
#include "service/ServiceRecordPage.h"
#include "store/Database.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>

namespace {

const QString Confirm = QStringLiteral("ご確認");
const QString Question = QStringLiteral("年月日・時間は正確ですか？");
const QString Written = QStringLiteral("書き込みました・・・");

// Write mode with a whole visit typed in.
void fillForm(VisitsStarted& s, const QString& name, const QString& time = QStringLiteral("10:00")) {
    visits::ReturnVisitPage* p = s.page();
    // Clicking Option3[1] opens write mode, and the check that Frame6 shows stops the fill early
    // if it did not.
    QTest::mouseClick(p->Option3[1], Qt::LeftButton);
    QVERIFY(p->Frame6->isVisible());
    p->Combo3->setEditText(time);
    p->Combo4->setFocus();
    // The name is sent as one key event carrying text, as typing would send it, after selecting
    // the shown text so the name replaces the placeholder instead of being added to it.
    p->Combo4->lineEdit()->selectAll();
    QTest::sendKeyEvent(QTest::Click, p->Combo4->lineEdit(), Qt::Key_unknown, name, Qt::NoModifier);
    // The other three boxes get text that differs from their placeholder words, so a filled form
    // writes real values.
    p->Text15->setText(QStringLiteral("大阪市北区1-1"));
    p->Text16->setText(QStringLiteral("初めての訪問"));
    p->Text17->setText(QStringLiteral("犬がいる"));
}

// Gathers the text of every recorded message in the order shown, so a test can compare the whole
// sequence at once, and an empty list proves nothing was shown.
QStringList messageTexts(const VisitsStarted& s) {
    QStringList texts;
    for (const platform::MsgRequest& m : s.folder.messages)
        texts << m.text;
    return texts;
}

// Clicks a day number in the open date picker.
void clickPickerDay(visits::ReturnVisitPage* p, int day) {
    // Finds the grid cell of the day and clicks 0.3 of a cell in from its top-left corner, which
    // keeps the click inside the cell and off its borders; platform::px turns the grid's units
    // into the pixel point the click needs.
    const visits::PickerGrid& g = p->pickerGrid();
    // A day of -1 picks a leading day of the month before: on the September 2004 picker it lands
    // on 2004/08/30, as asserted below.
    const visits::PickerCell c = visits::cellOf(g, day);
    QTest::mouseClick(p->Picture7, Qt::LeftButton, {},
                      QPoint(platform::px(visits::cellX(g, c.column) + 0.3 * g.cellWidth),
                             platform::px(visits::cellY(g, c.row) + 0.3 * g.cellHeight)));
}

} // namespace

// Each slot builds its own VisitsStarted fixture, drives the page with clicks, key events and
// emitted signals, then checks the recorded messages and the rows read back from the store.
class VisitEntryTest : public QObject {
    Q_OBJECT
private slots:
    // Each row empties one box of a filled form, or queues a No answer, then gives the one message
    // expected and the text the box must show afterwards.
    void theWriteButtonStopsEarly_data() {
        QTest::addColumn<QString>("box"); // the box emptied before writing, or "no" to answer the question No
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after"); // the box's text afterwards
        // clang-format off
        QTest::newRow("no time") << "Combo3" << "日付を指定してください・・・" << "";
        QTest::newRow("no name") << "Combo4" << "名前を入力してください・・・" << "";
        // The name box showing its own placeholder word counts as no name and gets the same
        // message as an empty box.
        QTest::newRow("the name placeholder") << "氏名" << "名前を入力してください・・・" << "氏名";
        // An empty address, visit text or notes box stops the write with no message at all, and
        // the box gets its placeholder word back.
        QTest::newRow("no address") << "Text15" << "" << "住所";
        QTest::newRow("no visit text") << "Text16" << "" << "記録";
        QTest::newRow("no notes") << "Text17" << "" << "情報";
        // Here no box is emptied, so the question itself is the only message and the after column
        // is not checked.
        QTest::newRow("answered No") << "no" << Question << "";
        // clang-format on
    }
    void theWriteButtonStopsEarly() {
        QFETCH(QString, box);
        QFETCH(QString, message);
        QFETCH(QString, after);
        VisitsStarted s;
        s.open();
        // The window must be active for the focus check on the emptied combo box to hold.
        QApplication::setActiveWindow(&s.form());
        fillForm(s, QStringLiteral("山本 太郎"));
        visits::ReturnVisitPage* p = s.page();
        QWidget* emptied = nullptr;
        if (box == "Combo3" || box == "Combo4" || box == "氏名") {
            QComboBox* combo = box == "Combo3" ? p->Combo3 : p->Combo4;
            // Only the placeholder row puts text back into Combo4; the others leave the combo box
            // empty.
            combo->setEditText(box == "氏名" ? box : QString());
            emptied = combo;
        } else if (box == "Text15") {
            p->Text15->clear();
            emptied = p->Text15;
        } else if (box == "Text16") {
            p->Text16->setText(QString());
            emptied = p->Text16;
        } else if (box == "Text17") {
            p->Text17->setText(QString());
            emptied = p->Text17;
        } else {
            // No is queued as the answer to the question the write button asks.
            s.folder.answers << platform::MsgAnswer::No;
        }
        p->Command7->click();
        // Rows with no message must show nothing, so even the question must not be asked before
        // the write stops.
        QCOMPARE(messageTexts(s), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(s.folder.messages[0].title, Confirm);
        // The emptied box is checked according to its type; a combo box must also hold the focus,
        // ready for retyping.
        if (auto* combo = qobject_cast<QComboBox*>(emptied)) {
            QCOMPARE(combo->currentText(), after);
            QVERIFY(combo->hasFocus());
        } else if (auto* line = qobject_cast<QLineEdit*>(emptied)) {
            QCOMPARE(line->text(), after);
        } else if (auto* text = qobject_cast<platform::MultiLineText*>(emptied)) {
            QCOMPARE(text->text(), after);
        }
        // A stopped write must leave both tables empty and turn eventEnable back on.
        QCOMPARE(s.visitRows().size(), size_t(0));
        QCOMPARE(s.personRows().size(), size_t(0));
        QVERIFY(s.form().state().eventEnable);
        // A placeholder put back is stored as it stands by the next press.
        if (box.startsWith(QLatin1String("Text"))) {
            p->Command7->click();
            // The second press writes one visit, since the restored placeholder now fills the
            // emptied box.
            QCOMPARE(s.visitRows().size(), size_t(1));
        }
    }

    // Only a name typed, every other box as write mode shows it: the visit text is stored as the word "記録"
    // alone, the address and notes as their words.
    void aVisitWrittenUntouchedStoresThePlaceholderWords() {
        VisitsStarted s;
        s.open();
        QApplication::setActiveWindow(&s.form());
        visits::ReturnVisitPage* p = s.page();
        QTest::mouseClick(p->Option3[1], Qt::LeftButton);
        p->Combo4->setFocus();
        p->Combo4->lineEdit()->selectAll();
        QTest::sendKeyEvent(QTest::Click, p->Combo4->lineEdit(), Qt::Key_unknown, QStringLiteral("佐藤"),
                            Qt::NoModifier);
        p->Command7->click();
        // A successful write shows the question first and the written notice after it.
        QCOMPARE(messageTexts(s), (QStringList{Question, Written}));
        // With only a name typed, the time is 14:00, as the fresh form shows it, and 2004/09/15
        // falls in service year 2005.
        QCOMPARE(s.visitRows(), (std::vector<QVariantList>{{"2004/09/15", "14:00", "佐藤", "記録", 2005}}));
        // The two middle columns hold a single space when nothing is chosen for them.
        QCOMPARE(s.personRows(), (std::vector<QVariantList>{{"佐藤", "住所", " ", " ", "情報"}}));
    }

    void writingAddsThenReplaces() {
        VisitsStarted s;
        // Three maps are stored so List8[0] has items to choose from.
        for (const char* map : {"1", "2", "3"})
            s.addMap(QString::fromLatin1(map));
        s.open();
        visits::ReturnVisitPage* p = s.page();
        fillForm(s, QStringLiteral("山本 太郎"));
        QCOMPARE(VisitsStarted::items(p->List8[0]), (QStringList{"1", "2", "3"}));
        QCOMPARE(p->List8[1]->count(), 0);
        // Choosing the second item stores "2" in the person row's third column.
        p->List8[0]->choose(1);
        p->Command7->click();
        QCOMPARE(messageTexts(s), (QStringList{Question, Written}));
        // The question is asked with Yes and No buttons.
        QCOMPARE(s.folder.messages[0].buttons, platform::MsgButtons::YesNo);
        QCOMPARE(s.visitRows(),
                 (std::vector<QVariantList>{{"2004/09/15", "10:00", "山本 太郎", "初めての訪問", 2005}}));
        QCOMPARE(s.personRows(), (std::vector<QVariantList>{{"山本 太郎", "大阪市北区1-1", "2", " ", "犬がいる"}}));

        // The form is ready for the next visit, and offers the name just written.
        QCOMPARE(p->txtdate->text(), QStringLiteral("2004/09/15"));
        QCOMPARE(p->Combo3->currentText(), QStringLiteral("14:00"));
        QCOMPARE(p->Combo4->currentText(), QStringLiteral("氏名"));
        QCOMPARE(p->Text15->text(), QStringLiteral("住所"));
        QCOMPARE(p->Text16->text(), QStringLiteral("記録"));
        QCOMPARE(p->Text16->textCursor().selectedText(), QStringLiteral("記録"));
        QCOMPARE(p->Text17->text(), QStringLiteral("情報"));
        QCOMPARE(p->List8[0]->selectedItems().size(), 0);
        // The name just written becomes an item of Combo4.
        QVERIFY(p->Combo4->findText(QStringLiteral("山本 太郎")) >= 0);

        // Picking the name shows the person; the time of a stored visit and a click into the text show it.
        p->Combo4->setCurrentIndex(p->Combo4->findText(QStringLiteral("山本 太郎")));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run what a
        // user's pick would run.
        emit p->Combo4->activated(p->Combo4->currentIndex());
        QCOMPARE(p->Text15->text(), QStringLiteral("大阪市北区1-1"));
        QCOMPARE(p->Text17->text(), QStringLiteral("犬がいる"));
        // The person's stored map is chosen again in List8[0].
        QCOMPARE(p->List8[0]->currentItem()->text(), QStringLiteral("2"));
        // Picking the name leaves the time at 14:00, and with no visit stored at that time the
        // visit text stays the placeholder.
        QCOMPARE(p->Combo3->currentText(), QStringLiteral("14:00"));
        QCOMPARE(p->Text16->text(), QStringLiteral("記録"));
        // Once the time matches the stored visit's 10:00, a click into the visit text brings that
        // visit's text back.
        p->Combo3->setEditText(QStringLiteral("10:00"));
        QTest::mouseClick(p->Text16->viewport(), Qt::LeftButton);
        QCOMPARE(p->Text16->text(), QStringLiteral("初めての訪問"));

        // The same date, time and name again: the visit text is replaced, the person updated.
        p->Text16->setText(QStringLiteral("二回目の話"));
        p->Text15->setText(QStringLiteral("大阪市中央区"));
        p->Command7->click();
        // Date, time and name all match the stored visit, so there is still one visit row, with
        // the new text, and the person row takes the new address.
        QCOMPARE(s.visitRows(), (std::vector<QVariantList>{{"2004/09/15", "10:00", "山本 太郎", "二回目の話", 2005}}));
        QCOMPARE(s.personRows(), (std::vector<QVariantList>{{"山本 太郎", "大阪市中央区", "2", " ", "犬がいる"}}));

        // The same name on another date, in another service year: a new visit, the one person updated.
        p->setVisitDate(QDate(2004, 8, 31));
        // The name is set as edit text here, because the form was reset to its placeholders after
        // the last write.
        p->Combo4->setEditText(QStringLiteral("山本 太郎"));
        p->Text16->setText(QStringLiteral("三回目"));
        p->Text17->setText(QStringLiteral("引っ越し予定"));
        p->Command7->click();
        const auto visits = s.visitRows();
        QCOMPARE(visits.size(), size_t(2));
        QCOMPARE(visits[1], (QVariantList{"2004/08/31", "14:00", "山本 太郎", "三回目", 2004}));
        // The write stores the form as it stands: the address is back to its placeholder word and
        // no map is chosen, so both overwrite the stored person.
        QCOMPARE(s.personRows(), (std::vector<QVariantList>{{"山本 太郎", "住所", " ", " ", "引っ越し予定"}}));
    }

    void theNameBoxOffersEachPersonOnce() {
        VisitsStarted s;
        // "Bob" and "bob" differ only in case, and the empty string is a stored empty name.
        for (const char* name : {"Bob", "木村", "bob", "", "Ann"})
            s.addPerson(QString::fromUtf8(name));
        // These two rows set only the address, so their name is null.
        store::insertRow(s.path(), store::PersonTable, {{QStringLiteral("住所"), QStringLiteral("名前のない人")}});
        store::insertRow(s.path(), store::PersonTable, {{QStringLiteral("住所"), QStringLiteral("もう一人")}});
        s.open();
        QTest::mouseClick(s.page()->Option3[1], Qt::LeftButton);
        QStringList offered;
        for (int i = 0; i < s.page()->Combo4->count(); ++i)
            offered << s.page()->Combo4->itemText(i);
        // As the engine's DISTINCT lists them: case-blind, in stored order, a missing name once as a blank.
        QStringList distinct;
        for (const QVariantList& row :
             store::selectRows(s.path(), QStringLiteral("SELECT DISTINCT 氏名 FROM 再訪問の記録2")))
            distinct << (row[0].isValid() ? row[0].toString() : QStringLiteral(" "));
        QCOMPARE(offered, distinct);
        // "bob" is dropped as a duplicate of "Bob", the empty name stays, and the two null names
        // become one " " at the end.
        QCOMPARE(offered, (QStringList{"Bob", "木村", "", "Ann", " "}));
        // Listing the names does not change the placeholder shown.
        QCOMPARE(s.page()->Combo4->currentText(), QStringLiteral("氏名"));
        // A new name that begins like a stored one stays as typed.
        QApplication::setActiveWindow(&s.form());
        QLineEdit* typed = s.page()->Combo4->lineEdit();
        typed->setFocus();
        // The focus check makes sure the keys below reach a focused box, as a user's typing would.
        QVERIFY(typed->hasFocus());
        typed->selectAll();
        QTest::sendKeyEvent(QTest::Click, typed, Qt::Key_unknown, QStringLiteral("木"), Qt::NoModifier);
        QTest::keyClicks(typed, QStringLiteral("B"));
        // "木" begins the stored "木村", yet the typed text is not completed to it.
        QCOMPARE(s.page()->Combo4->currentText(), QStringLiteral("木B"));
        typed->clear();
        QTest::keyClicks(typed, QStringLiteral("B"));
        // "B" alone stays "B" although the stored "Bob" begins with it.
        QCOMPARE(s.page()->Combo4->currentText(), QStringLiteral("B"));
    }

    void typedVisitTextIsKept() {
        VisitsStarted s;
        // The stored visit has the fixture's date and the fresh form's 14:00, so picking the name
        // finds it.
        s.addVisit("2004/09/15", "14:00", "木村", "前回の話");
        s.addPerson("木村", "京都市", "", "", "朝は不在");
        s.open();
        visits::ReturnVisitPage* p = s.page();
        QTest::mouseClick(p->Option3[1], Qt::LeftButton);
        p->Combo4->setCurrentIndex(p->Combo4->findText(QStringLiteral("木村")));
        emit p->Combo4->activated(p->Combo4->currentIndex());
        // Picking the name loads the stored visit's text into Text16.
        QCOMPARE(p->Text16->text(), QStringLiteral("前回の話"));
        p->Text16->setText(QStringLiteral("前回の話。今日は聖書を読んだ"));
        QTest::mouseClick(p->Text16->viewport(), Qt::LeftButton);
        // Neither a click into the box nor picking the name again replaces text the user has
        // changed.
        QCOMPARE(p->Text16->text(), QStringLiteral("前回の話。今日は聖書を読んだ"));
        emit p->Combo4->activated(p->Combo4->currentIndex());
        QCOMPARE(p->Text16->text(), QStringLiteral("前回の話。今日は聖書を読んだ"));
    }

    // The form cannot choose a region number, so writing a visit keeps the one stored for the person.
    void aStoredRegionNumberIsKept() {
        VisitsStarted s;
        s.addMap(QStringLiteral("7"));
        s.addPerson(QStringLiteral("木村"), QStringLiteral("京都市"), QStringLiteral("7"), QStringLiteral("3-2"),
                    QStringLiteral("朝は不在"));
        s.open();
        fillForm(s, QStringLiteral("木村"));
        s.page()->Command7->click();
        // Nothing was chosen in List8[0], so the map column becomes " ", while the stored "3-2" is
        // kept and the address and notes take the form's values.
        QCOMPARE(s.personRows(), (std::vector<QVariantList>{{"木村", "大阪市北区1-1", " ", "3-2", "犬がいる"}}));
    }

    // A visit typed and not yet written survives leaving the notebook (Ctrl+A slips easily from a text box)
    // and comes back when write mode opens again; once written, the form starts afresh.
    void aVisitTypedAndLeftComesBack() {
        VisitsStarted s;
        s.addMap(QStringLiteral("7"));
        s.open();
        QApplication::setActiveWindow(&s.form());
        fillForm(s, QStringLiteral("山本 太郎"), QStringLiteral("16:00"));
        visits::ReturnVisitPage* p = s.page();
        // Choosing the first item picks the map "7", checked again after the return.
        p->List8[0]->choose(0);
        p->VScroll1->setValue(p->VScroll1->value() + 1); // one day back
        // The date after the step is kept to compare once write mode opens again.
        const QString date = p->txtdate->text();
        s.form().findChild<QAction*>(QStringLiteral("a101"))->trigger();
        s.form().findChild<QAction*>(QStringLiteral("a102"))->trigger();
        // After these two actions write mode's frame is hidden.
        QVERIFY(p->Frame6->isHidden());
        QTest::mouseClick(p->Option3[1], Qt::LeftButton);
        // Every value typed, the stepped date and the chosen map come back as they were left.
        QCOMPARE(p->txtdate->text(), date);
        QCOMPARE(p->Combo3->currentText(), QStringLiteral("16:00"));
        QCOMPARE(p->Combo4->currentText(), QStringLiteral("山本 太郎"));
        QCOMPARE(p->Text15->text(), QStringLiteral("大阪市北区1-1"));
        QCOMPARE(p->Text16->text(), QStringLiteral("初めての訪問"));
        QCOMPARE(p->Text17->text(), QStringLiteral("犬がいる"));
        QCOMPARE(p->List8[0]->currentItem()->text(), QStringLiteral("7"));
        p->Command7->click();
        QCOMPARE(s.visitRows().size(), size_t(1));
        // After the write the visit text is back to its placeholder word.
        QCOMPARE(p->Text16->text(), QStringLiteral("記録"));
        QTest::mouseClick(p->Option3[0], Qt::LeftButton);
        QTest::mouseClick(p->Option3[1], Qt::LeftButton);
        // Leaving write mode and opening it again after a write shows the placeholders, not the
        // visit just written.
        QCOMPARE(p->Text15->text(), QStringLiteral("住所"));
    }

    // Closing with a visit typed and not written asks first; No keeps the window with the visit in the form.
    void closingAsksForAnUnwrittenVisit_data() {
        QTest::addColumn<bool>("leaveWriteMode");
        QTest::addColumn<bool>("leaveNotebook");
        // clang-format off
        QTest::newRow("in the form")         << false << false;
        // Option3[0] leaves write mode before closing.
        QTest::newRow("after browse mode")   << true  << false;
        // Image1_Click(2) moves the window to another notebook before closing.
        QTest::newRow("after another notebook") << false << true;
        // clang-format on
    }
    void closingAsksForAnUnwrittenVisit() {
        QFETCH(bool, leaveWriteMode);
        QFETCH(bool, leaveNotebook);
        VisitsStarted s;
        s.open();
        fillForm(s, QStringLiteral("山本 太郎"));
        visits::ReturnVisitPage* p = s.page();
        if (leaveWriteMode)
            QTest::mouseClick(p->Option3[0], Qt::LeftButton);
        if (leaveNotebook)
            s.form().Image1_Click(2);

        // Earlier messages are cleared so only those shown by closing are counted.
        s.folder.messages.clear();
        s.folder.answers << platform::MsgAnswer::No;
        // close() returns false when the answer is No, so the window stays.
        QVERIFY(!s.form().close());
        QCOMPARE(messageTexts(s), QStringList{QStringLiteral(
                                      "書き込んでいない再訪問の記録があります。\r\n書き込まずに終了しますか・・・")});
        // Even after leaving write mode or the notebook, a refused close shows the notebook, write
        // mode and the typed visit again.
        QVERIFY(s.form().isVisible());
        QVERIFY(s.form().visitsPage()->isVisible());
        QVERIFY(p->Frame6->isVisible());
        QCOMPARE(p->Text16->text(), QStringLiteral("初めての訪問"));

        // Yes lets the window close without writing the visit.
        s.folder.answers << platform::MsgAnswer::Yes;
        QVERIFY(s.form().close());
        QCOMPARE(s.visitRows().size(), size_t(0));
    }

    // Nothing to lose, nothing asked: the form as it opens, blanks typed, or the visit written.
    void closingAsksNothingWithoutAnUnwrittenVisit_data() {
        QTest::addColumn<QString>("visitText");
        QTest::addColumn<bool>("write");
        // clang-format off
        QTest::newRow("placeholder")  << QString()                  << false;
        // Text made only of spaces and line breaks counts as nothing typed.
        QTest::newRow("blanks")       << QStringLiteral("  \r\n ")  << false;
        QTest::newRow("written")      << QStringLiteral("再訪問")   << true;
        // clang-format on
    }
    void closingAsksNothingWithoutAnUnwrittenVisit() {
        QFETCH(QString, visitText);
        QFETCH(bool, write);
        VisitsStarted s;
        s.open();
        QTest::mouseClick(s.page()->Option3[1], Qt::LeftButton);
        if (write)
            fillForm(s, QStringLiteral("山本 太郎"));
        // The visit text is set after fillForm, so it overrides fillForm's text in the written
        // row.
        if (!visitText.isNull())
            s.page()->Text16->setText(visitText);
        if (write)
            s.page()->Command7->click();
        // The write's own messages are cleared, so the check below sees only what closing shows.
        s.folder.messages.clear();
        QVERIFY(s.form().close());
        QCOMPARE(messageTexts(s), QStringList{});
        QCOMPARE(s.visitRows().size(), size_t(write ? 1 : 0));
    }

    void quotesSurviveARestart() {
        const QString name = QStringLiteral("O'Brien \"Bob\"");
        // Quote characters and SQL-like text must be stored and read back as plain text.
        const QString text = QStringLiteral("It's fine'; DROP TABLE 区域; --");
        VisitsStarted s;
        s.open();
        fillForm(s, name);
        s.page()->Text15->setText(QStringLiteral("1-2 'A' St."));
        s.page()->Text16->setText(text);
        s.page()->Command7->click();

        // After the restart everything is read back from the stored file, not from the form.
        s.restart();
        visits::ReturnVisitPage* p = s.page();
        QCOMPARE(s.names(), QStringList{name});
        s.choose(name);
        // Text13 shows the visit as date, time and "の記録", a CRLF, then the text unchanged.
        QCOMPARE(p->Text13->text(), QStringLiteral("2004/09/15 10:00 の記録\r\n") + text);
        QCOMPARE(p->Label18[1]->text(), QStringLiteral("1-2 'A' St."));
        // The name box finds the person again.
        QTest::mouseClick(p->Option3[1], Qt::LeftButton);
        p->Combo4->setCurrentIndex(p->Combo4->findText(name));
        emit p->Combo4->activated(p->Combo4->currentIndex());
        QCOMPARE(p->Text15->text(), QStringLiteral("1-2 'A' St."));
    }

    void aFailedWriteWritesNothingAndKeepsTheForm_data() {
        QTest::addColumn<QString>("trouble");
        // One row holds a lock on the whole file from a second connection.
        QTest::newRow("another program holds the file") << "lock";
        // The other refuses inserts into the person table with a trigger, so the write fails after
        // the visit row is already in.
        QTest::newRow("the person row is refused after the visit went in") << "refused";
    }
    void aFailedWriteWritesNothingAndKeepsTheForm() {
        QFETCH(QString, trouble);
        // A lock is waited for a moment only.
        store::Database::setBusyTimeout(200);
        // The guard puts the timeout back even when a failed check returns from the test early.
        const auto restore = qScopeGuard([] { store::Database::setBusyTimeout(5000); });
        VisitsStarted s;
        s.open();
        fillForm(s, QStringLiteral("山本 太郎"));
        visits::ReturnVisitPage* p = s.page();
        {
            // A second connection to the same file, closed at the end of this block.
            Probe other(s.path());
            if (trouble == "lock")
                other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            else
                other.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 再訪問の記録2 "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            p->Command7->click();
            // Two messages are shown: the question, then a critical error naming the trouble.
            QCOMPARE(s.folder.messages.size(), 2);
            QCOMPARE(s.folder.messages[1].icon, platform::MsgIcon::Critical);
            if (trouble == "lock")
                QVERIFY(s.folder.messages[1].text.contains(QStringLiteral("他のプログラムが使用中")));
            else
                QVERIFY(s.folder.messages[1].text.contains(QStringLiteral("refused")));
            // The lock or the trigger is removed before the second press so that write can
            // succeed.
            if (trouble == "lock")
                other.exec(QStringLiteral("ROLLBACK"));
            else
                other.exec(QStringLiteral("DROP TRIGGER refuse"));
        }
        // No visit row remains even in the trigger case, where the visit went in before the person
        // row was refused.
        QCOMPARE(s.visitRows().size(), size_t(0));
        QCOMPARE(s.personRows().size(), size_t(0));
        QCOMPARE(p->Combo4->currentText(), QStringLiteral("山本 太郎"));
        QCOMPARE(p->Text15->text(), QStringLiteral("大阪市北区1-1"));
        QCOMPARE(p->Text16->text(), QStringLiteral("初めての訪問"));
        QCOMPARE(p->Text17->text(), QStringLiteral("犬がいる"));
        // The form keeps every typed value and eventEnable is back on, so the user can press
        // again.
        QVERIFY(s.form().state().eventEnable);
        // Once the trouble is gone, the same press writes both.
        p->Command7->click();
        QCOMPARE(s.visitRows().size(), size_t(1));
        QCOMPARE(s.personRows().size(), size_t(1));
        QCOMPARE(s.folder.messages.last().text, Written);
    }

    void thePickerPicksAndStepsWithoutTouchingTheMonthCalendar() {
        VisitsStarted s;
        s.open();
        // The service page's month calendar is measured first, to check later that the picker left
        // it unchanged.
        s.form().Image1_Click(0);
        service::ServiceRecordPage* service = s.form().servicePage();
        const service::CellGeometry cells = service->cells();
        const int firstWeekday = service->firstWeekday(), days = service->daysInMonth();
        const QRect marker = service->Shpday->geometry();

        s.form().Image1_Click(1);
        visits::ReturnVisitPage* p = s.page();
        QTest::mouseClick(p->Option3[1], Qt::LeftButton);
        QCOMPARE(p->txtdate->text(), QStringLiteral("2004/09/15"));
        // A click on the date label opens the picker on the month of the date shown.
        QTest::mouseClick(p->txtdate, Qt::LeftButton);
        QVERIFY(p->Picture7->isVisible());
        QCOMPARE(p->pickerGrid().month, 9);

        // A day of the same month: the mark moves, drawn once, as a fresh drawing of that day shows it.
        clickPickerDay(p, 20);
        // Picking a day closes the picker and writes the day into the label.
        QVERIFY(!p->Picture7->isVisible());
        QCOMPARE(p->txtdate->text(), QStringLiteral("2004/09/20"));
        const QImage picked = p->Picture7->canvas();
        p->DispCalender();
        QCOMPARE(p->Picture7->canvas(), picked);

        // A leading day of August, then the picker opens on August; a second click on the label closes it.
        QTest::mouseClick(p->txtdate, Qt::LeftButton);
        clickPickerDay(p, -1);
        // A leading day from the month before sets a date in that month.
        QCOMPARE(p->txtdate->text(), QStringLiteral("2004/08/30"));
        QTest::mouseClick(p->txtdate, Qt::LeftButton);
        // The picker then opens on August, the month of the new date.
        QCOMPARE(p->pickerGrid().month, 8);
        QVERIFY(p->Picture7->isVisible());
        QTest::mouseClick(p->txtdate, Qt::LeftButton);
        QVERIFY(!p->Picture7->isVisible());
        // A click on the heading picks nothing and closes it.
        QTest::mouseClick(p->txtdate, Qt::LeftButton);
        // A click near the middle of the picker's top edge, on its heading, closes it without
        // picking.
        QTest::mouseClick(p->Picture7, Qt::LeftButton, {}, QPoint(p->Picture7->width() / 2, 12));
        QVERIFY(!p->Picture7->isVisible());
        QCOMPARE(p->txtdate->text(), QStringLiteral("2004/08/30"));
        // Left open when the form is left, it is closed when the form comes back: the next click opens it.
        QTest::mouseClick(p->txtdate, Qt::LeftButton);
        QTest::mouseClick(p->Option3[0], Qt::LeftButton);
        QTest::mouseClick(p->Option3[1], Qt::LeftButton);
        // Leaving write mode and returning closes a picker left open, so the next click on the
        // label opens it, not closes it.
        QVERIFY(!p->Picture7->isVisible());
        QTest::mouseClick(p->txtdate, Qt::LeftButton);
        QVERIFY(p->Picture7->isVisible());
        QTest::mouseClick(p->txtdate, Qt::LeftButton);
        QCOMPARE(p->txtdate->text(), QStringLiteral("2004/08/30"));

        // The stepper: up one day forward, down one day back, over the month end.
        p->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(p->txtdate->text(), QStringLiteral("2004/08/31"));
        p->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(p->txtdate->text(), QStringLiteral("2004/09/01"));
        QCOMPARE(p->VScroll1->value(), 0);
        p->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(p->txtdate->text(), QStringLiteral("2004/08/31"));
        // The picker's date follows the stepper.
        QCOMPARE(p->pickerDate(), QDate(2004, 8, 31));

        // The month calendar is as it was: cells, month, marker and its day hit test.
        s.form().Image1_Click(0);
        // Cell sizes, first weekday, day count and marker must match the values taken before the
        // picker was used.
        QCOMPARE(service->cells().cellWidth, cells.cellWidth);
        QCOMPARE(service->cells().cellHeight, cells.cellHeight);
        QCOMPARE(service->firstWeekday(), firstWeekday);
        QCOMPARE(service->daysInMonth(), days);
        QCOMPARE(service->Shpday->geometry(), marker);
        // The month calendar's selected day is still 15.
        QCOMPARE(s.form().state().selectedDay, 15);
        const service::Cell cell = service::dayCell(20, firstWeekday);
        // A click into the cell of day 20, 0.3 of a cell past the cell's half offsets, must still
        // select that day.
        QTest::mouseClick(
            service->Picture1, Qt::LeftButton, {},
            QPoint(platform::px(cell.column * cells.cellWidth + cells.halfWidth + 0.3 * cells.cellWidth),
                   platform::px(cell.row * cells.cellHeight + cells.halfHeight + 0.3 * cells.cellHeight)));
        QCOMPARE(s.form().state().selectedDay, 20);
    }

    void fontRecordsGoToTheirBoxes() {
        VisitsStarted s;
        // The settings file is written before open(), so the page reads these fonts as it starts.
        prefs::writeSettings(s.folder.file(QStringLiteral("dar.udu")), [] {
            store::Preferences p = prefs::defaultPreferences();
            // Index 1 gives the point size, 2 boldness and 6 the colour, as the checks below
            // expect: 20 points, bold and red text.
            p.fonts[store::VisitLogFont].values[1] = QStringLiteral("20");
            p.fonts[store::VisitLogFont].values[2] = QStringLiteral("True");
            p.fonts[store::VisitLogFont].values[6] = QStringLiteral("255");
            return p;
        }());
        s.open();
        visits::ReturnVisitPage* p = s.page();
        // The visit log font applies to Text13 and Text16 only.
        for (QWidget* box : {static_cast<QWidget*>(p->Text13), static_cast<QWidget*>(p->Text16)}) {
            QCOMPARE(box->font().pointSize(), 20);
            QVERIFY(box->font().bold());
            QCOMPARE(box->palette().color(QPalette::Text), QColor(255, 0, 0));
        }
        // Text14 and Text17 keep the default: 9 points, MS Pゴシック, not bold.
        for (QWidget* box : {static_cast<QWidget*>(p->Text14), static_cast<QWidget*>(p->Text17)}) {
            QCOMPARE(box->font().pointSize(), 9);
            QCOMPARE(box->font().family(), QStringLiteral("MS Pゴシック"));
            QVERIFY(!box->font().bold());
        }
    }

    void everyControlCarriesItsName() {
        // A bare Form1, not the fixture, so only the built controls are checked.
        shell::Form1 form;
        QStringList names{"Frame3(1)", "Option3(0)", "Option3(1)", "Combo5",  "Label19",  "Command7", "List6",
                          "List7",     "Text13",     "Frame5",     "Text14",  "Picture5", "Frame6",   "txtdate",
                          "VScroll1",  "Picture7",   "Combo3",     "Combo4",  "Text15",   "Text16",   "Text17",
                          "List8(0)",  "List8(1)",   "Frame7",     "Picture6"};
        // Label18(0) to Label18(3), four labels in all.
        for (int i = 0; i < 4; ++i)
            names << QStringLiteral("Label18(%1)").arg(i);
        form.visitsPage(); // built when first asked for
        for (const QString& name : names)
            QVERIFY2(form.findChildren<QObject*>(name).size() == 1, qPrintable(name));
        // Picture5's size is set from 3495 by 3210 through platform::px.
        QCOMPARE(form.visitsPage()->Picture5->size(), QSize(platform::px(3495), platform::px(3210)));
        QCOMPARE(form.visitsPage()->Combo5->count(), 6);
        QCOMPARE(form.visitsPage()->Combo5->currentText(), QStringLiteral("すべての人"));
        QCOMPARE(form.visitsPage()->Combo3->count(), 17);
        QCOMPARE(form.visitsPage()->Label19->text(), QStringLiteral("記入した後、右のボタンを押してください ⇒"));
    }
};

RERAVI_TEST_MAIN(VisitEntryTest)
#include "VisitEntryTest.moc"
