#include "platform/Application.h"
#include "shell/Form1.h"
#include "shell/Form4.h"

#include <QApplication>
#include <memory>

// Built for a system-wide install, the program keeps each user's files in the user's data folder.
#ifdef RERAVI_SYSTEM_INSTALL
constexpr bool SystemWide = true;
#else
constexpr bool SystemWide = false;
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The splash closes before the main window shows; the program ends when the main window unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setUpApplication();
    // The dialogs Qt makes (the folder browser, the colour chooser, their buttons) speak Japanese too.
    platform::installQtTranslation();
    if (!platform::settleProgramFolder(SystemWide))
        return 1;

    std::unique_ptr<shell::Form1> mainWindow;
    shell::Form4 splash;
    splash.openMainWindow = [&] {
        mainWindow = std::make_unique<shell::Form1>();
        const auto result = mainWindow->Form_Load(&splash);
        if (result != shell::Form1::LoadResult::Loaded) {
            QCoreApplication::exit(result == shell::Form1::LoadResult::SecondInstance ? 0 : 1);
            return;
        }
        mainWindow->show();
    };
    splash.show();
    return app.exec();
}
