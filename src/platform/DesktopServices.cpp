#include "platform/DesktopServices.h"

#include <QDesktopServices>

namespace platform {

namespace {
DesktopResponder& responder() {
    static DesktopResponder installed;
    return installed;
}
} // namespace

bool openAddress(const QUrl& address) {
    if (responder())
        return responder()(address);
    return QDesktopServices::openUrl(address);
}

bool openDocument(const QString& path) {
    return openAddress(QUrl::fromLocalFile(path));
}

void setDesktopResponder(DesktopResponder r) {
    responder() = std::move(r);
}

} // namespace platform
