#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// The folder browser, owned by a window, showing prompt and starting in start (the home folder when start is
// empty or missing). The chosen folder's path exactly as the file system spells it; empty when the user cancels.
QString browseForFolder(QWidget* owner, const QString& prompt, const QString& start = QString());

// Tests answer the browser themselves: while a responder is installed no window is shown.
using FolderBrowserResponder = std::function<QString(const QString& prompt)>;
void setFolderBrowserResponder(FolderBrowserResponder responder);

} // namespace platform
