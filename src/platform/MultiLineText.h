#pragma once

#include <QPlainTextEdit>

namespace platform {

// A multi-line text area that keeps its text as the program wrote it, line breaks as CR LF, and shows it
// with ordinary line breaks.
class MultiLineText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineText(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
};

} // namespace platform
