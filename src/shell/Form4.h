#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace shell {

// The splash window: the start picture with the product title. Half a second after it is first shown and
// activated, its timer opens the main window, which closes the splash when it has loaded.
class Form4 : public QWidget {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

    void Form_Activate();
    void Timer1_Timer();
    // What the timer does: open the main window.
    std::function<void()> openMainWindow;

    QTimer Timer1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage m_picture;
    bool m_armed = false;
};

} // namespace shell
