#pragma once

#include <QWidget>

namespace notebook {

// An invisible holder of a field's value, bound through its "text" property, that says when the value
// changes: the quote notebook's Label16 follows the current row's subtopic with it.
class HolderLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
public:
    explicit HolderLabel(QWidget* parent = nullptr) : QWidget(parent) { hide(); }
    QString text() const { return m_text; }
    void setText(const QString& text) {
        if (text == m_text)
            return;
        m_text = text;
        emit textChanged();
    }

signals:
    void textChanged();

private:
    QString m_text;
};

} // namespace notebook
