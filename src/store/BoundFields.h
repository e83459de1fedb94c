#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace store {

// What a record source needs of the controls bound to its fields, without knowing what they are. The layer
// above the store (binding/) implements it for widgets.
//
// A control's text counts as edited once the user has changed it, until the source shows a row in it or
// takes its text; text the program puts in is never an edit. Edits stay pending until the source has written
// them, or lets them go: a write that fails leaves them pending, so the next move or refresh tries again and
// nothing typed is lost.
class BoundFields {
public:
    virtual ~BoundFields() = default;

    struct Edit {
        QString field;
        QString text;
    };
    // The edited texts, in the order the controls were bound.
    virtual std::vector<Edit> pendingEdits() const = 0;
    // The pending edits are taken: written, or let go.
    virtual void acceptEdits() = 0;
    // Shows the current row: each control gets textOf(its field).
    virtual void show(const std::function<QString(const QString& field)>& textOf) = 0;
    // The controls of one field show text again and hold no edit: for a value the field refused.
    virtual void revert(const QString& field, const QString& text) = 0;
};

} // namespace store
