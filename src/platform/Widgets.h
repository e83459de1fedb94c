#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

// Small helpers the windows share while building their controls.
namespace platform {

// A control given the name the program and its tests know it by.
template <typename W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The colour of the text typed into a box.
inline void setTextColour(QWidget* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}

} // namespace platform
