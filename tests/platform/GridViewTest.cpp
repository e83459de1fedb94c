// The correction grids' view: where its scroll bars go, how far a drag moves them, and a grid far taller than
// any picture could be, painted a screenful at a time.
#include "platform/GridView.h"
#include "TestSupport.h"
#include "platform/Twips.h"

#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <set>

using platform::px;

namespace {
// A frame of 6105 × 5730 twips inside, bars 255 twips thick.
platform::GridBars layoutFor(int gridWidth, int gridHeight) {
    return platform::layoutGridBars({6105, 5730, gridWidth, gridHeight, 255, 255, 1000});
}
// The header line of a one-row grid whose first column, 800 twips wide, is named name.
QImage headerOf(const QString& name) {
    platform::GridView view(QStringLiteral("Frame"), QStringLiteral("Picture"), QStringLiteral("HScroll"),
                            QStringLiteral("VScroll"));
    view.resize(400, 200);
    view.setGrid({{name, 800}, {QStringLiteral("月"), 800}}, 1, [](int, int) { return QString(); });
    view.show();
    return view.picture()->grab().toImage().copy(0, 0, px(1600), px(300) - 1);
}
// The rightmost pixel column of column 0 (x 2 .. 52) holding ink of the header text; -1 for none.
int rightmostInk(const QImage& header) {
    int right = -1;
    for (int y = 1; y < header.height(); ++y)
        for (int x = 2; x < px(800); ++x)
            if (qGray(header.pixel(x, y)) < 140)
                right = std::max(right, x);
    return right;
}
} // namespace

class GridViewTest : public QObject {
    Q_OBJECT
private slots:
    void scrollBarsGoWhereTheGridNeedsThem_data() {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<int>("gridHeight");
        QTest::addColumn<int>("hTop");
        QTest::addColumn<int>("vLeft");
        QTest::addColumn<int>("vHeight");
        QTest::addColumn<int>("hMax");
        QTest::addColumn<int>("vMax");
        // Both bars just outside the frame.
        QTest::newRow("narrower and lower: no bar") << 5000 << 3000 << 5730 << 6105 << 5730 << -1105 << -2730;
        QTest::newRow("taller: the vertical bar only") << 5000 << 9000 << 5730 << 5850 << 5730 << -850 << 3270;
        QTest::newRow("wider: the horizontal bar only") << 12800 << 2000 << 5475 << 6105 << 5475 << 6695 << -3475;
        // Narrower than the frame, but not than the room the vertical bar leaves.
        // clang-format off
        QTest::newRow("the vertical bar forces the horizontal one") << 6000 << 9000 << 5475 << 5850 << 5475 << 150 << 3525;
        QTest::newRow("wider and taller: both bars") << 12800 << 30300 << 5475 << 5850 << 5475 << 6950 << 24825;
        // clang-format on
    }
    void scrollBarsGoWhereTheGridNeedsThem() {
        QFETCH(int, gridWidth);
        QFETCH(int, gridHeight);
        const platform::GridBars b = layoutFor(gridWidth, gridHeight);
        QCOMPARE(b.hLeft, 0);
        QCOMPARE(b.vTop, 0);
        QCOMPARE(b.hWidth, 6105);
        QTEST(b.hTop, "hTop");
        QTEST(b.vLeft, "vLeft");
        QTEST(b.vHeight, "vHeight");
        QTEST(b.hMax, "hMax");
        QTEST(b.vMax, "vMax");
    }

    void stepsAreASixteenthAndAQuarterOfTheRange_data() {
        QTest::addColumn<int>("gridHeight");
        QTest::addColumn<int>("small");
        QTest::addColumn<int>("large");
        QTest::newRow("maximum 1600") << 5730 + 1600 << 101 << 401;
        QTest::newRow("maximum 15") << 5730 + 15 << 1 << 4;
        QTest::newRow("a bar not needed, maximum -2730") << 3000 << 171 << 683;
        QTest::newRow("100,000 rows") << 100000 * 300 + 300 << 1874661 << 7498643;
    }
    void stepsAreASixteenthAndAQuarterOfTheRange() {
        QFETCH(int, gridHeight);
        const platform::GridBars b = layoutFor(5000, gridHeight);
        QTEST(b.vSmall, "small");
        QTEST(b.vLarge, "large");
    }

    void aDragMovesTheBarWithinOneToItsMaximum_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("moved"); // -1: the bar stays
        QTest::newRow("by the pointer's travel") << 500 << 1000 << 1200 << 2000 << 700;
        QTest::newRow("down to 1") << 300 << 1299 << 1000 << 2000 << 1;
        QTest::newRow("below 1 is ignored") << 300 << 1300 << 1000 << 2000 << -1;
        QTest::newRow("up to the maximum") << 1500 << 500 << 1000 << 2000 << 2000;
        QTest::newRow("past the maximum is ignored") << 1500 << 499 << 1000 << 2000 << -1;
        QTest::newRow("a bar the grid does not need") << 0 << 0 << 100 << 0 << -1;
        QTest::newRow("rows far below 32,767 twips") << 29000000 << 100 << 600 << 30000000 << 29000500;
    }
    void aDragMovesTheBarWithinOneToItsMaximum() {
        QFETCH(int, value);
        QFETCH(int, pointer);
        QFETCH(int, press);
        QFETCH(int, maximum);
        QFETCH(int, moved);
        const std::optional<int> v = platform::gridDragValue(value, pointer, press, maximum);
        QCOMPARE(v.value_or(-1), moved);
    }

    // A field name wider than its column is drawn narrower, whole and inside the column, not cut off at its
    // edge; a name that fits is drawn as it is.
    void aHeaderWiderThanItsColumnShowsWhole() {
        const QImage wide = headerOf(QStringLiteral("ブロシュアー"));
        const QImage fitting = headerOf(QStringLiteral("ブロ"));
        const int clipRight = px(800) - 2;
        QVERIFY2(rightmostInk(wide) > clipRight - 8, "the name reaches across its column");
        QVERIFY2(rightmostInk(wide) < clipRight, "and ends before the column's edge");
        // Drawn narrower: its first letter is not the first letter of a name drawn at full width.
        QVERIFY(wide.copy(2, 0, 12, wide.height()) != fitting.copy(2, 0, 12, fitting.height()));
        QVERIFY(rightmostInk(fitting) < px(800) / 2);
    }

    // 100,000 rows are thirty million twips: the view stays the size of its frame, asks only for the rows in
    // view, and a press on the very last row is told where it was.
    void aHugeGridIsPaintedAScreenfulAtATime() {
        platform::GridView view(QStringLiteral("Frame"), QStringLiteral("Picture"), QStringLiteral("HScroll"),
                                QStringLiteral("VScroll"));
        view.resize(409, 384);
        std::set<int> asked;
        std::vector<std::pair<int, int>> needed;
        view.setGrid(
            {{QStringLiteral("年月日"), 1500}, {QStringLiteral("記録"), 8000}}, 100000,
            [&](int row, int column) {
                asked.insert(row);
                return QStringLiteral("%1-%2").arg(row).arg(column);
            },
            [&](int first, int last) {
                needed.push_back({first, last});
            });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.gridHeight(), 30000300);
        QCOMPARE(view.gridWidth(), 9500);
        view.picture()->grab();
        QVERIFY(view.picture()->height() <= view.height());
        QVERIFY(!asked.empty());
        QVERIFY2(*asked.rbegin() < 30, "only the rows in view are asked for");
        QVERIFY(!needed.empty());
        QCOMPARE(needed.back().first, 0);

        asked.clear();
        view.vScroll()->setValue(view.vScroll()->maximum());
        view.picture()->grab();
        QVERIFY(asked.count(99999));
        QVERIFY(*asked.begin() > 99950);
        QCOMPARE(view.pictureTop(), -view.vScroll()->maximum());

        // The last row, pressed near its bottom edge.
        QTest::mouseDClick(view.picture(), Qt::LeftButton, {}, QPoint(20, view.picture()->height() - 3));
        QCOMPARE(view.pressPoint().y() / platform::GridView::RowHeight - 1, 99999);
        QCOMPARE(view.cellText(99999, 1), QStringLiteral("99999-1"));
    }

    void editorsMoveWithThePictureAndDraggingMovesIt() {
        platform::GridView view(QStringLiteral("Frame"), QStringLiteral("Picture"), QStringLiteral("HScroll"),
                                QStringLiteral("VScroll"));
        view.resize(409, 384);
        view.setGrid({{QStringLiteral("a"), 1500}, {QStringLiteral("b"), 8000}}, 200,
                     [](int, int) { return QStringLiteral("x"); });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* editor = new QLineEdit(view.editorParent());
        view.placeEditor(editor, 1500, 1200, 8001);
        QVERIFY(editor->isVisible());
        QCOMPARE(view.editorRect(editor), QRect(1500, 1200, 8001, 300));
        QCOMPARE(editor->geometry(), QRect(px(1500), px(1200), px(9501) - px(1500), px(300)));

        view.vScroll()->setValue(300);
        view.hScroll()->setValue(1500);
        QCOMPARE(editor->pos(), QPoint(0, px(900)));

        // The grabbed point stays under the pointer: 20 pixels left and 30 up move the picture that much.
        QWidget* picture = view.picture();
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(view.dragging());
        QTest::mouseMove(picture, QPoint(180, 170));
        QCOMPARE(view.hScroll()->value(), 1500 + 300);
        QCOMPARE(view.vScroll()->value(), 300 + 450);
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(180, 170));
        QVERIFY(!view.dragging());
        QTest::mouseMove(picture, QPoint(100, 100));
        QCOMPARE(view.hScroll()->value(), 1800);
    }
};

RERAVI_TEST_MAIN(GridViewTest)
#include "GridViewTest.moc"
