/*
 * Shows the program's About box: a fixed-size modal dialog with the program's image, its name and
 * version, a sunken rule and an OK button. The constructor places every child at fixed
 * coordinates, and the button's only action is to close the dialog.
 */
#include "shell/Form2.h"

#include "platform/ImageBox.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>

using platform::twRect;

namespace shell {

Form2::Form2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Derid Ivuz 2004 のバージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // The size goes through px, and the children are placed by twRect in the same units, so
    // nothing re-lays out and the window cannot be resized.
    setFixedSize(platform::px(5760), platform::px(2520));

    Image1 = new platform::ImageBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twRect(360, 360, 960, 960));
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/app.png")));
    Image1->setToolTip(QStringLiteral("このプログラムを使用したことによって生じるどんな問題に関しても、"
                                      "開発者は責任を負わないものとします・・・"));

    Label1 = new QLabel(QStringLiteral("Derid Ivuz 2004 - Japanese Edition"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twRect(1560, 420, 4000, 420));
    QFont title = Label1->font();
    title.setBold(true);
    // The name is bold and two points larger than the label's inherited font, to set it apart from
    // the version line.
    title.setPointSizeF(title.pointSizeF() + 2);
    Label1->setFont(title);

    Label2 = new QLabel(QStringLiteral("Version 1.0016"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twRect(1560, 960, 4000, 300));

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(twRect(240, 1560, 5280, 30));

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twRect(4200, 1800, 1320, 420));
    // Default button, so Enter also closes the dialog.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
}

void Form2::Command1_Click() {
    // Closes the dialog with Accepted as the result of exec.
    accept();
}

} // namespace shell
