/*
 * Asks the user for a path to save to. An installed responder takes the place of the dialog.
 * Without one, a save-mode file dialog is configured and run modally, and the first selected file
 * is returned.
 */
#include "platform/SaveFileChooser.h"

#include <QFileDialog>

namespace platform {

namespace {
SaveFileResponder& saveFileResponder() {
    static SaveFileResponder r;
    return r;
}
} // namespace

void setSaveFileResponder(SaveFileResponder r) {
    saveFileResponder() = std::move(r);
}

QString chooseSaveFile(QWidget* owner, const QString& title, const QString& suggested, const QString& filter,
                       const QString& defaultSuffix) {
    // The responder receives only the title and the suggested path; the owner, filter and suffix
    // are not passed to it.
    if (saveFileResponder())
        return saveFileResponder()(title, suggested);
    QFileDialog dialog(owner, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(suggested);
    // Both a cancelled dialog and an accepted one with nothing selected give an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace platform
