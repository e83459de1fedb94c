// The splash window: its picture and title, and the half second before the main window opens.
#include "shell/Form4.h"
#include "TestSupport.h"

#include <QTest>

class Form4Test : public QObject {
    Q_OBJECT
private slots:
    void opensTheMainWindowHalfASecondAfterItIsFirstShown() {
        shell::Form4 splash;
        int opened = 0;
        // The hook replaces what the splash does when its timer fires, so the test counts openings
        // instead of opening a real main window.
        splash.openMainWindow = [&] { ++opened; };
        QCOMPARE(splash.Timer1.interval(), 500);
        // The timer is not running after construction; it starts only once the splash is shown.
        QVERIFY(!splash.Timer1.isActive());
        splash.show();
        QVERIFY(splash.Timer1.isActive());
        // Allows 2000 ms, four times the 500 ms interval, so a slow run still sees the single
        // opening.
        QTRY_COMPARE_WITH_TIMEOUT(opened, 1, 2000);
        // Later activations do not open it again.
        splash.Form_Activate();
        // 700 ms is longer than one interval, so a second firing would show up in the count.
        QTest::qWait(700);
        QCOMPARE(opened, 1);
    }

    void drawsTheTitleInWhiteAndInRedJustBelowRight() {
        shell::Form4 splash;
        const QImage shot = splash.grab().toImage();
        int white = 0, red = 0;
        // Only the top-left quarter is scanned. A pixel counts as white when all three channels
        // exceed 240, and as red when red exceeds 220 with green and blue under 40.
        for (int y = 0; y < shot.height() / 2; ++y)
            for (int x = 0; x < shot.width() / 2; ++x) {
                const QColor c = shot.pixelColor(x, y);
                white += c.red() > 240 && c.green() > 240 && c.blue() > 240;
                red += c.red() > 220 && c.green() < 40 && c.blue() < 40;
            }
        QVERIFY(white > 20);
        QVERIFY(red > 100);
    }
};

RERAVI_TEST_MAIN(Form4Test)
#include "Form4Test.moc"
