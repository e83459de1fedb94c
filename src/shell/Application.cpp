/*
 * Sets the application-wide name, resources, font substitutions, default font and window icon, and
 * installs Qt's own Japanese translation once.
 */
#include "shell/Application.h"

#include "platform/Fonts.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace shell {

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("reravi"));
    platform::initResources();
    platform::installFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("MS Pゴシック"), 9));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app.png")));
}

bool installQtTranslation() {
    // The translator is kept after a successful install, so later calls return true at once; after
    // a failure it stays null and the next call tries again.
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    // Parented to the application instance; on a failed load or install it is deleted at once.
    auto* japanese = new QTranslator(QCoreApplication::instance());
    if (!japanese->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(japanese)) {
        delete japanese;
        return false;
    }
    translator = japanese;
    return true;
}

} // namespace shell
