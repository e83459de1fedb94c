/*
 * Shows Qt's folder dialog, or asks an installed responder, which gets only the prompt and whose
 * answer is returned unchanged.
 */
#include "platform/FolderBrowser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {
FolderBrowserResponder& folderBrowserResponder() {
    static FolderBrowserResponder r;
    return r;
}
} // namespace

void setFolderBrowserResponder(FolderBrowserResponder r) {
    folderBrowserResponder() = std::move(r);
}

QString browseForFolder(QWidget* owner, const QString& prompt, const QString& start) {
    if (folderBrowserResponder())
        return folderBrowserResponder()(prompt);
    // A start that is empty, missing or a file falls back to the home folder.
    const QString from = !start.isEmpty() && QFileInfo(start).isDir() ? start : QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(owner, prompt, from, QFileDialog::ShowDirsOnly);
    // Qt's forward slashes become the platform's separators; a cancel stays an empty string.
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen);
}

} // namespace platform
