#include "platform/ListBox.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>

namespace platform {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit clicked();
    });
    // clear() empties the list, yet the bars keep their values until the next layout: a list filled again at
    // once would open where the old one was scrolled to, with nothing chosen in view.
    m_scrollBackOnReset = connect(model(), &QAbstractItemModel::modelReset, this, [this] {
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    });
}

ListBox::~ListBox() {
    // The model empties itself as the list goes, after the bars have gone.
    disconnect(m_scrollBackOnReset);
}

QString ListBox::toolTipAt(const QPoint& viewportPoint) const {
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid())
        return toolTip();
    const QString own = index.data(Qt::ToolTipRole).toString();
    if (!own.isEmpty())
        return own;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // The room the entry has within the list's visible width against the room its text wants.
    const int room = std::min(option.rect.right(), viewport()->width() - 1) - option.rect.left() + 1;
    if (itemDelegateForIndex(index)->sizeHint(option, index).width() > room)
        return index.data(Qt::DisplayRole).toString();
    return toolTip();
}

bool ListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QListWidget::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(indexAt(help->pos())));
    return true;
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
