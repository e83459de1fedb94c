/*
 * Prepares the running program before any window: the application name, resources, font
 * substitutions, window font and icon. It installs Qt's Japanese translation at most once per
 * process, and chooses and sets the program folder or reports why it can't.
 */
#include "platform/Application.h"

#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("reravi"));
    platform::initResources();
    platform::installFontSubstitutions();
    // Set after installFontSubstitutions, so this face name is drawn with the substituted Japanese
    // font.
    QApplication::setFont(QFont(QStringLiteral("MS Pゴシック"), 9));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app.png")));
}

bool installQtTranslation() {
    // Set only once a translation has loaded and been installed, so later calls return true at
    // once. A failed attempt leaves it null, and the next call tries again.
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* japanese = new QTranslator(QCoreApplication::instance());
    if (!japanese->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(japanese)) {
        delete japanese;
        return false;
    }
    translator = japanese;
    return true;
}

bool settleProgramFolder(bool systemWide) {
    const QString folder = platform::startingFolder(systemWide);
    if (folder.isEmpty()) {
        platform::MsgBox(QStringLiteral("データを置くフォルダー「%1」を作れません。フォルダーの場所と書き込みの許可を"
                                        "確かめてください・・・")
                             .arg(QDir::toNativeSeparators(platform::userDataFolder())),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, platform::ApplicationTitle);
        return false;
    }
    platform::setProgramFolder(folder);
    return true;
}

} // namespace platform
