#include "platform/Application.h"

#include "platform/Fonts.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

namespace platform {

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("reravi"));
    platform::initResources();
    platform::installFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("MS Pゴシック"), 9));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app.png")));
}

} // namespace platform
