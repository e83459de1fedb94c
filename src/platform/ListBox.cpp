#include "platform/ListBox.h"

#include <QMouseEvent>
#include <QSignalBlocker>

namespace platform {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit clicked();
    });
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const int before = currentRow();
    QListWidget::mousePressEvent(event);
    // A press on the item already chosen changes nothing in the list, yet it is a click all the same.
    const QListWidgetItem* pressed = itemAt(event->position().toPoint());
    if (pressed && row(pressed) == before && currentRow() == before && event->button() == Qt::LeftButton)
        emit clicked();
}

void ListBox::choose(int row) {
    if (row < 0) {
        const QSignalBlocker blocker(this);
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    if (row == currentRow())
        emit clicked();
    else
        setCurrentRow(row);
}

} // namespace platform
