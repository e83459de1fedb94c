#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QAction;
class QMainWindow;
class QMenu;

namespace shell {

class HelpWindow;

// The main window's menus "編集(E)" (copy and paste for the text box that has the focus) and "ヘルプ(H)" (the
// help, the product's and the author's pages, the about box), with their handlers.
class EditHelpMenus : public QObject {
    Q_OBJECT
public:
    explicit EditHelpMenus(QMainWindow* window);
    ~EditHelpMenus() override;

    // Copy: the clipboard is emptied, then gets the focused box's selected text (empty when nothing is selected).
    void a201_Click();
    // Paste: the clipboard's text replaces the focused box's selection, or goes in at the caret.
    void a202_Click();
    // Help: the help file beside the program when there is one, opened by the desktop; the built-in help else.
    void a401_Click();
    void a402_Click();
    void a403_Click();
    void a404_Click();

    // Shows a page of the built-in help, or hands any other address to the desktop.
    void openPage(const QUrl& address);
    // The help window, once it has been opened.
    HelpWindow* helpWindow() const;

    QMenu* a200 = nullptr;
    QMenu* a400 = nullptr;
    QAction* a201 = nullptr;
    QAction* a202 = nullptr;
    QAction* a401 = nullptr;
    QAction* a402 = nullptr;
    QAction* a403 = nullptr;
    QAction* a404 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* m_window;
    QPointer<HelpWindow> m_help;
};

} // namespace shell
