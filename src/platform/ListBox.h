#pragma once

#include <QListWidget>

namespace platform {

// A list whose click means what a list click means on the classic desktop: the user chose an item, by the
// mouse or by the keyboard, also the item that was already chosen. clicked() comes once per choice; a
// selection the program makes (setCurrentRow) under a QSignalBlocker says nothing.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Chooses an item as the user would: the click comes as for a user's choice (-1 chooses none and clears
    // the selection, with no click).
    void choose(int row);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace platform
