#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace store {

// What a record source needs of the controls bound to its fields, without knowing what they are. The layer
// above the store (binding/) implements it for widgets.
//
// A control's text counts as edited while it differs from what the source last showed in it or accepted
// from it. Edits stay pending until the source has written them, or lets them go: a write that fails leaves
// them pending, so the next move or refresh tries again and nothing typed is lost.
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
};

} // namespace store
