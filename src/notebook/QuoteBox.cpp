/*
 * Wraps a plain-text editor so that a bound quote comes back unchanged. setText keeps the given
 * string and records what the editor then shows. text() hands that string back for as long as the
 * editor still shows exactly that. Once the shown text differs, its LF breaks are returned as CR
 * LF. The selection calls work on the editor's cursor, so their positions count characters of the
 * LF-only text that shownText produces.
 */
#include "notebook/QuoteBox.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace notebook {

QuoteBox::QuoteBox(QWidget* parent) : QWidget(parent), m_edit(new QPlainTextEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    // Before any setText both strings are empty, so with nothing typed text() returns an empty
    // string.
    m_shown = m_edit->toPlainText();
}

QString QuoteBox::shownText(const QString& text) {
    QString shown = text;
    // CR LF goes first so each pair becomes a single LF; turning lone CRs first would make "\r\n"
    // into "\n\n". Example: "a\r\nb" becomes "a\nb", three positions.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    shown.replace(QChar(QChar::Nbsp), QLatin1Char(' ')); // as the box gives it back
    return shown;
}

QString QuoteBox::text() const {
    QString now = m_edit->toPlainText();
    // Untouched, so the stored string comes back as given, e.g. "a\r\nb" rather than the shown
    // "a\nb".
    if (now == m_shown)
        return m_given;
    now.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return now;
}

void QuoteBox::setText(const QString& text) {
    m_given = text;
    m_edit->setPlainText(shownText(text));
    // Read back from the editor rather than taken from shownText, so the comparison in text() uses
    // exactly what the editor reports.
    m_shown = m_edit->toPlainText();
    m_edit->moveCursor(QTextCursor::Start);
}

void QuoteBox::select(int start, int length) {
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

int QuoteBox::selectionStart() const {
    return m_edit->textCursor().selectionStart();
}

int QuoteBox::selectionLength() const {
    const QTextCursor cursor = m_edit->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString QuoteBox::selectedText() const {
    // QTextCursor::selectedText separates paragraphs with U+2029. Turning those into LF and
    // passing the result through shownText makes it match the shown text character for character.
    return shownText(m_edit->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void QuoteBox::setReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
}

} // namespace notebook
