/*
 * Turns a file trouble named by a store error into a cause and a remedy, and builds the text the
 * user sees from them. troubleAdvice joins cause and remedy with CR LF. showStoreError puts that
 * advice above the error's own display text in a critical box, and troubleCause falls back to the
 * display text. An empty cause is the signal, tested by every caller, that no trouble is known.
 */
#include "binding/StoreGuard.h"

#include "platform/MessageBox.h"

namespace binding {

namespace {
// What went wrong, and what the user can do about it, for each kind of file trouble.
struct Trouble {
    QString cause;
    QString remedy;
};

Trouble troubleOf(store::FileTrouble trouble) {
    // Shared ending for the remedies of troubles worth retrying; Damaged does not use it.
    const QString tryAgain = QStringLiteral("もう一度お試しください。入力した内容はそのまま残っています・・・");
    switch (trouble) {
    case store::FileTrouble::Locked:
        return {QStringLiteral("VovUdid.mdb は他のプログラムが使用中のため、書き込めませんでした。"),
                QStringLiteral("そのプログラムを閉じてから、") + tryAgain};
    case store::FileTrouble::ReadOnly:
        return {QStringLiteral("VovUdid.mdb またはそのフォルダーが読み取り専用のため、書き込めませんでした。"),
                QStringLiteral("書き込みを許可してから、") + tryAgain};
    case store::FileTrouble::DiskFull:
        return {QStringLiteral("ディスクがいっぱいのため、VovUdid.mdb に書き込めませんでした。"),
                QStringLiteral("空き容量を作ってから、") + tryAgain};
    case store::FileTrouble::Damaged:
        return {QStringLiteral("VovUdid.mdb の中に壊れている部分が見つかったため、これ以上書き込みません。"),
                QStringLiteral("reraviを終了して、VovUdid.mdb のコピーを取っておいてください・・・")};
    case store::FileTrouble::CannotOpen:
    // CannotOpen and InputOutput share one cause and remedy.
    case store::FileTrouble::InputOutput:
        return {QStringLiteral("VovUdid.mdb の読み書きに失敗しました。"),
                QStringLiteral("ファイルやディスクを確かめてから、") + tryAgain};
    case store::FileTrouble::None:
        break;
    }
    // Reached for None and for any value outside the switch, giving an empty cause and remedy.
    return {};
}
} // namespace

QString troubleAdvice(store::FileTrouble trouble) {
    const Trouble t = troubleOf(trouble);
    return t.cause.isEmpty() ? QString() : t.cause + QStringLiteral("\r\n") + t.remedy;
}

QString troubleCause(const store::StoreError& error) {
    const QString cause = troubleOf(error.trouble()).cause;
    return cause.isEmpty() ? error.display() : cause;
}

void showStoreError(const store::StoreError& error, const QString& title) {
    const QString advice = troubleAdvice(error.trouble());
    // For Locked this gives cause, CR LF, remedy, a blank line, then the display text; with no
    // advice only the display text is shown.
    const QString text = advice.isEmpty() ? error.display() : advice + QStringLiteral("\r\n\r\n") + error.display();
    platform::MsgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Critical, title);
}

} // namespace binding
