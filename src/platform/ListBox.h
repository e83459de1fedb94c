#pragma once

#include <QListWidget>

namespace platform {

// A list whose click means what a list click means on the classic desktop: the user chose an item, by the
// mouse or by the keyboard, also the item that was already chosen. clicked() comes once per choice; a
// selection the program makes (setCurrentRow) under a QSignalBlocker says nothing. A list emptied to be filled
// again starts at its top, and an entry too long for the list shows whole in its tooltip.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // Chooses an item as the user would: the click comes as for a user's choice (-1 chooses none and clears
    // the selection, with no click).
    void choose(int row);

    // The tooltip at a point of the list: the whole text of an entry shown cut short; otherwise the entry's own
    // tooltip or the list's.
    QString toolTipAt(const QPoint& viewportPoint) const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QMetaObject::Connection m_scrollBackOnReset;
};

} // namespace platform
