// The rules of the territory maps: which file a 区域 row names, where a double-click lands, how the bars fit a
// picture and how far a drag may move it.
#include "TestSupport.h"

#include "maps/MapRules.h"

#include <QTest>

using maps::Region;

// Registers maps::MapLayout with Qt's metatype system so that a value of it can be held in a
// QVariant.
Q_DECLARE_METATYPE(maps::MapLayout)

class MapRulesTest : public QObject {
    Q_OBJECT
private slots:
    void aPointIsInsideOnlyStrictlyWithinTheRectangle_data() {
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");
        QTest::addColumn<bool>("inside");
        // The rectangle X1 100, Y1 200, X2 50 (width), Y2 30 (height).
        QTest::newRow("inside") << qint64(120) << qint64(215) << true;
        // X2 and Y2 are a width and a height, so the far edges lie at 100 + 50 = 150 and 200 + 30
        // = 230, and a point on any of the four edges counts as outside.
        QTest::newRow("on the left edge") << qint64(100) << qint64(215) << false;
        QTest::newRow("on the right edge") << qint64(150) << qint64(215) << false;
        QTest::newRow("on the top edge") << qint64(120) << qint64(200) << false;
        QTest::newRow("on the bottom edge") << qint64(120) << qint64(230) << false;
        QTest::newRow("just inside the far corner") << qint64(149) << qint64(229) << true;
        QTest::newRow("right of it") << qint64(151) << qint64(215) << false;
    }
    void aPointIsInsideOnlyStrictlyWithinTheRectangle() {
        QFETCH(qint64, x);
        QFETCH(qint64, y);
        QFETCH(bool, inside);
        // The number "7" is not used by the test; only the rectangle 100, 200, 50, 30 decides each
        // row's answer.
        QCOMPARE(maps::regionContains(Region{QStringLiteral("7"), 100, 200, 50, 30}, x, y), inside);
    }

    void theFirstRowHoldingThePointWins() {
        const std::vector<Region> regions{
            {QStringLiteral("3"), 0, 0, 0, 0},       // a row without a rectangle
            {QStringLiteral("7"), 100, 200, 50, 30}, // overlaps the next one at x 111..149
            {QStringLiteral("8"), 110, 190, 100, 100},
            // A whole map far wider than 32,767 twips: the sums stay exact.
            {QStringLiteral("9"), 50000, 100, 9000, 2000},
        };
        // (120, 215) lies inside both row 1 and row 2, and regionAt answers with the index of the
        // earlier row.
        QCOMPARE(maps::regionAt(regions, 120, 215), 1);
        // (160, 215) is past row 1's right edge at 150 but inside row 2, which spans x 110..210
        // and y 190..290.
        QCOMPARE(maps::regionAt(regions, 160, 215), 2);
        // Row 3 ends at 50000 + 9000 = 59000 and 100 + 2000 = 2100, so 58999, 2099 is just inside
        // it, and the next check at x 59000 is on its right edge.
        QCOMPARE(maps::regionAt(regions, 58999, 2099), 3);
        QCOMPARE(maps::regionAt(regions, 59000, 2099), -1);
        // Row 0's zero-size rectangle has no interior, so (5, 5) matches nothing, and an empty
        // list also gives -1.
        QCOMPARE(maps::regionAt(regions, 5, 5), -1);
        QCOMPARE(maps::regionAt({}, 5, 5), -1);
    }

    void storedCoordinatesAndMapNumbersAreReadAsNumbers_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("coordinate");
        QTest::addColumn<double>("number");
        // A null value reads as 0 both as a coordinate and as a map number.
        QTest::newRow("null") << QVariant() << qint64(0) << 0.0;
        QTest::newRow("a whole number") << QVariant(qlonglong(50000)) << qint64(50000) << 50000.0;
        QTest::newRow("plain text") << QVariant(QStringLiteral("7")) << qint64(7) << 7.0;
        QTest::newRow("leading zeros") << QVariant(QStringLiteral("07")) << qint64(7) << 7.0;
        // Full-width digits are read like ASCII digits, so "１２" gives 12.
        QTest::newRow("full-width digits") << QVariant(QStringLiteral("１２")) << qint64(12) << 12.0;
        // The whole text must be a number: a trailing suffix gives 0 instead of the leading 7, and
        // so do letters and a lone space.
        QTest::newRow("text after the number") << QVariant(QStringLiteral("7番")) << qint64(0) << 0.0;
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << qint64(0) << 0.0;
        QTest::newRow("one space") << QVariant(QStringLiteral(" ")) << qint64(0) << 0.0;
        QTest::newRow("negative") << QVariant(QStringLiteral("-3")) << qint64(-3) << -3.0;
    }
    void storedCoordinatesAndMapNumbersAreReadAsNumbers() {
        QFETCH(QVariant, value);
        QFETCH(qint64, coordinate);
        QFETCH(double, number);
        QCOMPARE(maps::coordinate(value), coordinate);
        QCOMPARE(maps::mapNumberValue(value), number);
    }

    void mapNumbersAreWrittenPlainly() {
        QCOMPARE(maps::mapNumberText(7), QStringLiteral("7"));
        QCOMPARE(maps::mapNumberText(-3), QStringLiteral("-3"));
        // Whole numbers are written without a decimal point or an exponent, even at nine digits,
        // and a fraction keeps its digits.
        QCOMPARE(maps::mapNumberText(7.5), QStringLiteral("7.5"));
        QCOMPARE(maps::mapNumberText(123456789), QStringLiteral("123456789"));
    }

    void aRowNamesItsFileOrItsNumber_data() {
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QVariant>("file");
        QTest::addColumn<QString>("name");
        const QVariant none;
        const QVariant blank(QStringLiteral(" "));
        // clang-format off
        QTest::newRow("number, file a blank") << QVariant(QStringLiteral("7")) << blank << QStringLiteral("7.jpg");
        QTest::newRow("number, no file") << QVariant(QStringLiteral("7")) << none << QStringLiteral("7.jpg");
        QTest::newRow("number, empty file") << QVariant(QStringLiteral("7")) << QVariant(QString("")) << QStringLiteral("7.jpg");
        // A file that is not blank wins over the number.
        QTest::newRow("a file named") << QVariant(QStringLiteral("7")) << QVariant(QStringLiteral("minami.jpg")) << QStringLiteral("minami.jpg");
        QTest::newRow("a file without a number") << none << QVariant(QStringLiteral("a.jpg")) << QStringLiteral("a.jpg");
        QTest::newRow("neither") << none << none << QString();
        // With no usable number and no usable file, the name is an empty string and not ".jpg".
        QTest::newRow("blanks only") << blank << blank << QString();
        // clang-format on
    }
    void aRowNamesItsFileOrItsNumber() {
        QFETCH(QVariant, number);
        QFETCH(QVariant, file);
        QFETCH(QString, name);
        QCOMPARE(maps::territoryFileName(number, file), name);
    }

    void onlyPlainFileNamesAreLookedUp_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("a number") << QStringLiteral("7.jpg") << true;
        QTest::newRow("Japanese") << QStringLiteral("南町.jpg") << true;
        // Any name holding a slash or a backslash is rejected, and so is "." or ".." standing
        // alone.
        QTest::newRow("up and out") << QStringLiteral("../VovUdid.mdb") << false;
        QTest::newRow("two dots alone") << QStringLiteral("..") << false;
        QTest::newRow("one dot alone") << QStringLiteral(".") << false;
        // Two dots inside or leading a longer name are allowed, because only the bare "." and ".."
        // are path steps.
        QTest::newRow("two dots inside a name") << QStringLiteral("map..v2.jpg") << true;
        QTest::newRow("two dots leading a name") << QStringLiteral("..7.jpg") << true;
        QTest::newRow("two dots, then a folder") << QStringLiteral("../地図/7.jpg") << false;
        QTest::newRow("into a folder") << QStringLiteral("sub/7.jpg") << false;
        QTest::newRow("an absolute path") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("a Windows path") << QStringLiteral("C:\\maps\\7.jpg") << false;
        QTest::newRow("blank") << QStringLiteral(" ") << false;
    }
    void onlyPlainFileNamesAreLookedUp() {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(maps::isPlainFileName(name), plain);
    }

    void titlesNameTheMapShown() {
        // Without a file, the title ends in the number and 番; with a file, the file name comes
        // first, then three full-width spaces and the bare number.
        QCOMPARE(maps::listedMapTitle(QStringLiteral("7"), QString()), QStringLiteral("　　　区域地図－7番"));
        QCOMPARE(maps::listedMapTitle(QStringLiteral("7"), QStringLiteral("minami.jpg")),
                 QStringLiteral("　　　区域地図－minami.jpg　　　7"));
        QCOMPARE(maps::numberedMapTitle(QStringLiteral("12")), QStringLiteral("　　　区域地図－12番"));
        // A null entry is listed as a single space.
        QCOMPARE(maps::listEntry(QVariant()), QStringLiteral(" "));
        QVERIFY(maps::isWholeMapName(QStringLiteral("0.JPG")));
    }

    void theBarsFitThePictureToTheFrame_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("hShown");
        QTest::addColumn<bool>("vShown");
        QTest::addColumn<int>("hMaximum");
        QTest::addColumn<int>("vMaximum");
        // A frame of 9000 × 6000 twips with bars 255 thick.
        // clang-format off
        QTest::newRow("smaller than the frame") << QSize(4000, 3000) << false << false << -5000 << -3000;
        // Only the horizontal bar shows, and it takes 255 from the height: hMaximum is 20000 -
        // 9000 = 11000, and vMaximum is 3000 - 5745 = -2745.
        QTest::newRow("wider only") << QSize(20000, 3000) << true << false << 11000 << -2745;
        QTest::newRow("taller only") << QSize(4000, 9000) << false << true << -4745 << 3000;
        // 8900 fits 9000 but not the 9000 - 255 = 8745 left beside the vertical bar, so both bars
        // show: 8900 - 8745 = 155 and 9000 - 5745 = 3255.
        QTest::newRow("taller, and wider than what the vertical bar leaves") << QSize(8900, 9000) << true << true << 155 << 3255;
        QTest::newRow("both") << QSize(30000, 20000) << true << true << 21255 << 14255;
        // clang-format on
    }
    void theBarsFitThePictureToTheFrame() {
        QFETCH(QSize, picture);
        QFETCH(bool, hShown);
        QFETCH(bool, vShown);
        QFETCH(int, hMaximum);
        QFETCH(int, vMaximum);
        // The arguments are the frame size, the picture size and the two bar thicknesses.
        const maps::MapLayout l = maps::layOutMap(9000, 6000, picture.width(), picture.height(), 255, 255);
        QCOMPARE(l.hBarShown, hShown);
        QCOMPARE(l.vBarShown, vShown);
        QCOMPARE(l.hBarTop, hShown ? 6000 - 255 : 6000);
        QCOMPARE(l.vBarLeft, vShown ? 9000 - 255 : 9000);
        QCOMPARE(l.hBarWidth, 9000);
        // The vertical bar runs down to where the horizontal bar starts, or to the full 6000 when
        // that bar is hidden.
        QCOMPARE(l.vBarHeight, l.hBarTop);
        QCOMPARE(l.hMaximum, hMaximum);
        QCOMPARE(l.vMaximum, vMaximum);
        // The steps truncate toward zero and then add one, so a step is never 0: 11000 / 16 = 687
        // gives 688, and -5000 / 4 = -1250 gives 1251.
        QCOMPARE(l.hSmallChange, std::abs(hMaximum / 16) + 1);
        QCOMPARE(l.hLargeChange, std::abs(hMaximum / 4) + 1);
        QCOMPARE(l.vLargeChange, std::abs(vMaximum / 4) + 1);
    }

    void aDragMovesABarBetweenOneAndItsMaximum_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<int>("result"); // -1: the bar stays
        // The new value is value - delta, since the bar moves against the drag: 500 - 100 = 400.
        QTest::newRow("left by 100") << 500 << qint64(100) << 400;
        QTest::newRow("right by 100") << 500 << qint64(-100) << 600;
        QTest::newRow("down to 1") << 500 << qint64(499) << 1;
        // 500 - 500 = 0 lies below the lowest value of 1, so dragBarValue returns no value.
        QTest::newRow("not to 0") << 500 << qint64(500) << -1;
        QTest::newRow("up to the maximum") << 500 << qint64(-500) << 1000;
        // 500 + 501 = 1001 passes the maximum of 1000 and is refused in the same way.
        QTest::newRow("not past it") << 500 << qint64(-501) << -1;
    }
    void aDragMovesABarBetweenOneAndItsMaximum() {
        QFETCH(int, value);
        QFETCH(qint64, delta);
        QFETCH(int, result);
        const std::optional<int> moved = maps::dragBarValue(value, delta, 1000);
        // An empty optional becomes -1 here, matching the column's marker for a bar that stays.
        QCOMPARE(moved.value_or(-1), result);
    }

    void aDraggedViewStaysOverTheFrame_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("result");
        // A frame 3000 wide.
        QTest::newRow("moved") << -500 << qint64(-200) << 5000 << -700;
        QTest::newRow("no further right than 0") << -100 << qint64(300) << 5000 << 0;
        // -1900 - 300 = -2200 is held at -1999, one twip short of 3000 - 5000 = -2000.
        QTest::newRow("no further left than the far edge") << -1900 << qint64(-300) << 5000 << -1999;
        // When the picture is no wider than the frame, every drag leaves the left at 0.
        QTest::newRow("a picture no wider than the frame") << -100 << qint64(-50) << 3000 << 0;
    }
    void aDraggedViewStaysOverTheFrame() {
        QFETCH(int, left);
        QFETCH(qint64, delta);
        QFETCH(int, picture);
        QFETCH(int, result);
        QCOMPARE(maps::dragViewOffset(left, delta, 3000, picture), result);
    }
};

RERAVI_TEST_MAIN(MapRulesTest)
#include "MapRulesTest.moc"
