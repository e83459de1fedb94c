#pragma once

#include <QFrame>

namespace platform {

// A frame that reports the pointer moving over its own background (the window's background, a strip).
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

signals:
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace platform
