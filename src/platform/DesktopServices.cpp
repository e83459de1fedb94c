/*
 * Hands documents and addresses to the desktop through QDesktopServices unless a responder is
 * installed; then every request goes to the responder, a document first turned into a file: URL.
 */
#include "platform/DesktopServices.h"

#include <QDesktopServices>

namespace platform {

namespace {
DesktopResponder& desktopResponder() {
    static DesktopResponder installed;
    return installed;
}
} // namespace

bool openAddress(const QUrl& address) {
    if (desktopResponder())
        return desktopResponder()(address);
    return QDesktopServices::openUrl(address);
}

bool openDocument(const QString& path) {
    return openAddress(QUrl::fromLocalFile(path));
}

void setDesktopResponder(DesktopResponder r) {
    desktopResponder() = std::move(r);
}

} // namespace platform
