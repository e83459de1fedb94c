#pragma once

#include <QLineEdit>

namespace platform {

// A one-line text box that reports when the user enters it (Tab, a click, the program moving the focus), not
// when the focus merely comes back to it. A selection made while handling the focus survives the mouse click
// that gave the focus, so a box that selects its text on entry keeps it selected.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

signals:
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_focusedByClick = false;
};

} // namespace platform
