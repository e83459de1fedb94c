/*
 * Shows every message box through one function. While a responder is installed, it answers the
 * request and no window appears. Otherwise a modal box is built over the chosen parent, with plain
 * line breaks in the text and the icon and buttons taken from the enums, and the button pressed is
 * turned back into an answer. Both settings live in function-local statics shared by all calls.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {
MsgResponder& messageResponder() {
    static MsgResponder r;
    return r;
}
QPointer<QWidget>& boxParent() {
    // A guarded pointer, so a parent window that has been destroyed leaves it null and later boxes
    // open with no parent.
    static QPointer<QWidget> p;
    return p;
}
} // namespace

void setMsgResponder(MsgResponder r) {
    messageResponder() = std::move(r);
}

void setMsgBoxParent(QWidget* parent) {
    boxParent() = parent;
}

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    const MsgRequest request{text, buttons, icon, title};
    if (messageResponder())
        return messageResponder()(request);

    QMessageBox box(boxParent());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(shown);
    // Plain text, so markup-like characters in a message show as written.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MsgIcon::None:
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (buttons) {
    case MsgButtons::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case MsgButtons::OkCancel:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        break;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo:
        yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(buttons == MsgButtons::YesNo ? yes : no);
        break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Closing the box without one of its listed buttons falls through to the last two lines:
    // Cancel when the box has one, then No, else Ok.
    if (clicked && clicked == yes)
        return MsgAnswer::Yes;
    if (clicked && clicked == no)
        return MsgAnswer::No;
    if (clicked && clicked == ok)
        return MsgAnswer::Ok;
    if (cancel)
        return MsgAnswer::Cancel;
    return no ? MsgAnswer::No : MsgAnswer::Ok;
}

} // namespace platform
