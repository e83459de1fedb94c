#include "shell/EditHelpMenus.h"

#include "platform/DesktopServices.h"
#include "platform/ProgramFolder.h"
#include "shell/Form2.h"
#include "shell/HelpPages.h"
#include "shell/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace shell {

namespace {

// The one-line box behind the focused control, if it is one (an editable combo box edits through its own).
QLineEdit* lineEditOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}

// A text cursor's selection as plain text, paragraph breaks as line breaks.
QString plainSelection(const QTextCursor& cursor) {
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Line breaks of any kind as one kind: "\n".
QString unifiedLineBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

EditHelpMenus::EditHelpMenus(QMainWindow* window) : QObject(window), m_window(window) {
    setObjectName(QStringLiteral("editHelpMenus"));
    QMenuBar* bar = window->menuBar();

    a200 = bar->addMenu(QStringLiteral("編集(&E)"));
    a200->setObjectName(QStringLiteral("a200"));
    a201 = a200->addAction(QStringLiteral("コピー"));
    a201->setObjectName(QStringLiteral("a201"));
    a201->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    a202 = a200->addAction(QStringLiteral("貼り付け"));
    a202->setObjectName(QStringLiteral("a202"));
    a202->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));

    a400 = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    a400->setObjectName(QStringLiteral("a400"));
    a401 = a400->addAction(QStringLiteral("reraviのヘルプ"));
    a401->setObjectName(QStringLiteral("a401"));
    a401->setShortcut(QKeySequence(Qt::Key_F1));
    a400->addSeparator()->setObjectName(QStringLiteral("a410"));
    a404 = a400->addAction(QStringLiteral("reraviオフィシャルページへ"));
    a404->setObjectName(QStringLiteral("a404"));
    a404->setShortcut(QKeySequence(Qt::Key_F2));
    a403 = a400->addAction(QStringLiteral("作者のページへ"));
    a403->setObjectName(QStringLiteral("a403"));
    a403->setShortcut(QKeySequence(Qt::Key_F3));
    a400->addSeparator()->setObjectName(QStringLiteral("a411"));
    a402 = a400->addAction(QStringLiteral("バージョン情報"));
    a402->setObjectName(QStringLiteral("a402"));
    a402->setShortcut(QKeySequence(Qt::Key_F4));

    for (QAction* action : {a201, a202, a401, a402, a403, a404})
        action->setShortcutContext(Qt::WindowShortcut);
    connect(a201, &QAction::triggered, this, [this] { a201_Click(); });
    connect(a202, &QAction::triggered, this, [this] { a202_Click(); });
    connect(a401, &QAction::triggered, this, [this] { a401_Click(); });
    connect(a402, &QAction::triggered, this, [this] { a402_Click(); });
    connect(a403, &QAction::triggered, this, [this] { a403_Click(); });
    connect(a404, &QAction::triggered, this, [this] { a404_Click(); });
    qApp->installEventFilter(this);
}

EditHelpMenus::~EditHelpMenus() {
    qApp->removeEventFilter(this);
}

bool EditHelpMenus::eventFilter(QObject* watched, QEvent* event) {
    // A text box takes Ctrl+C and Ctrl+V for itself, and its own copy keeps the clipboard when nothing is
    // selected. In the main window the menu's copy and paste are the ones that run.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == m_window && m_window->isActiveWindow()) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* action : {a201, a202}) {
            if (action->isEnabled() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void EditHelpMenus::a201_Click() {
    QWidget* focused = QApplication::focusWidget();
    QString selected;
    if (QLineEdit* edit = lineEditOf(focused))
        selected = edit->selectedText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused))
        selected = plainSelection(plain->textCursor());
    else if (auto* rich = qobject_cast<QTextEdit*>(focused))
        selected = plainSelection(rich->textCursor());
    else
        return; // a list, a picture or a button has no text to copy
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(selected);
}

void EditHelpMenus::a202_Click() {
    QWidget* focused = QApplication::focusWidget();
    const QString text = unifiedLineBreaks(QGuiApplication::clipboard()->text());
    if (QLineEdit* edit = lineEditOf(focused)) {
        if (edit->isReadOnly())
            return;
        // A one-line box holds one line: a copied line's break is dropped, breaks within become blanks.
        QString line = text;
        while (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        edit->insert(line);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
        if (!plain->isReadOnly())
            plain->insertPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(focused)) {
        if (!rich->isReadOnly())
            rich->insertPlainText(text);
    }
}

void EditHelpMenus::a401_Click() {
    const QString file = platform::programFile(HelpFileName);
    // What the desktop makes of the file is its own affair; the program says nothing either way.
    if (QFileInfo(file).isFile())
        platform::openDocument(file);
    else
        openPage(HelpContentsPage);
}

void EditHelpMenus::a402_Click() {
    Form2 about(m_window);
    about.exec();
}

void EditHelpMenus::a403_Click() {
    openPage(AuthorPage);
}

void EditHelpMenus::a404_Click() {
    openPage(ProductPage);
}

HelpWindow* EditHelpMenus::helpWindow() const {
    return m_help;
}

void EditHelpMenus::openPage(const QUrl& address) {
    if (!isBuiltInHelp(address)) {
        platform::openAddress(address);
        return;
    }
    if (!m_help)
        m_help = new HelpWindow(m_window);
    m_help->showPage(address);
}

} // namespace shell
