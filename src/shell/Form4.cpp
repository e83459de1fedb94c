/*
 * Shows a frameless splash window centred on the primary screen. It paints its picture, or a plain
 * blue fill when the picture cannot load, with the title drawn twice: white, then red shifted down
 * and right. Form_Activate is reached from both showEvent and changeEvent, and m_armed lets only
 * its first call start Timer1. When the timer fires it stops itself and runs openMainWindow if
 * that has been set.
 */
#include "shell/Form4.h"

#include "platform/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace shell {

Form4::Form4(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_picture.load(QStringLiteral(":/images/splash.png"));
    // The window takes the picture's own size; 480×270 is used only when the resource fails to
    // load.
    setFixedSize(m_picture.isNull() ? QSize(480, 270) : m_picture.size());
    // The window's centre is put on the available area's centre: on a 1920×1040 area at the
    // origin, a 480×270 window moves to (720, 385).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &Form4::Timer1_Timer);
}

void Form4::Form_Activate() {
    // Only the first activation arms the timer: the main window opens once.
    if (m_armed)
        return;
    m_armed = true;
    Timer1.start();
}

void Form4::Timer1_Timer() {
    // Stopped first, so the interval timer acts as a one-shot; otherwise openMainWindow would run
    // again every 500 ms.
    Timer1.stop();
    if (openMainWindow)
        openMainWindow();
}

void Form4::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_picture.isNull())
        p.drawImage(0, 0, m_picture);
    else
        p.fillRect(rect(), QColor(40, 70, 140));
    QFont title(QStringLiteral("ＭＳ Ｐゴシック"), 18);
    title.setBold(true);
    p.setFont(title);
    // The ascent is added because drawText places the baseline, so the top of the text lands 600
    // twips from the top-left corner.
    const QPointF at(platform::px(600), platform::px(600) + QFontMetricsF(title).ascent());
    const double offset = 40.0 / platform::TwipsPerPixel;
    p.setPen(Qt::white);
    p.drawText(at, QStringLiteral("Derid Ivuz 2004"));
    p.setPen(QColor(255, 0, 0));
    p.drawText(at + QPointF(offset, offset), QStringLiteral("Derid Ivuz 2004"));
}

void Form4::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A desktop without a window manager never activates the window; being shown counts as the first activation.
    Form_Activate();
}

void Form4::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only becoming active counts; losing activation also sends ActivationChange.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

} // namespace shell
