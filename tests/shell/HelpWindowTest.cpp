// The built-in help: every page is there with its title, every link and picture it names is there too, links
// are followed inside the help and addresses outside it go to the desktop.
#include "TestSupport.h"

#include "platform/DesktopServices.h"
#include "shell/HelpPages.h"
#include "shell/HelpWindow.h"

#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// Turns a qrc address into a resource path by putting ':' before its path, which drops any
// fragment: qrc:/help/maps.html#regions gives :/help/maps.html.
QString resourcePath(const QUrl& address) {
    return QLatin1Char(':') + address.path();
}

// Gives an empty string when the resource cannot be opened, so the caller's isEmpty check reports
// a missing page.
QString pageText(const QUrl& address) {
    QFile file(resourcePath(address));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void everyPageAndEveryLinkAndPictureItNamesIsThere() {
        const std::vector<shell::HelpPage>& pages = shell::helpPages();
        // The contents page must come first, because the window test expects row 0 of the contents
        // list when it shows that page.
        QCOMPARE(pages.front().address, shell::HelpContentsPage);
        bool product = false, author = false;
        for (const shell::HelpPage& page : pages) {
            product = product || page.address == shell::ProductPage;
            author = author || page.address == shell::AuthorPage;
            const QString html = pageText(page.address);
            QVERIFY2(!html.isEmpty(), qPrintable(page.address.toString()));
            QVERIFY2(html.contains(QStringLiteral("<meta charset=\"utf-8\">")), qPrintable(page.title));
            // Group 2 captures the quoted value of each href or src attribute.
            static const QRegularExpression reference(QStringLiteral("(href|src)=\"([^\"]+)\""));
            for (const QRegularExpressionMatch& m : reference.globalMatch(html)) {
                // A relative reference is resolved against the page that holds it, so
                // maps.html#regions on the contents page becomes qrc:/help/maps.html#regions.
                const QUrl target = page.address.resolved(QUrl(m.captured(2)));
                const QString where = page.title + QStringLiteral(": ") + m.captured(2);
                QVERIFY2(shell::isBuiltInHelp(target), qPrintable(where));
                QVERIFY2(QFile::exists(resourcePath(target)), qPrintable(where));
                // A reference with a fragment also needs a matching name="…" anchor in the page it
                // points to.
                if (target.hasFragment())
                    QVERIFY2(pageText(target).contains(QStringLiteral("name=\"%1\"").arg(target.fragment())),
                             qPrintable(where));
            }
        }
        QVERIFY(product && author);
    }

    void linksAreFollowedInsideAndAddressesOutsideGoToTheDesktop() {
        QList<QUrl> opened;
        // The responder records each address instead of handing it to the desktop, and returns
        // true as if the desktop had opened it.
        platform::setDesktopResponder([&](const QUrl& address) {
            opened << address;
            return true;
        });
        shell::HelpWindow help;
        help.showPage(shell::HelpContentsPage);
        QVERIFY(help.isVisible());
        QCOMPARE(help.windowTitle(), QStringLiteral("reraviのヘルプ"));
        QCOMPARE(help.contents->currentRow(), 0);
        QVERIFY(!help.backButton->isEnabled());

        // The relative link is resolved against the current page, and the contents list then
        // follows it to the maps entry.
        emit help.browser->anchorClicked(QUrl(QStringLiteral("maps.html#regions")));
        QCOMPARE(help.currentPage(), QUrl(QStringLiteral("qrc:/help/maps.html#regions")));
        QCOMPARE(help.contents->currentItem()->text(), QStringLiteral("区域地図"));
        QVERIFY(help.browser->toPlainText().contains(QStringLiteral("X1・Y1")));
        QVERIFY(help.backButton->isEnabled());
        help.backButton->click();
        QCOMPARE(help.currentPage(), shell::HelpContentsPage);

        // The contents list opens its pages.
        help.contents->setCurrentRow(int(shell::helpPages().size()) - 1);
        // The last row is expected to be the author page, so the page order of helpPages matters
        // here.
        emit help.contents->itemClicked(help.contents->currentItem());
        QCOMPARE(help.currentPage(), shell::AuthorPage);
        QVERIFY(opened.isEmpty());

        // An outside address goes only to the responder; the help stays on the author page.
        emit help.browser->anchorClicked(QUrl(QStringLiteral("https://www.qt.io/")));
        QCOMPARE(opened, QList<QUrl>({QUrl(QStringLiteral("https://www.qt.io/"))}));
        QCOMPARE(help.currentPage(), shell::AuthorPage);
        // An empty responder is put back so that later tests no longer record addresses.
        platform::setDesktopResponder({});
    }
};

RERAVI_TEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
