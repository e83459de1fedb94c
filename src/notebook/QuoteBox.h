#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace notebook {

// A multi-line box for a quote, bound to its field through its "text" property. It gives back exactly the
// text it was given for as long as the user leaves it alone: showing a stored quote never turns its CR LF
// into LF behind the user's back, which a bound box would then write into the row. Line breaks the user
// types come back as CR LF.
class QuoteBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit QuoteBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // A quote as the box shows it: every line break (CR LF, CR or LF) as one LF. Positions in the box are
    // positions in this text.
    static QString shownText(const QString& text);

    // The selection, in positions of the shown text.
    void select(int start, int length);
    int selectionStart() const;
    int selectionLength() const;
    QString selectedText() const;

    void setReadOnly(bool readOnly);
    QPlainTextEdit* edit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
    QString m_given; // the text last set
    QString m_shown; // what the box showed for it
};

} // namespace notebook
