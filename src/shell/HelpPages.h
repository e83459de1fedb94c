#pragma once

#include <QString>
#include <QUrl>

namespace shell {

// The help file a user may place beside the program; when it is there the help menu opens it.
inline const QString HelpFileName = QStringLiteral("vazared ﾍﾙﾌﾟ.chm");

// The pages of the help menu. The program has no web site of its own, so the product's page and the author's
// page are pages of the help built into the program; should it get one, these two addresses are all that
// changes (an http address is opened in the desktop's browser).
inline const QUrl HelpContentsPage(QStringLiteral("qrc:/help/index.html"));
inline const QUrl ProductPage(QStringLiteral("qrc:/help/reravi.html"));
inline const QUrl AuthorPage(QStringLiteral("qrc:/help/makers.html"));

// Whether an address is a page of the built-in help (shown in the help window, not by the desktop).
inline bool isBuiltInHelp(const QUrl& address) {
    return address.scheme() == QLatin1String("qrc");
}

} // namespace shell
