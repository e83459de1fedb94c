#pragma once

#include <QUrl>
#include <functional>

namespace platform {

// Opening a document or a web address with the program the desktop associates with it. The result is only
// whether the desktop took the request; the handler may still fail on its own.
bool openDocument(const QString& path);
bool openAddress(const QUrl& address);

// Tests answer the requests themselves: while a responder is installed nothing is handed to the desktop. It
// receives every request as an address (a document as a file: address) and gives the result.
using DesktopResponder = std::function<bool(const QUrl&)>;
void setDesktopResponder(DesktopResponder responder);

} // namespace platform
