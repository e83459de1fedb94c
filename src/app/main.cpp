#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "shell/Form1.h"
#include "shell/Form4.h"

#include <QApplication>
#include <QIcon>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("reravi"));
    QApplication::setApplicationDisplayName(QStringLiteral("JW用　reravi"));
    // The splash closes before the main window shows; the program ends when the main window unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::initResources();
    platform::installFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("MS Pゴシック"), 9));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app.png")));

    std::unique_ptr<shell::Form1> mainWindow;
    shell::Form4 splash;
    splash.openMainWindow = [&] {
        mainWindow = std::make_unique<shell::Form1>();
        const auto result = mainWindow->Form_Load(&splash);
        if (result != shell::Form1::LoadResult::Loaded) {
            QCoreApplication::exit(result == shell::Form1::LoadResult::DamagedData ? 1 : 0);
            return;
        }
        mainWindow->show();
    };
    splash.show();
    return app.exec();
}
