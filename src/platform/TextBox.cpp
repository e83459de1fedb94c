#include "platform/TextBox.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace platform {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    m_focusedByClick = event->reason() == Qt::MouseFocusReason;
    // The focus coming back to a box that had it (a menu or popup closed, the window activated again) is not
    // the user entering the box: its caret and selection stay as the user left them.
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        emit gotFocus();
    }
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    if (m_focusedByClick && hasSelectedText()) {
        // This press gave the focus: keep the selection the focus handler made.
        m_focusedByClick = false;
        event->accept();
        return;
    }
    m_focusedByClick = false;
    QLineEdit::mousePressEvent(event);
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    if (hasSelectedText() && !(event->buttons() & Qt::LeftButton))
        return;
    QLineEdit::mouseMoveEvent(event);
}

} // namespace platform
