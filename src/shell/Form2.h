#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace platform {
class ImageBox;
}

namespace shell {

// The about box: the product title, its version, the program icon with the developer's disclaimer as its
// tooltip, and "OK". Shown modally over the main window.
class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    void Command1_Click();

    platform::ImageBox* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace shell
