/*
 * Turns a startup problem into the text and title of a message box. Damage gives the classic text
 * with an empty title. Every other handled problem names the file or folder, says what to do, and
 * ends with the same request to start again, under the confirmation title. None, and any value not
 * handled, give an empty message.
 */
#include "shell/StartupMessages.h"

#include "platform/MessageBox.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

QString damagedDataText() {
    return QStringLiteral("データが壊れているようです。VovUdidを修正するか、削除してください。\r\n"
                          "(削除するとデータはすべて失われます・・・)");
}

StartupMessage startupMessage(store::StartupProblem problem, const QString& databasePath, const QString& engineText) {
    using P = store::StartupProblem;
    // Separators follow the platform, so "C:/Records/a.mdb" is shown with backslashes on Windows.
    const QString file = QDir::toNativeSeparators(databasePath);
    // Folder problems and Missing name the absolute containing folder, since the file itself may
    // not be there.
    const QString folder = QDir::toNativeSeparators(QFileInfo(databasePath).absolutePath());
    const QString again = QStringLiteral("reraviをもう一度起動してください・・・");
    const QString& confirm = platform::ConfirmTitle;
    // The engine's text appears only for CannotOpen. When it is empty, no extra blank line is
    // added.
    const QString detail = engineText.isEmpty() ? QString() : engineText + QStringLiteral("\r\n");
    switch (problem) {
    case P::None:
        break;
    case P::Damaged:
        return {damagedDataText(), QString()};
    case P::ReadOnlyFile:
        return {QStringLiteral("VovUdid.mdb が読み取り専用のため、記録を書き込めません。\r\n") + file +
                    QStringLiteral("\r\nこのファイルへの書き込みを許可してから、") + again,
                confirm};
    case P::ReadOnlyFolder:
        return {QStringLiteral("VovUdid.mdb のあるフォルダーに書き込めないため、記録を保存できません。\r\n") + folder +
                    QStringLiteral("\r\nこのフォルダーへの書き込みを許可してから、") + again,
                confirm};
    case P::Locked:
        return {QStringLiteral("VovUdid.mdb を他のプログラムが使用しているため、開けませんでした。\r\n") + file +
                    QStringLiteral("\r\nそのプログラムを閉じてから、") + again,
                confirm};
    case P::DiskFull:
        return {QStringLiteral("ディスクがいっぱいのため、VovUdid.mdb に書き込めません。\r\n") + file +
                    QStringLiteral("\r\nディスクの空きを作ってから、") + again,
                confirm};
    case P::CannotOpen:
        return {QStringLiteral("VovUdid.mdb を開けませんでした。\r\n") + file + QStringLiteral("\r\n") + detail +
                    QStringLiteral("ファイルとディスクを確かめてから、") + again,
                confirm};
    case P::Missing:
        return {QStringLiteral("VovUdid.mdb を作れませんでした。\r\n") + folder +
                    QStringLiteral("\r\nこのフォルダーに書き込めるか、ディスクに空きがあるか確かめてから、") + again,
                confirm};
    }
    // Reached only by None or by a value the switch does not handle.
    return {};
}

} // namespace shell
