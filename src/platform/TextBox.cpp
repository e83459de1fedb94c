#include "platform/TextBox.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace platform {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    m_focusedByClick = event->reason() == Qt::MouseFocusReason;
    emit gotFocus();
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
