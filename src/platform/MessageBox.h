#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// The application's title, for the boxes that name it as their caption. Windows never get it appended.
inline const QString ApplicationTitle = QStringLiteral("JW用　reravi");
// The caption of confirmations and notices.
inline const QString ConfirmTitle = QStringLiteral("ご確認");

// YesNoDefaultNo is for questions whose Yes gives something up: Enter answers No.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoDefaultNo };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MsgRequest {
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString title;
};

// Every message box of the program goes through this one function. The text is taken as the program
// words it (line breaks as CR LF); the box shows it with plain line breaks.
MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                 const QString& title = QString());

// Tests answer the boxes themselves: while a responder is installed no window is shown.
using MsgResponder = std::function<MsgAnswer(const MsgRequest&)>;
void setMsgResponder(MsgResponder responder);

// The window the boxes are shown over (the main window once it exists).
void setMsgBoxParent(QWidget* parent);

} // namespace platform
