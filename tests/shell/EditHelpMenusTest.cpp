// The menus "編集(E)" and "ヘルプ(H)" of the main window: copy and paste on the focused box, the help file or
// the built-in help, the two pages, and the modal about box.
#include "MainWindowFixture.h"

#include "platform/DesktopServices.h"
#include "platform/ImageBox.h"
#include "platform/MultiLineText.h"
#include "shell/EditHelpMenus.h"
#include "shell/Form2.h"
#include "shell/HelpPages.h"
#include "shell/HelpWindow.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace {

// The main window with a recorder in place of the desktop's handler.
struct Menus {
    // The constructor replaces the desktop handler with a recorder that stores each address in
    // `opened` and reports success. Tests can then check what would have gone to the desktop
    // without starting anything outside the program.
    Menus() {
        platform::setDesktopResponder([this](const QUrl& address) {
            opened << address;
            return true;
        });
    }
    // An empty responder is put back on destruction. Without it the recorder, which captures
    // `this`, would outlive the object and catch the next test's addresses.
    ~Menus() { platform::setDesktopResponder({}); }
    Started s;
    // Addresses handed to the desktop, in the order asked for. Empty means nothing left the
    // program.
    QList<QUrl> opened;

    // True only when the start reached the loaded state. Every test checks this before touching a
    // menu.
    bool load() { return s.load() == Form1::LoadResult::Loaded; }
    // Items are found by object name, such as "a201" for コピー. A renamed action makes this return
    // null and the following trigger fail.
    QAction* action(const char* name) { return s.form.findChild<QAction*>(QString::fromLatin1(name)); }
    shell::HelpWindow* help() { return s.form.editHelpMenus()->helpWindow(); }
    // Box 6 is the one-line memo that most of these tests type into and select in.
    QLineEdit* memo() { return s.box(6); }
    // A text area as the return-visit notebook has them, placed in the main window.
    platform::MultiLineText* textArea() {
        // The central widget as parent puts the area inside the main window, so it can hold the
        // focus the edit menu acts on; Qt's parent deletes it with the window.
        auto* area = new platform::MultiLineText(s.form.centralWidget());
        area->setGeometry(10, 10, 200, 80);
        // It must be visible for setFocus to make it the focused widget that copy and paste look
        // at.
        area->show();
        return area;
    }
};

// The anchor goes to `start` and the position moves with KeepAnchor, so `length` characters are
// selected. setTextCursor is needed because textCursor hands back a copy.
void selectIn(QPlainTextEdit* edit, int start, int length) {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

} // namespace

class EditHelpMenusTest : public QObject {
    Q_OBJECT
private slots:
    // One comparison checks order, captions, separators and keys of the help menu. Each item is
    // flattened to "name text key", with a separator as "-" and an empty key.
    void theMenusHoldTheirItemsInOrderWithTheirKeys() {
        Menus m;
        QVERIFY(m.load());
        const QList<QAction*> edit = m.s.form.findChild<QMenu*>(QStringLiteral("a200"))->actions();
        QCOMPARE(edit.size(), 2);
        QCOMPARE(edit[0]->objectName(), QStringLiteral("a201"));
        QCOMPARE(edit[0]->text(), QStringLiteral("コピー"));
        QCOMPARE(edit[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(edit[1]->text(), QStringLiteral("貼り付け"));
        QCOMPARE(edit[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QStringList names;
        for (QAction* a : m.s.form.findChild<QMenu*>(QStringLiteral("a400"))->actions())
            names << a->objectName() + QLatin1Char(' ') + (a->isSeparator() ? QStringLiteral("-") : a->text()) +
                         QLatin1Char(' ') + a->shortcut().toString();
        QCOMPARE(names, QStringList({"a401 reraviのヘルプ F1", "a410 - ", "a404 reraviオフィシャルページへ F2",
                                     "a403 作者のページへ F3", "a411 - ", "a402 バージョン情報 F4"}));
        // The "&" before the letter is Qt's mnemonic, giving Alt+E and Alt+H for the two menus.
        QCOMPARE(m.s.form.findChild<QMenu*>(QStringLiteral("a200"))->title(), QStringLiteral("編集(&E)"));
        QCOMPARE(m.s.form.findChild<QMenu*>(QStringLiteral("a400"))->title(), QStringLiteral("ヘルプ(&H)"));
    }

    // Copy goes by the focused widget: a one-line box's selection, a text area's selection, or
    // nothing at all for a control without text.
    void copyPutsTheSelectionOnTheClipboardAndNothingWhenNoneIsSelected() {
        Menus m;
        QVERIFY(m.load());
        QClipboard* clipboard = QGuiApplication::clipboard();
        m.memo()->setText(QStringLiteral("朝の奉仕　駅前で"));
        m.memo()->setFocus();
        m.memo()->setSelection(5, 3);
        m.action("a201")->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("駅前で"));

        // With nothing selected the clipboard ends up empty, the old content gone.
        clipboard->setText(QStringLiteral("前の内容"));
        // Moving the caret drops the selection. Copy then writes an empty text over "前の内容" rather
        // than leaving it there.
        m.memo()->setCursorPosition(2);
        m.action("a201")->trigger();
        QCOMPARE(clipboard->text(), QString());

        // Lines selected in a text area arrive as lines.
        platform::MultiLineText* area = m.textArea();
        // The \r\n becomes one line break in the area. Positions 3 to 7 are therefore 仕, the break
        // and 駅前で, which reach the clipboard with a plain \n.
        area->setText(QStringLiteral("朝の奉仕\r\n駅前で"));
        area->setFocus();
        selectIn(area, 3, 5);
        m.action("a201")->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("仕\n駅前で"));

        // The same through Ctrl+C in a one-line box, which would otherwise keep the clipboard as it was.
        clipboard->setText(QStringLiteral("前の内容"));
        // Box 2 holds "0" after the start. Ctrl+C must take the same path as the menu item: with
        // no selection it empties the clipboard, and with all selected it copies "0".
        m.s.box(2)->setFocus();
        m.s.box(2)->deselect();
        QTest::keyClick(m.s.box(2), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString());
        m.s.box(2)->selectAll();
        QTest::keyClick(m.s.box(2), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("0"));

        // A control without text changes nothing.
        clipboard->setText(QStringLiteral("前の内容"));
        // A side-bar image takes the focus but has no text, so copy leaves the clipboard
        // untouched, unlike the empty-selection case above.
        m.s.form.Image1[0]->setFocus();
        m.action("a201")->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("前の内容"));
    }

    // Rows give the box index (-1 for a fresh text area), the text before, the selection start and
    // length, the clipboard text and the expected result.
    void pasteReplacesOnlyTheSelection_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        // clang-format off
        QTest::newRow("memo, a word replaced") << 6 << "朝の奉仕" << 2 << 2 << "訪問" << "朝の訪問";
        QTest::newRow("memo, at the caret") << 6 << "駅前" << 2 << 0 << "で" << "駅前で";
        // In the one-line memo an inner \r\n turns into a space and the trailing one disappears,
        // so two copied lines join as "一行目 二行目".
        QTest::newRow("memo, lines joined on one line") << 6 << "メモ" << 2 << 0 << "：一行目\r\n二行目\r\n" << "メモ：一行目 二行目";
        QTest::newRow("text area, a word replaced") << -1 << "朝の奉仕" << 2 << 2 << "訪問" << "朝の訪問";
        QTest::newRow("text area, lines kept as lines") << -1 << "メモ" << 2 << 0 << "\r\n一行目\r\n二行目" << "メモ\r\n一行目\r\n二行目";
        QTest::newRow("count box, all replaced") << 2 << "12" << 0 << 2 << "34" << "34";
        // A copied line's trailing break must not reach the count box, which takes "5\r\n" as "5".
        QTest::newRow("count box, a copied line's break dropped") << 3 << "0" << 0 << 1 << "5\r\n" << "5";
        // clang-format on
    }
    void pasteReplacesOnlyTheSelection() {
        QFETCH(int, box);
        QFETCH(QString, before);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        Menus m;
        QVERIFY(m.load());
        QGuiApplication::clipboard()->setText(clipboard);
        // A negative box takes the text-area path. In both paths Ctrl+V goes as a key to the
        // focused widget, not through the menu action.
        if (box < 0) {
            platform::MultiLineText* area = m.textArea();
            area->setText(before);
            area->setFocus();
            selectIn(area, start, length);
            QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(area->text(), after);
        } else {
            testsupport::typeOver(m.s.box(box), before);
            // The focus comes before setSelection because focusing a box selects all of its text,
            // which would overwrite the range chosen here.
            m.s.box(box)->setFocus();
            m.s.box(box)->setSelection(start, length);
            QTest::keyClick(m.s.box(box), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(m.s.box(box)->text(), after);
        }
    }

    // The focus coming back to the memo, when a menu closes or the window is activated again, is not the user
    // entering it: the selection and the caret stay as the user left them, so コピー copies exactly the
    // selection, 貼り付け inserts at the caret and the next key adds to the memo.
    void theFocusComingBackLeavesSelectionAndCaretAlone_data() {
        // The reason is carried as an int and cast back to Qt::FocusReason when the events are
        // built.
        QTest::addColumn<int>("reason");
        QTest::newRow("a menu closed") << int(Qt::PopupFocusReason);
        QTest::newRow("the window activated again") << int(Qt::ActiveWindowFocusReason);
    }
    void theFocusComingBackLeavesSelectionAndCaretAlone() {
        QFETCH(int, reason);
        Menus m;
        QVERIFY(m.load());
        QLineEdit* memo = m.memo();
        memo->setFocus();
        testsupport::typeOver(memo, QStringLiteral("hello world"));
        // A FocusOut and a FocusIn with the same reason are sent straight to the memo. This
        // imitates a menu closing or the window reactivating without the focus really moving.
        const auto focusComesBack = [&] {
            QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
            QApplication::sendEvent(memo, &out);
            QFocusEvent in(QEvent::FocusIn, Qt::FocusReason(reason));
            QApplication::sendEvent(memo, &in);
        };

        // In "hello world" positions 6 to 10 are "world", and only those must be copied.
        memo->setSelection(6, 5);
        focusComesBack();
        m.action("a201")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("world"));

        // The caret sits at 11, the end of the text. After the focus returns, paste must insert
        // "!" there rather than replace a select-all.
        memo->setCursorPosition(11);
        focusComesBack();
        QGuiApplication::clipboard()->setText(QStringLiteral("!"));
        m.action("a202")->trigger();
        QCOMPARE(memo->text(), QStringLiteral("hello world!"));

        // A third return is checked through typing: "b" must append, which it cannot do if the
        // return had selected the whole memo.
        focusComesBack();
        QTest::keyClick(memo, Qt::Key_B, Qt::NoModifier);
        QCOMPARE(memo->text(), QStringLiteral("hello world!b"));
    }

    // Before any help file exists, F1 opens the built-in help on its contents page and hands
    // nothing to the desktop.
    void helpOpensTheHelpFileWhenItIsThereAndTheBuiltInHelpOtherwise() {
        Menus m;
        QVERIFY(m.load());
        QTest::keyClick(&m.s.form, Qt::Key_F1);
        QVERIFY(m.opened.isEmpty());
        QVERIFY(m.help());
        QVERIFY(m.help()->isVisible());
        QCOMPARE(m.help()->currentPage(), shell::HelpContentsPage);
        QVERIFY(m.help()->browser->toPlainText().contains(QStringLiteral("区域地図")));
        m.help()->close();

        // An empty file with this name in the program folder is enough to switch the help item to
        // the desktop. The built-in window stays hidden and no message appears.
        QFile chm(m.s.folder.file(QStringLiteral("vazared ﾍﾙﾌﾟ.chm")));
        QVERIFY(chm.open(QIODevice::WriteOnly));
        chm.close();
        m.action("a401")->trigger();
        QCOMPARE(m.opened, QList<QUrl>({QUrl::fromLocalFile(chm.fileName())}));
        QVERIFY(!m.help()->isVisible());
        QVERIFY(m.s.folder.messages.isEmpty());
    }

    // F2 and a403 show pages of the built-in help window instead of calling the desktop.
    void theTwoPagesAreTheBuiltInHelpsPagesAboutTheProgramAndItsMakers() {
        Menus m;
        QVERIFY(m.load());
        QTest::keyClick(&m.s.form, Qt::Key_F2);
        QCOMPARE(m.help()->currentPage(), shell::ProductPage);
        QVERIFY(m.help()->browser->toPlainText().contains(QStringLiteral("Version 1.0016")));
        m.action("a403")->trigger();
        QCOMPARE(m.help()->currentPage(), shell::AuthorPage);
        QVERIFY(m.opened.isEmpty());
        // One help window, reused.
        QCOMPARE(m.s.form.findChildren<shell::HelpWindow*>().size(), 1);
        // An address outside the program goes to the desktop.
        m.s.form.editHelpMenus()->openPage(QUrl(QStringLiteral("https://example.org/reravi")));
        // Only an address outside the program, given to openPage, reaches the recorder.
        QCOMPARE(m.opened, QList<QUrl>({QUrl(QStringLiteral("https://example.org/reravi"))}));
    }

    // The about box is modal, so the F4 key click does not return until the box closes. The checks
    // run from a zero-delay timer that fires inside the box's own event loop.
    void theAboutBoxBlocksTheMainWindowUntilOk() {
        Menus m;
        QVERIFY(m.load());
        bool inspected = false;
        // Should a check fail inside the box, it is closed all the same, so the test ends.
        QTimer::singleShot(5000, this, [] {
            if (QWidget* open = QApplication::activeModalWidget())
                open->close();
        });
        // A failing QVERIFY inside the lambda only returns from the lambda. `inspected` lets the
        // outer test see that the checks were reached.
        QTimer::singleShot(0, this, [&] {
            auto* about = qobject_cast<shell::Form2*>(QApplication::activeModalWidget());
            QVERIFY(about);
            inspected = true;
            QCOMPARE(about->windowTitle(), QStringLiteral("Derid Ivuz 2004 のバージョン情報"));
            QCOMPARE(about->Label1->text(), QStringLiteral("Derid Ivuz 2004 - Japanese Edition"));
            QCOMPARE(about->Label2->text(), QStringLiteral("Version 1.0016"));
            QVERIFY(!about->Image1->pixmap().isNull());
            QCOMPARE(about->Image1->toolTip(),
                     QStringLiteral("このプログラムを使用したことによって生じるどんな問題に関しても、"
                                    "開発者は責任を負わないものとします・・・"));
            QCOMPARE(about->Command1->text(), QStringLiteral("OK"));
            // A click on the side bar does not reach the blocked main window.
            QWidget* icon = m.s.form.Image1[1];
            // The click is sent to the main window's QWindow at the icon's position, mapped
            // through global coordinates. It arrives as a real click would and meets the modal
            // block.
            QWindow* window = m.s.form.windowHandle();
            QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(icon->mapToGlobal(QPoint(10, 10))));
            // Notebook 1 not shown proves the click never reached the main window.
            QVERIFY(!m.s.form.state().notebookShown[1]);
            // Clicking OK ends the modal loop, which lets F4's key click return.
            QTest::mouseClick(about->Command1, Qt::LeftButton);
        });
        QTest::keyClick(&m.s.form, Qt::Key_F4);
        QVERIFY(inspected);
        QVERIFY(!QApplication::activeModalWidget());
        // No Form2 left among the children means the box was deleted on closing, not merely
        // hidden.
        QVERIFY(m.s.form.findChildren<shell::Form2*>().isEmpty());
        QVERIFY(m.s.form.state().notebookShown[0]);
        // Once it is closed the main window takes clicks again.
        QWidget* icon = m.s.form.Image1[1];
        // The same click as inside the box now goes through and shows notebook 1.
        QWindow* window = m.s.form.windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(icon->mapToGlobal(QPoint(10, 10))));
        QVERIFY(m.s.form.state().notebookShown[1]);
    }
};

RERAVI_TEST_MAIN(EditHelpMenusTest)
#include "EditHelpMenusTest.moc"
