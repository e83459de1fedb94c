#pragma once

#include <QUrl>
#include <QWidget>
#include <vector>

class QListWidget;
class QTextBrowser;
class QToolButton;

namespace shell {

// The help built into the program: its pages, in Japanese, with a list of contents beside them and the usual
// back, forward and contents buttons. One window, reused: asking for a page brings it to the front.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a page of the help (a qrc: address, optionally with an #anchor) and brings the window up.
    void showPage(const QUrl& page);
    QUrl currentPage() const;

    QListWidget* contents = nullptr;
    QTextBrowser* browser = nullptr;
    QToolButton* backButton = nullptr;
    QToolButton* forwardButton = nullptr;
    QToolButton* homeButton = nullptr;

private:
    void followLink(const QUrl& link);
    void markContents(const QUrl& page);
};

// The pages of the help in the order of its contents: address and title.
struct HelpPage {
    QUrl address;
    QString title;
};
const std::vector<HelpPage>& helpPages();

} // namespace shell
