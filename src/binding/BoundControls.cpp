#include "binding/BoundControls.h"

#include "store/RecordSource.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace binding {

BoundControls::BoundControls(store::RecordSource* source) : QObject(source), m_source(source) {
    setObjectName(QStringLiteral("BoundControls"));
    source->setBoundFields(this);
}

BoundControls* BoundControls::of(store::RecordSource& source) {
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
    return control->property("text").toString();
}

void BoundControls::setControlText(QWidget* control, const QString& text) {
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

void BoundControls::bind(QWidget* control, const QString& field) {
    if (!control)
        return;
    auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                           [control](const Binding& b) { return b.control == control; });
    if (it == m_bindings.end())
        it = m_bindings.insert(m_bindings.end(), Binding{control, field, controlText(control)});
    else
        *it = Binding{control, field, controlText(control)};
    if (const std::optional<QString> text = m_source->shownText(field)) {
        it->shown = *text;
        setControlText(control, *text);
    }
}

std::vector<store::BoundFields::Edit> BoundControls::pendingEdits() const {
    std::vector<Edit> edits;
    for (const Binding& b : m_bindings) {
        if (!b.control)
            continue;
        QString text = controlText(b.control);
        if (text != b.shown)
            edits.push_back({b.field, std::move(text)});
    }
    return edits;
}

void BoundControls::acceptEdits() {
    for (Binding& b : m_bindings)
        if (b.control)
            b.shown = controlText(b.control);
}

void BoundControls::show(const std::function<QString(const QString& field)>& textOf) {
    for (Binding& b : m_bindings) {
        if (!b.control)
            continue;
        b.shown = textOf(b.field);
        setControlText(b.control, b.shown);
    }
}

void bind(store::RecordSource& source, QWidget* control, const QString& field) {
    BoundControls::of(source)->bind(control, field);
}

} // namespace binding
