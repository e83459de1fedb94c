/*
 * An editor that shows text with LF breaks and hands it back with each LF as CR LF, so "a\r\nb"
 * comes back unchanged.
 */
#include "platform/MultiLineText.h"

namespace platform {

MultiLineText::MultiLineText(QWidget* parent) : QPlainTextEdit(parent) {}

void MultiLineText::setText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(shown);
}

QString MultiLineText::text() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

} // namespace platform
