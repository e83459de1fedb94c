/*
 * Holds one record source's list of control-to-field bindings and registers itself with that
 * source as its bound-fields object. bind adds or replaces a binding, hooks the control's
 * user-edit signals once, and fills the control from the source's shown text. A user edit sets the
 * binding's edited flag unless fill is putting text in, which it marks with m_filling. The source
 * then collects flagged texts with pendingEdits, clears the flags with acceptEdits, and pushes
 * text back with show or revert. markEdited finds the owning object through a dynamic property on
 * the control.
 */
#include "binding/BoundControls.h"

#include "store/RecordSource.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <algorithm>
#include <limits>

namespace binding {

namespace {
// Dynamic property each watched control carries, pointing at its BoundControls, so the static
// markEdited can start from the control alone.
const char* const OwnerProperty = "reravi.boundControls";

// The text document behind a multi-line control, its own or that of the editor it wraps.
QTextDocument* documentOf(QWidget* control) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        return p->document();
    if (auto* t = qobject_cast<QTextEdit*>(control))
        return t->document();
    // Single-line controls and labels have no document; returning here keeps the child search
    // below from picking up an editor nested inside them.
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) || qobject_cast<QLabel*>(control))
        return nullptr;
    // A wrapper widget yields the document of the first editor found among its descendants.
    if (auto* p = control->findChild<QPlainTextEdit*>())
        return p->document();
    if (auto* t = control->findChild<QTextEdit*>())
        return t->document();
    return nullptr;
}
} // namespace

// Parented to the source, so it is destroyed with it; setBoundFields is how the source reaches
// pendingEdits, show and the rest.
BoundControls::BoundControls(store::RecordSource* source) : QObject(source), m_source(source) {
    setObjectName(QStringLiteral("BoundControls"));
    source->setBoundFields(this);
}

BoundControls* BoundControls::of(store::RecordSource& source) {
    // boundFields() hands back the interface; if it is some other kind of object, a new
    // BoundControls is made, and its constructor puts itself in that place.
    if (auto* existing = dynamic_cast<BoundControls*>(source.boundFields()))
        return existing;
    return new BoundControls(&source);
}

QString BoundControls::controlText(const QWidget* control) {
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    // Fallback for other widgets: a widget without a "text" property gives an empty string.
    return control->property("text").toString();
}

void BoundControls::setControlText(QWidget* control, const QString& text) {
    // Compare first, so no change signal fires when the text is already there.
    if (controlText(control) == text)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentText(text);
    else
        control->setProperty("text", text);
}

BoundControls::Binding* BoundControls::find(const QWidget* control) {
    auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                           [control](const Binding& b) { return b.control == control; });
    // The pointer is into m_bindings and becomes invalid once a push_back reallocates the vector.
    return it == m_bindings.end() ? nullptr : &*it;
}

BoundControls* BoundControls::owner(const QWidget* control) {
    return control ? qobject_cast<BoundControls*>(control->property(OwnerProperty).value<QObject*>()) : nullptr;
}

void BoundControls::watchUserEdits(QWidget* control) {
    control->setProperty(OwnerProperty, QVariant::fromValue<QObject*>(this));
    auto edited = [this, control] {
        if (m_filling)
            return;
        // The binding is looked up when the signal fires, not captured, because later binds may
        // move the vector's elements.
        if (Binding* b = find(control))
            b->edited = true;
    };
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        // A one-line box would cut a longer value at 32,767 characters.
        e->setMaxLength(std::numeric_limits<int>::max());
        connect(e, &QLineEdit::textEdited, this, edited);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (c->lineEdit()) {
            c->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
            connect(c->lineEdit(), &QLineEdit::textEdited, this, edited);
        }
        // activated fires only for a choice the user makes, not for setCurrentText.
        connect(c, &QComboBox::activated, this, edited);
    } else if (QTextDocument* document = documentOf(control)) {
        // Only the change to modified counts; fill and acceptEdits set it back to false so that
        // the next user change fires again.
        connect(document, &QTextDocument::modificationChanged, this, [edited](bool modified) {
            if (modified)
                edited();
        });
    }
}

void BoundControls::fill(Binding& b, const QString& text) {
    {
        // Restores the previous m_filling when the block ends, even if setting the text throws.
        QScopedValueRollback filling(m_filling, true);
        setControlText(b.control, text);
        // Clears the modified flag so the user's next keystroke is reported by
        // modificationChanged.
        if (QTextDocument* document = documentOf(b.control))
            document->setModified(false);
    }
    b.edited = false;
}

void BoundControls::bind(QWidget* control, const QString& field) {
    if (!control)
        return;
    Binding* b = find(control);
    if (!b) {
        m_bindings.push_back(Binding{control, field});
        b = &m_bindings.back();
        // Signals are connected only on first bind, so a rebind never counts one edit twice.
        watchUserEdits(control);
    } else {
        *b = Binding{control, field};
    }
    // With no shown text (nullopt), the control keeps whatever it shows and is left unedited.
    if (const std::optional<QString> text = m_source->shownText(field))
        fill(*b, *text);
}

std::vector<store::BoundFields::Edit> BoundControls::pendingEdits() const {
    std::vector<Edit> edits;
    for (const Binding& b : m_bindings)
        if (b.control && b.edited)
            edits.push_back({b.field, controlText(b.control)});
    return edits;
}

void BoundControls::acceptEdits() {
    for (Binding& b : m_bindings) {
        if (!b.control)
            continue;
        b.edited = false;
        if (QTextDocument* document = documentOf(b.control))
            document->setModified(false);
    }
}

// textOf is called once per live binding, so a field bound to two controls is asked for twice.
void BoundControls::show(const std::function<QString(const QString& field)>& textOf) {
    for (Binding& b : m_bindings)
        if (b.control)
            fill(b, textOf(b.field));
}

void BoundControls::revert(const QString& field, const QString& text) {
    for (Binding& b : m_bindings)
        if (b.control && b.field == field)
            fill(b, text);
}

void BoundControls::markEdited(QWidget* control) {
    if (BoundControls* controls = owner(control))
        if (Binding* b = controls->find(control))
            b->edited = true;
}

void bind(store::RecordSource& source, QWidget* control, const QString& field) {
    BoundControls::of(source)->bind(control, field);
}

} // namespace binding
