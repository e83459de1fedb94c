#include "binding/StoreGuard.h"

#include "platform/MessageBox.h"

namespace binding {

QString troubleAdvice(store::FileTrouble trouble) {
    switch (trouble) {
    case store::FileTrouble::Locked:
        return QStringLiteral(
            "VovUdid.mdb は他のプログラムが使用中のため、書き込めませんでした。\r\n"
            "そのプログラムを閉じてから、もう一度お試しください。入力した内容はそのまま残っています・・・");
    case store::FileTrouble::ReadOnly:
        return QStringLiteral(
            "VovUdid.mdb またはそのフォルダーが読み取り専用のため、書き込めませんでした。\r\n"
            "書き込みを許可してから、もう一度お試しください。入力した内容はそのまま残っています・・・");
    case store::FileTrouble::DiskFull:
        return QStringLiteral("ディスクがいっぱいのため、VovUdid.mdb に書き込めませんでした。\r\n"
                              "空き容量を作ってから、もう一度お試しください。入力した内容はそのまま残っています・・・");
    case store::FileTrouble::Damaged:
        return QStringLiteral("VovUdid.mdb の中に壊れている部分が見つかったため、これ以上書き込みません。\r\n"
                              "reraviを終了して、VovUdid.mdb のコピーを取っておいてください・・・");
    case store::FileTrouble::CannotOpen:
    case store::FileTrouble::InputOutput:
        return QStringLiteral(
            "VovUdid.mdb の読み書きに失敗しました。\r\n"
            "ファイルやディスクを確かめてから、もう一度お試しください。入力した内容はそのまま残っています・・・");
    case store::FileTrouble::None:
        break;
    }
    return QString();
}

void showStoreError(const store::StoreError& error, const QString& title) {
    const QString advice = troubleAdvice(error.trouble());
    const QString text = advice.isEmpty() ? error.display() : advice + QStringLiteral("\r\n\r\n") + error.display();
    platform::MsgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Critical, title);
}

} // namespace binding
