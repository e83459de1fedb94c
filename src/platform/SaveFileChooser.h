#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// The save dialog, owned by a window, titled title, starting on suggested (a folder and a file name) and
// offering the files of filter ("PDF (*.pdf)"); a name typed without an extension gets defaultSuffix ("pdf").
// It asks before replacing a file. The chosen path; empty when the user cancels.
QString chooseSaveFile(QWidget* owner, const QString& title, const QString& suggested, const QString& filter,
                       const QString& defaultSuffix);

// Tests answer the dialog themselves: while a responder is installed no window is shown.
using SaveFileResponder = std::function<QString(const QString& title, const QString& suggested)>;
void setSaveFileResponder(SaveFileResponder responder);

} // namespace platform
