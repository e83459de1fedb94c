// The map view of the return-visit notebook: the territory chosen in List8(0) shows its map in Picture6, which
// the hand drags inside Frame7 without ever leaving a gap.
#include "MainWindowFixture.h"
#include "Probe.h"

#include "maps/HandPointers.h"
#include "platform/ListBox.h"
#include "visits/ReturnVisitPage.h"

#include <QComboBox>
#include <QDir>

namespace {

const QSize Map7(600, 500); // larger than the view both ways
const QSize Minami(340, 300);
const QSize Small(100, 80); // smaller than the view

// The main window in write mode of the return-visit notebook, with pictures in 地図/ and rows of 区域.
struct View {
    Started s;

    View() {
        QDir(s.folder.path()).mkdir(QStringLiteral("地図"));
        store::CreateDataBase(s.folder.databasePath(), 2004, 9, 15);
    }
    void picture(const QString& name, const QSize& size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(220, 235, 210));
        QVERIFY(image.save(s.folder.file(QStringLiteral("地図/") + name), "JPG"));
    }
    void region(const QString& number, const QString& file) {
        store::insertRow(s.folder.databasePath(), store::TerritoryTable,
                         {{QStringLiteral("番号1"), number}, {QStringLiteral("ファイル"), file}});
    }
    void open() {
        QVERIFY(s.load() == Form1::LoadResult::Loaded);
        s.form.Image1_Click(1);
        page()->Option3_Click(1);
    }
    visits::ReturnVisitPage* page() { return s.form.visitsPage(); }
    platform::PictureBox* view() { return page()->Picture6; }
    QSize shown() { return view()->picture().size(); }
    // Clicks a territory number in List8(0), as the mouse does.
    void chooseTerritory(const QString& number) {
        platform::ListBox* list = page()->List8[0];
        const QList<QListWidgetItem*> found = list->findItems(number, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(number));
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
        QCOMPARE(list->currentItem(), found.front());
    }
    // The pointer, with the button down, at a point of the frame.
    void dragTo(const QPoint& inFrame) { QTest::mouseMove(view(), view()->mapFrom(page()->Frame7, inFrame)); }
    QImage pointer() { return view()->cursor().pixmap().toImage(); }
};

} // namespace

class VisitMapViewTest : public QObject {
    Q_OBJECT
private slots:
    void aChosenTerritoryShowsItsMapFromTheCorner() {
        View v;
        v.picture(QStringLiteral("7.jpg"), Map7);
        v.picture(QStringLiteral("minami.jpg"), Minami);
        QFile broken(v.s.folder.file(QStringLiteral("地図/5.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(512, 'x'));
        broken.close();
        v.region(QStringLiteral("7"), QStringLiteral(" "));
        v.region(QStringLiteral("8"), QStringLiteral("minami.jpg"));
        v.region(QStringLiteral("9"), QStringLiteral(" "));
        v.region(QStringLiteral("5"), QStringLiteral(" "));
        v.open();

        v.chooseTerritory(QStringLiteral("7"));
        QCOMPARE(v.shown(), Map7);
        QCOMPARE(v.view()->pos(), QPoint(0, 0));
        v.chooseTerritory(QStringLiteral("8"));
        QCOMPARE(v.shown(), Minami);
        // A missing picture and one that cannot be decoded leave the view as it was, and say nothing.
        v.chooseTerritory(QStringLiteral("9"));
        QCOMPARE(v.shown(), Minami);
        v.chooseTerritory(QStringLiteral("5"));
        QCOMPARE(v.shown(), Minami);
        QVERIFY(v.s.folder.messages.isEmpty());
        // The region list shows nothing.
        v.page()->List8[1]->addItem(QStringLiteral("3"));
        v.page()->List8[1]->choose(0);
        QCOMPARE(v.shown(), Minami);
    }

    void aPersonsTerritoryIsShownWhenThePersonIsPicked() {
        View v;
        v.picture(QStringLiteral("7.jpg"), Map7);
        v.region(QStringLiteral("7"), QStringLiteral(" "));
        store::insertRow(v.s.folder.databasePath(), store::PersonTable,
                         {{QStringLiteral("氏名"), QStringLiteral("山本 太郎")},
                          {QStringLiteral("住所"), QStringLiteral("駅前1-2")},
                          {QStringLiteral("番号1"), QStringLiteral("7")},
                          {QStringLiteral("番号2"), QStringLiteral(" ")},
                          {QStringLiteral("情報"), QStringLiteral(" ")}});
        v.open();
        QComboBox* names = v.page()->Combo4;
        names->setCurrentIndex(names->findText(QStringLiteral("山本 太郎")));
        emit names->activated(names->currentIndex());
        QCOMPARE(v.shown(), Map7);
    }

    void rowsThatCannotBeReadFallBackToTheNumbersPicture() {
        View v;
        v.picture(QStringLiteral("8.jpg"), Minami);
        v.region(QStringLiteral("8"), QStringLiteral("missing.jpg"));
        v.open();
        Probe(v.s.folder.databasePath()).exec(QStringLiteral("DROP TABLE 区域"));
        v.chooseTerritory(QStringLiteral("8"));
        QCOMPARE(v.shown(), Minami);
        QVERIFY(v.s.folder.messages.isEmpty());
    }

    void theHandDragsTheMapWithoutLeavingAGap() {
        View v;
        v.picture(QStringLiteral("7.jpg"), Map7);
        v.picture(QStringLiteral("6.jpg"), Small);
        v.region(QStringLiteral("7"), QStringLiteral(" "));
        v.region(QStringLiteral("6"), QStringLiteral(" "));
        v.open();
        v.chooseTerritory(QStringLiteral("7"));
        const QSize frame = v.page()->Frame7->size();
        QVERIFY(Map7.width() > frame.width() && Map7.height() > frame.height());
        QCOMPARE(v.pointer(), maps::handPicture(false).toImage());

        QTest::mousePress(v.view(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(v.pointer(), maps::handPicture(true).toImage());
        v.dragTo(QPoint(60, 80));
        QCOMPARE(v.view()->pos(), QPoint(-40, -20));
        // No further right or down than the corner, no further left or up than the far edges.
        v.dragTo(QPoint(1000, 1000));
        QCOMPARE(v.view()->pos(), QPoint(0, 0));
        v.dragTo(QPoint(-2000, -2000));
        QCOMPARE(v.view()->pos(), QPoint(frame.width() - Map7.width(), frame.height() - Map7.height()));
        QTest::mouseRelease(v.view(), Qt::LeftButton, {}, v.view()->mapFrom(v.page()->Frame7, QPoint(-2000, -2000)));
        QCOMPARE(v.pointer(), maps::handPicture(false).toImage());
        // Without the button nothing moves.
        const QPoint at = v.view()->pos();
        QTest::mouseMove(v.view(), QPoint(300, 300));
        QCOMPARE(v.view()->pos(), at);

        // A map no larger than the view stays at its corner.
        v.chooseTerritory(QStringLiteral("6"));
        QCOMPARE(v.view()->pos(), QPoint(0, 0));
        QTest::mousePress(v.view(), Qt::LeftButton, {}, QPoint(50, 40));
        v.dragTo(QPoint(10, 10));
        QCOMPARE(v.view()->pos(), QPoint(0, 0));
        QTest::mouseRelease(v.view(), Qt::LeftButton, {}, QPoint(10, 10));
    }
};

RERAVI_TEST_MAIN(VisitMapViewTest)
#include "VisitMapViewTest.moc"
