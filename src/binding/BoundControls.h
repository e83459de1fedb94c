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
// boxes (their current text), or any widget with a "text" property. An edit is what the user does to a
// control: typing, pasting, cutting or choosing from a list, reported by the control itself (a line edit's
// textEdited, a text document becoming modified, a combo box's activated), or a value the program puts in on
// the user's behalf and marks with markEdited (the input palette, the time calculator). Text the program or
// the source puts into a control is never an edit, whatever the control makes of it. An edit stays pending
// until the source writes it or lets it go. It lives as a child of its source.
class BoundControls : public QObject, public store::BoundFields {
    Q_OBJECT
public:
    explicit BoundControls(store::RecordSource* source);

    // The controls of a source, made on first use.
    static BoundControls* of(store::RecordSource& source);

    // Binds a control to a field (again, if it was bound before); it shows the current row at once. A line
    // edit bound to a field holds any length the field holds.
    void bind(QWidget* control, const QString& field);

    std::vector<Edit> pendingEdits() const override;
    void acceptEdits() override;
    void show(const std::function<QString(const QString& field)>& textOf) override;
    void revert(const QString& field, const QString& text) override;

    // Counts the control's present text as the user's edit of its field: for text the program puts in on
    // the user's behalf. Does nothing for a control that is not bound.
    static void markEdited(QWidget* control);

    // The text a control holds, and setting it only when it differs, so change handlers fire for a real
    // change only. Setting text is never an edit.
    static QString controlText(const QWidget* control);
    static void setControlText(QWidget* control, const QString& text);

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        bool edited = false;
    };
    Binding* find(const QWidget* control);
    void watchUserEdits(QWidget* control);
    void fill(Binding& b, const QString& text);
    static BoundControls* owner(const QWidget* control);

    store::RecordSource* m_source;
    std::vector<Binding> m_bindings;
    bool m_filling = false; // the source is putting text into the controls
};

// Binds a control to a field of a source: the usual way to say it.
void bind(store::RecordSource& source, QWidget* control, const QString& field);

} // namespace binding
