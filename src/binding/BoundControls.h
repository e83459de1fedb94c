#pragma once

#include "store/BoundFields.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace store {
class RecordSource;
}

namespace binding {

// The controls bound to one record source's fields: line edits, labels, plain and rich text edits, combo
// boxes (their current text), or any widget with a "text" property. It remembers the text it last showed
// in each control; a control whose text differs from it holds an edit, pending until the source writes it.
// It lives as a child of its source.
class BoundControls : public QObject, public store::BoundFields {
    Q_OBJECT
public:
    explicit BoundControls(store::RecordSource* source);

    // The controls of a source, made on first use.
    static BoundControls* of(store::RecordSource& source);

    // Binds a control to a field (again, if it was bound before); it shows the current row at once.
    void bind(QWidget* control, const QString& field);

    std::vector<Edit> pendingEdits() const override;
    void acceptEdits() override;
    void show(const std::function<QString(const QString& field)>& textOf) override;

    // The text a control holds, and setting it only when it differs, so change handlers fire for a real
    // change only.
    static QString controlText(const QWidget* control);
    static void setControlText(QWidget* control, const QString& text);

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        QString shown; // the text last shown in the control or accepted from it; anything else is an edit
    };
    store::RecordSource* m_source;
    std::vector<Binding> m_bindings;
};

// Binds a control to a field of a source: the usual way to say it.
void bind(store::RecordSource& source, QWidget* control, const QString& field);

} // namespace binding
