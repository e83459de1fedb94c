// The colour themes: the line and smooth gradients as colours sampled from the painted strips, the title colour,
// and what a number outside the twelve themes leaves alone.
#include "prefs/Theme.h"
#include "TestSupport.h"
#include "platform/PictureBox.h"
#include "prefs/ThemePainter.h"

#include <QLabel>
#include <QTest>

namespace {

// The main window's strips at their design sizes: the side bar 1215 × 6975 twips, the title strip 8055 × 360.
struct Strips {
    platform::PictureBox sideBar;
    platform::PictureBox titleStrip;
    QLabel title;
    Strips() {
        sideBar.resize(81, 465);
        titleStrip.resize(537, 24);
    }
    void paint(int theme) { prefs::PaintTheme(theme, &sideBar, &titleStrip, &title); }
    QColor side(int x, int y = 200) const { return sideBar.canvas().pixelColor(x, y); }
    QColor top(int y, int x = 100) const { return titleStrip.canvas().pixelColor(x, y); }
    QColor titleColor() const { return title.palette().color(QPalette::WindowText); }
};

} // namespace

class ThemeTest : public QObject {
    Q_OBJECT
private slots:
    void lineGradientOfTheSideBar() {
        const std::vector<prefs::ThemeLine> lines = prefs::lineGradientLines(1215, -20);
        QCOMPARE(lines.size(), size_t(2 * 608));
        QCOMPARE(lines.front().position, -20.0);
        QCOMPARE(prefs::lineStepColor(1, lines.front().step), QColor(0, 0, 255));
        QCOMPARE(lines[607].step, 255); // the middle
        QCOMPARE(prefs::lineStepColor(1, lines[607].step), QColor(Qt::white));
        QCOMPARE(lines[608].position, 607.5 - 20); // the falling half starts at half
        QCOMPARE(lines.back().step, 0);
        // The title strip: 360 twips, 181 lines in each half, unshifted.
        const std::vector<prefs::ThemeLine> title = prefs::lineGradientLines(360, 0);
        QCOMPARE(title.size(), size_t(2 * 181));
        QCOMPARE(title[180].step, 255);
        QCOMPARE(title[181].position, 180.0);
    }

    void stepColors_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("step");
        QTest::addColumn<QColor>("color");
        QTest::newRow("blue, small step") << 1 << 5 << QColor(5, 5, 255);
        QTest::newRow("red") << 2 << 200 << QColor(255, 200, 200);
        QTest::newRow("yellow, nearly white at 255") << 3 << 255 << QColor(255, 239, 255);
        QTest::newRow("green, small step") << 4 << 9 << QColor(9, 254, 9);
    }
    void stepColors() {
        QFETCH(int, theme);
        QFETCH(int, step);
        QFETCH(QColor, color);
        QCOMPARE(prefs::lineStepColor(theme, step), color);
    }

    // Colours sampled at the strips' edges and middles as they are painted.
    void paintedStrips_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("middle");
        QTest::addColumn<QColor>("right");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<QColor>("title");
        const QColor black(Qt::black), grey(238, 238, 238), plain(232, 226, 193);
        // The line themes: nearly the base colour at the left edge (the first lines lie left of the strip), the base
        // colour at the right, nearly white in the middle (the white line's pixel is drawn over by the falling half);
        // the title strip likewise from top to bottom.
        // clang-format off
        QTest::newRow("0 plain") << 0 << plain << plain << plain << plain << plain << black;
        QTest::newRow("1 blue lines") << 1 << QColor(14, 14, 255) << QColor(244, 244, 255) << QColor(0, 0, 255) << QColor(20, 20, 255) << QColor(1, 1, 255) << black;
        QTest::newRow("7 grey") << 7 << QColor(Qt::white) << QColor(170, 170, 170) << QColor(85, 85, 85) << QColor(Qt::white) << QColor(85, 85, 85) << black;
        QTest::newRow("5 deep green") << 5 << QColor(195, 120, 255) << QColor(121, 127, 162) << QColor(47, 134, 69) << QColor(195, 120, 255) << QColor(47, 134, 69) << black;
        QTest::newRow("10 dark brown") << 10 << QColor(195, 120, 0) << QColor(121, 60, 35) << QColor(47, 0, 69) << QColor(195, 120, 0) << QColor(47, 0, 69) << grey;
        QTest::newRow("11 deep sea") << 11 << QColor(0, 120, 255) << QColor(24, 127, 128) << QColor(47, 134, 0) << QColor(0, 120, 255) << QColor(47, 134, 0) << grey;
        // clang-format on
    }
    void paintedStrips() {
        QFETCH(int, theme);
        QFETCH(QColor, left);
        QFETCH(QColor, middle);
        QFETCH(QColor, right);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QFETCH(QColor, title);
        Strips s;
        s.paint(theme);
        QCOMPARE(s.side(0), left);
        QCOMPARE(s.side(40), middle);
        QCOMPARE(s.side(80), right);
        QCOMPARE(s.side(0, 0), left); // the whole height
        QCOMPARE(s.side(0, 464), left);
        QCOMPARE(s.top(0), top);
        QCOMPARE(s.top(23), bottom);
        QCOMPARE(s.top(23, 536), bottom); // the whole width
        QCOMPARE(s.titleColor(), title);
    }

    void plainAfterGradientAndTitleBackToBlack() {
        Strips s;
        s.paint(11);
        QCOMPARE(s.titleColor(), QColor(238, 238, 238));
        s.paint(0);
        QCOMPARE(s.side(0), QColor(232, 226, 193));
        QCOMPARE(s.side(80), QColor(232, 226, 193));
        QCOMPARE(s.top(0), QColor(232, 226, 193));
        QCOMPARE(s.titleColor(), QColor(Qt::black));
        s.paint(11);
        s.paint(5);
        QCOMPARE(s.titleColor(), QColor(Qt::black));
    }

    void numberOutsideTheThemesPaintsNothing_data() {
        QTest::addColumn<int>("theme");
        QTest::newRow("12") << 12;
        QTest::newRow("-1") << -1;
        QTest::newRow("32767") << 32767;
    }
    void numberOutsideTheThemesPaintsNothing() {
        QFETCH(int, theme);
        Strips s;
        s.paint(10);
        s.paint(theme);
        QCOMPARE(s.side(0), QColor(195, 120, 0));
        QCOMPARE(s.top(23), QColor(47, 0, 69));
        QCOMPARE(s.titleColor(), QColor(Qt::black));
    }

    // A resized strip is painted at its new size, and a strip of the same size again takes the kept picture.
    void resizedStripIsPaintedWhole() {
        Strips s;
        s.paint(7);
        s.sideBar.resize(81, 700);
        s.titleStrip.resize(900, 24);
        s.paint(7);
        QCOMPARE(s.sideBar.canvas().size(), QSize(81, 700));
        QCOMPARE(s.side(80, 699), QColor(85, 85, 85));
        QCOMPARE(s.top(23, 899), QColor(85, 85, 85));
        const qint64 kept = s.sideBar.picture().cacheKey();
        s.paint(7);
        QCOMPARE(s.sideBar.picture().cacheKey(), kept);
    }

    void optionsInTheirColors() {
        QCOMPARE(prefs::themeOption(0).caption, QStringLiteral("既定色バージョン"));
        QVERIFY(!prefs::themeOption(0).captionColor.isValid());
        QCOMPARE(prefs::themeOption(2).tooltip, QStringLiteral("熱烈なレッﾄﾞ系"));
        QCOMPARE(prefs::themeOption(9).captionColor, QColor(255, 192, 128));
        QCOMPARE(prefs::themeOption(11).caption, QStringLiteral("深海バージョン"));
    }
};

RERAVI_TEST_MAIN(ThemeTest)
#include "ThemeTest.moc"
