/*
 * Builds the help window: a row of back, forward and contents buttons over a splitter holding the
 * contents list and a text browser. All navigation goes through the browser. List choices and the
 * contents button call showPage. Clicked links go to followLink, which keeps built-in pages in the
 * browser and hands other addresses to platform::openAddress. Each change of the browser's source
 * calls markContents, which selects the matching row without letting the list signal. The back and
 * forward buttons are enabled by the browser's history signals.
 */
#include "shell/HelpWindow.h"

#include "platform/DesktopServices.h"
#include "platform/Twips.h"
#include "shell/HelpPages.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

// Built once, on first call. Its order is the row order of the contents list, which the list
// handlers use as an index.
const std::vector<HelpPage>& helpPages() {
    static const std::vector<HelpPage> pages{
        {HelpContentsPage, QStringLiteral("はじめに")},
        {QUrl(QStringLiteral("qrc:/help/service.html")), QStringLiteral("奉仕の記録")},
        {QUrl(QStringLiteral("qrc:/help/visits.html")), QStringLiteral("再訪問の記録")},
        {QUrl(QStringLiteral("qrc:/help/review.html")), QStringLiteral("記録の考察・編集")},
        {QUrl(QStringLiteral("qrc:/help/notebook.html")), QStringLiteral("きらきらノート")},
        {QUrl(QStringLiteral("qrc:/help/maps.html")), QStringLiteral("区域地図")},
        {QUrl(QStringLiteral("qrc:/help/properties.html")), QStringLiteral("プロパティーと外部出力")},
        {QUrl(QStringLiteral("qrc:/help/data.html")), QStringLiteral("データと困ったとき")},
        {ProductPage, QStringLiteral("reraviについて")},
        {AuthorPage, QStringLiteral("作者のページ")},
    };
    return pages;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("reraviのヘルプ"));
    resize(platform::px(13500), platform::px(9600));

    auto* tools = new QHBoxLayout;
    // Each button is appended to the tool row as it is made, so back, forward and contents appear
    // left to right in call order.
    const auto button = [this, tools](const QString& name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        tools->addWidget(b);
        return b;
    };
    backButton = button(QStringLiteral("helpBack"), QStringLiteral("戻る"), QStyle::SP_ArrowBack);
    forwardButton = button(QStringLiteral("helpForward"), QStringLiteral("進む"), QStyle::SP_ArrowForward);
    homeButton = button(QStringLiteral("helpHome"), QStringLiteral("目次"), QStyle::SP_DirHomeIcon);
    tools->addStretch();

    contents = new QListWidget(this);
    contents->setObjectName(QStringLiteral("helpContents"));
    for (const HelpPage& page : helpPages())
        contents->addItem(page.title);

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("helpBrowser"));
    // Links are followed here: pages of the help in this window, anything else by the desktop.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);

    auto* split = new QSplitter(this);
    split->addWidget(contents);
    split->addWidget(browser);
    // Extra width on resizing goes to the browser, not the list.
    split->setStretchFactor(1, 1);
    split->setSizes({platform::px(2700), platform::px(10500)});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addLayout(tools);
    layout->addWidget(split, 1);

    connect(backButton, &QToolButton::clicked, browser, &QTextBrowser::backward);
    connect(forwardButton, &QToolButton::clicked, browser, &QTextBrowser::forward);
    connect(homeButton, &QToolButton::clicked, this, [this] { showPage(HelpContentsPage); });
    connect(browser, &QTextBrowser::backwardAvailable, backButton, &QToolButton::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forwardButton, &QToolButton::setEnabled);
    connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
    connect(browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& page) { markContents(page); });
    // Rows were added in helpPages() order, so a row number indexes the same entry. Both click and
    // activation are handled. A repeated request for the page already shown, with no anchor, does
    // not set it again.
    connect(contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPage(helpPages()[size_t(contents->row(item))].address); });
    connect(contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPage(helpPages()[size_t(contents->row(item))].address); });
    // Both start disabled, since an empty history sends no availability signal.
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);
}

void HelpWindow::showPage(const QUrl& page) {
    // The page already shown is not set again when no anchor is asked for; this adds no history
    // entry. For example, with maps.html#x shown, a request for maps.html does not reload it, but
    // maps.html#y does.
    if (browser->source().adjusted(QUrl::RemoveFragment) == page.adjusted(QUrl::RemoveFragment) && !page.hasFragment())
        browser->scrollToAnchor(QString());
    else
        browser->setSource(page);
    // show() alone does not restore a minimized window, so showNormal comes first.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::currentPage() const {
    return browser->source();
}

void HelpWindow::followLink(const QUrl& link) {
    // Relative links are resolved against the page shown: "visits.html#a" clicked on
    // qrc:/help/index.html becomes qrc:/help/visits.html#a.
    const QUrl target = browser->source().resolved(link);
    if (isBuiltInHelp(target))
        browser->setSource(target);
    else
        platform::openAddress(target);
}

void HelpWindow::markContents(const QUrl& page) {
    // The anchor is dropped so that a jump within a page still marks that page's entry; a page not
    // in the table leaves the selection as it was.
    const QUrl shown = page.adjusted(QUrl::RemoveFragment);
    const std::vector<HelpPage>& pages = helpPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].address == shown) {
            // Blocking the list's signals keeps this selection from feeding back into navigation.
            const QSignalBlocker blocker(contents);
            contents->setCurrentRow(int(i));
            return;
        }
    }
}

} // namespace shell
