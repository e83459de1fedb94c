// The map notebook driven as a user drives it, with small JPEG pictures written into a temporary 地図/: the
// whole map and its double-clicks, the map list, the pictures it will not load, the bars and the drags.
#include "MainWindowFixture.h"
#include "Probe.h"
#include "StoreFixture.h"

#include "maps/MapPage.h"
#include "maps/MapPicture.h"
#include "platform/ImageBox.h"
#include "platform/ListBox.h"
#include "store/Database.h"
#include "store/RecordSource.h"

#include <QBuffer>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

using maps::MapPage;

namespace {

// Pictures are told apart by their sizes.
const QSize WholeMap(1500, 1000);
// The territory maps differ only in width, so a comparison of sizes tells which file was opened.
const QSize Map7(300, 200);
const QSize Map8(320, 200);
const QSize Minami(340, 200);

// The main window started in a program folder with a 地図/ folder and rows of 区域.
struct Maps {
    Started s;

    Maps() {
        QDir(s.folder.path()).mkdir(QStringLiteral("地図"));
        // The database goes into the program folder that the main window will load in load().
        store::CreateDataBase(s.folder.databasePath(), 2004, 9, 15);
    }
    QString mapFile(const QString& name) const { return s.folder.file(QStringLiteral("地図/") + name); }
    // With no path the picture goes into 地図/ under the given name. A path writes it anywhere else,
    // as the pictures outside the map folder need, and then the name is not used.
    void picture(const QString& name, const QSize& size, const QString& path = QString()) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 220, 240));
        QVERIFY(image.save(path.isEmpty() ? mapFile(name) : path, "JPG"));
    }
    // 番号2 is always a blank and the rectangle defaults to all zeros, so rows that only matter to
    // the list need just a number and a file. QVariant() arguments write null fields.
    void region(const QVariant& number, const QVariant& file, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0) {
        store::insertRow(s.folder.databasePath(), store::TerritoryTable,
                         {{QStringLiteral("番号1"), number},
                          {QStringLiteral("番号2"), QStringLiteral(" ")},
                          {QStringLiteral("ファイル"), file},
                          {QStringLiteral("X1"), x1},
                          {QStringLiteral("Y1"), y1},
                          {QStringLiteral("X2"), x2},
                          {QStringLiteral("Y2"), y2}});
    }
    // Passes only when the form reports Loaded. The tests wrap it in QVERIFY so that a failed
    // start stops the case.
    bool load() { return s.load() == Form1::LoadResult::Loaded; }
    MapPage* page() { return s.form.mapPage(); }
    QString title() { return s.label("Label1"); }
    // The size of the picture Picture8 holds now, which tells the test sizes above apart.
    QSize shown() { return page()->Picture8->picture().size(); }
    // The list after the map index was opened, as the side bar opens it.
    QStringList listed() {
        QStringList entries;
        for (int i = 0; i < page()->List9->count(); ++i)
            entries << page()->List9->item(i)->text();
        return entries;
    }
    // The pointer's image, compared with the two hidden hand pictures: Image6[0] when idle and
    // Image6[1] while dragging.
    QImage pointer() { return page()->Picture8->cursor().pixmap().toImage(); }
};

// The pointer moving over a widget with no button down, delivered to it as the window would.
void hover(QWidget* widget, const QPoint& at) {
    // The event goes straight to the widget with no button held, unlike a real window that would
    // track the pressed button. This is what lets the drag test end a drag by a move without the
    // button.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class MapPageTest : public QObject {
    Q_OBJECT
private slots:
    // Cases that lock or damage the database would otherwise wait for the full timeout; 200 keeps
    // them short.
    void init() { store::Database::setBusyTimeout(200); }
    // Puts the timeout back to 5000 so that later tests run with that value.
    void cleanup() { store::Database::setBusyTimeout(5000); }

    void theWholeMapOpensFiveThousandTwipsInWithTheCoordinates() {
        Maps m;
        m.picture(QStringLiteral("0.jpg"), WholeMap);
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－全体地図"));
        QVERIFY(m.page()->showsWholeMap());
        // The picture sits 5000 twips to the left of the frame, and the horizontal bar's value of
        // 5000 below says the same from the bar's side.
        QCOMPARE(m.page()->Picture8->twipsLeft(), -5000);
        QCOMPARE(m.page()->Picture8->twipsTop(), 0);
        // The bars stand where the picture does, so the first drag goes on from there.
        QCOMPARE(m.page()->HScroll1->value(), 5000);
        QVERIFY(m.page()->HScroll1->isVisible());
        QVERIFY(m.page()->VScroll2->isVisible());
        QVERIFY(m.page()->Label20[0]->isVisible());
        // The hint shown when there is no whole map must be hidden once one is shown.
        QVERIFY(!m.page()->emptyHint->isVisible());
        // The frame fills the window, also when the maximising comes later, and the bars follow it.
        for (const QSize& size : {QSize(), QSize(1000, 700)}) {
            if (size.isValid())
                m.s.form.resize(size);
            const QSize inner = m.s.form.centralWidget()->size();
            // The frame is the central widget less 1540 twips across and 1300 down, worked out in
            // twips and turned back into pixels. The check runs twice, before and after the resize
            // to 1000 by 700.
            QCOMPARE(m.page()->size(), QSize(platform::px(platform::twips(inner.width()) - 1540),
                                             platform::px(platform::twips(inner.height()) - 1300)));
            // The bars' bottom and right edges sit on the frame's last pixel row and column, so
            // they follow the frame when it grows.
            QCOMPARE(m.page()->HScroll1->geometry().bottom(), m.page()->height() - 1);
            QCOMPARE(m.page()->VScroll2->geometry().right(), m.page()->width() - 1);
        }
        // Resizing the window leaves the picture where it was scrolled to.
        QCOMPARE(m.page()->Picture8->twipsLeft(), -5000);

        // Mouse positions are taken in Picture8, which is already shifted, so they are picture
        // positions. At 15 twips a pixel, 400 by 30 pixels reads as 6000 by 450 twips and does not
        // include the 5000 scroll.
        hover(m.page()->Picture8, QPoint(400, 30));
        QCOMPARE(m.page()->Label20[0]->text(), QStringLiteral("6000"));
        QCOMPARE(m.page()->Label20[1]->text(), QStringLiteral("450"));
        QCOMPARE(m.pointer(), m.page()->Image6[0]->pixmap().toImage());

        // Another notebook hides the coordinates; coming back shows the whole map again.
        m.s.form.Image1_Click(1);
        // isVisibleTo(page) checks the label's own hidden state, because isVisible would be false
        // anyway once the whole page is hidden by the other notebook.
        QVERIFY(!m.page()->Label20[0]->isVisibleTo(m.page()));
        m.s.form.Image1_Click(4);
        QVERIFY(m.page()->Label20[0]->isVisible());
    }

    void aWholeMapReplacedAfterTheStartIsShownAsItIsNow() {
        Maps m;
        m.picture(QStringLiteral("0.jpg"), QSize(900, 700));
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        // The picture is read when the notebook opens and not when the program starts. Going to
        // the index (5) and back (4) shows the replaced 0.jpg.
        QCOMPARE(m.shown(), QSize(900, 700));
        m.picture(QStringLiteral("0.jpg"), WholeMap);
        m.s.form.Image1_Click(5);
        m.s.form.Image1_Click(4);
        QCOMPARE(m.shown(), WholeMap);
        // A whole map taken away leaves the one shown; a damaged one is as good as missing.
        QVERIFY(QFile::remove(m.mapFile(QStringLiteral("0.jpg"))));
        QFile damaged(m.mapFile(QStringLiteral("0.jpg")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(100, 'x'));
        damaged.close();
        m.s.form.Image1_Click(4);
        QCOMPARE(m.shown(), WholeMap);
        QVERIFY(m.s.folder.messages.isEmpty());
    }

    void withoutAWholeMapTheNotebookSaysWhereToPutIt() {
        Maps m;
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－全体地図"));
        QVERIFY(!m.page()->showsWholeMap());
        QVERIFY(m.page()->emptyHint->isVisible());
        QVERIFY(!m.page()->HScroll1->isVisible());
        QVERIFY(m.s.folder.messages.isEmpty());
        // Double-clicks on nothing open nothing.
        m.region(QStringLiteral("7"), QStringLiteral(" "), 0, 0, 90000, 90000);
        // A region covering 0 to 90000 both ways holds the point 10,10, yet with no whole map
        // shown the double-click opens nothing.
        m.page()->OpenRegionAt(10, 10);
        QVERIFY(!m.page()->Picture8->hasPicture());
    }

    // A whole map that is there and cannot be read (damaged, or a JPEG cut short, which would show half grey)
    // is told as unreadable, not as missing: the user did put it there.
    void aWholeMapThatCannotBeReadIsToldAsSuch_data() {
        // Each case writes these bytes into 地図/0.jpg before the start; the empty "missing" case
        // writes no file at all.
        QTest::addColumn<QByteArray>("bytes"); // what 地図/0.jpg holds; empty: no file
        QTest::addColumn<bool>("unreadable");
        QImage image(WholeMap, QImage::Format_RGB32);
        image.fill(QColor(200, 220, 240));
        // The black dots are spread down the rows, so a JPEG cut at half its length lacks part of
        // the picture's content.
        for (int y = 0; y < image.height(); y += 40)
            image.setPixelColor(y % image.width(), y, Qt::black);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        QTest::newRow("missing") << QByteArray() << false;
        // The first 20 bytes of a real JPEG followed by 4000 'x' bytes.
        QTest::newRow("damaged") << jpeg.left(20) + QByteArray(4000, 'x') << true;
        QTest::newRow("not a picture") << QByteArray("地図ではありません") << true;
        // The first half of the encoded picture.
        QTest::newRow("cut short") << jpeg.left(jpeg.size() / 2) << true;
    }
    void aWholeMapThatCannotBeReadIsToldAsSuch() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, unreadable);
        Maps m;
        if (!bytes.isEmpty()) {
            QFile file(m.mapFile(QStringLiteral("0.jpg")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        // No picture and no whole map in each case. Only the hint's wording changes: unreadable
        // for the three damaged cases, not there yet for the missing one.
        QVERIFY(!m.page()->Picture8->hasPicture());
        QVERIFY(!m.page()->showsWholeMap());
        QVERIFY(m.page()->emptyHint->isVisible());
        const QString hint = m.page()->emptyHint->text();
        QCOMPARE(hint.contains(QStringLiteral("全体地図「0.jpg」を読み込めません。")), unreadable);
        QCOMPARE(hint.contains(QStringLiteral("まだありません")), !unreadable);
        // The hint on the page is the only report: no message box comes up in any case.
        QVERIFY(m.s.folder.messages.isEmpty());
    }

    void aDoubleClickOpensTheNumberedMapOfTheFirstRegionHoldingIt_data() {
        // Double-click coordinates are in the same units as the rows' X1, Y1, X2 and Y2. As 7's
        // row (100, 200, 50, 30) shows, X2 and Y2 are width and height, so 7 spans x 100 to 150
        // and y 200 to 230.
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("opened"); // empty: the whole map stays
        QTest::newRow("inside 7") << 120 << 215 << QStringLiteral("7");
        // x 100 is on 7's left edge and opens nothing, so the edge itself is outside the region.
        QTest::newRow("on 7's left edge") << 100 << 215 << QString();
        // x 130 is inside 7 (100 to 150) and inside 8 (110 to 210). The row put in first wins.
        QTest::newRow("where 7 and 8 overlap, 7 comes first") << 130 << 215 << QStringLiteral("7");
        // x 150 is on 7's right edge, which also lies outside 7, and inside 8. A double-click
        // opens the number's picture 8.jpg even though 8's row names minami.jpg.
        QTest::newRow("on 7's right edge, inside 8: 8.jpg, not its file") << 150 << 215 << QStringLiteral("8");
        // Region "abc" has no number to build a file name from.
        QTest::newRow("a number that is not a number") << 2050 << 2050 << QString();
        // Region 9 has no 9.jpg in 地図/.
        QTest::newRow("a picture that is missing") << 4050 << 4050 << QString();
        // Region 5's 5.jpg is written below as bytes that do not decode as a picture.
        QTest::newRow("a picture that cannot be decoded") << 6050 << 6050 << QString();
        QTest::newRow("outside every region") << 9000 << 9000 << QString();
    }
    void aDoubleClickOpensTheNumberedMapOfTheFirstRegionHoldingIt() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, opened);
        Maps m;
        m.picture(QStringLiteral("0.jpg"), WholeMap);
        m.picture(QStringLiteral("7.jpg"), Map7);
        m.picture(QStringLiteral("8.jpg"), Map8);
        m.picture(QStringLiteral("minami.jpg"), Minami);
        QFile broken(m.mapFile(QStringLiteral("5.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // 26 bytes are written so that the file has the full length of the literal.
        broken.write(QByteArray("\xff\xd8\xff\xe0 not really a picture", 26));
        broken.close();
        m.region(QStringLiteral("7"), QStringLiteral(" "), 100, 200, 50, 30);
        m.region(QStringLiteral("8"), QStringLiteral("minami.jpg"), 110, 190, 100, 100);
        m.region(QStringLiteral("abc"), QStringLiteral(" "), 2000, 2000, 100, 100);
        m.region(QStringLiteral("9"), QStringLiteral(" "), 4000, 4000, 100, 100);
        m.region(QStringLiteral("5"), QStringLiteral(" "), 6000, 6000, 100, 100);
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);

        m.page()->OpenRegionAt(x, y);
        // In every case where nothing opens, the whole map stays with its coordinates and title.
        // An opened map is told apart by size, since 7.jpg and 8.jpg are sized differently.
        if (opened.isEmpty()) {
            QCOMPARE(m.shown(), WholeMap);
            QVERIFY(m.page()->showsWholeMap());
            QVERIFY(m.page()->Label20[0]->isVisible());
            QCOMPARE(m.title(), QStringLiteral("　　　区域地図－全体地図"));
        } else {
            QCOMPARE(m.shown(), opened == QLatin1String("7") ? Map7 : Map8);
            QVERIFY(!m.page()->showsWholeMap());
            QVERIFY(!m.page()->Label20[0]->isVisible());
            QCOMPARE(m.title(), QStringLiteral("　　　区域地図－%1番").arg(opened));
            // A territory map opens at the frame's top-left corner, not scrolled in as the whole
            // map is.
            QCOMPARE(m.page()->Picture8->pos(), QPoint(0, 0));
            // A territory map opens no further maps.
            m.page()->OpenRegionAt(120, 215);
            QCOMPARE(m.shown(), opened == QLatin1String("7") ? Map7 : Map8);
        }
        QVERIFY(m.s.folder.messages.isEmpty());
    }

    void theListOpensEveryRowsPicture() {
        Maps m;
        m.picture(QStringLiteral("0.jpg"), WholeMap);
        m.picture(QStringLiteral("7.jpg"), Map7);
        m.picture(QStringLiteral("minami.jpg"), Minami);
        m.region(QStringLiteral("7"), QStringLiteral(" "));
        m.region(QStringLiteral("7"), QStringLiteral("minami.jpg"));
        // A row with a null number and a null file; the list shows it as a blank.
        m.region(QVariant(), QVariant());
        // A row naming 0.jpg should open the whole map even though it comes from the list.
        m.region(QStringLiteral("全体"), QStringLiteral("0.jpg"));
        // Two dots inside the name must not be taken for a step up out of 地図/.
        m.picture(QStringLiteral("map..v2.jpg"), Map8);
        m.region(QStringLiteral("8"), QStringLiteral("map..v2.jpg"));
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        m.s.form.Image1_Click(5);
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－索引"));
        // The list keeps the rows' order and shows the number, so both rows of 7 appear and the
        // null number shows as " ".
        QCOMPARE(m.listed(), QStringList({"7", "7", " ", "全体", "8"}));
        QVERIFY(m.page()->List9->isVisible());
        QVERIFY(!m.page()->Picture8->isVisible());
        // The whole list, its edges included, lies inside the frame, beside the panel of buttons and not under
        // it, also when the window grows.
        QVERIFY(m.page()->rect().contains(m.page()->List9->geometry()));
        QVERIFY(m.page()->tools->isVisible());
        QVERIFY(!m.page()->List9->geometry().intersects(m.page()->tools->geometry()));
        m.s.form.resize(m.s.form.size() + QSize(200, 100));
        QCoreApplication::processEvents();
        QVERIFY(m.page()->rect().contains(m.page()->List9->geometry()));
        QVERIFY(!m.page()->List9->geometry().intersects(m.page()->tools->geometry()));
        // The list takes more than half the page's width after the resize.
        QVERIFY(m.page()->List9->width() > m.page()->width() / 2);

        // Row 0 has a blank file, so the number's own 7.jpg opens and the title ends in "7番".
        m.page()->List9->choose(0);
        QCOMPARE(m.shown(), Map7);
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－7番"));
        QVERIFY(!m.page()->List9->isVisible());
        QVERIFY(m.page()->Picture8->isVisible());
        QVERIFY(!m.page()->showsWholeMap());
        QVERIFY(!m.page()->Label20[0]->isVisible());

        // "索引へ" brings the list back.
        QTest::mouseClick(m.page()->Image2[1], Qt::LeftButton);
        QVERIFY(m.page()->List9->isVisible());
        m.page()->List9->choose(1);
        QCOMPARE(m.shown(), Minami);
        // A row that names a file puts the file and the number in the title instead of "番".
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－minami.jpg　　　7"));

        // A row with neither number nor file loads nothing: the list stays.
        m.s.form.Image1_Click(5);
        // Row 2 has a null number and file, so nothing loads and the title stays on the index.
        m.page()->List9->choose(2);
        QVERIFY(m.page()->List9->isVisible());
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－索引"));

        // A row naming 0.jpg is the whole map, coordinates and double-clicks and all.
        m.page()->List9->choose(3);
        QCOMPARE(m.shown(), WholeMap);
        QVERIFY(m.page()->showsWholeMap());
        QVERIFY(m.page()->Label20[0]->isVisible());
        // The whole map opened from the list is scrolled 5000 twips in, as when it opens from the
        // notebook.
        QCOMPARE(m.page()->Picture8->twipsLeft(), -5000);
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－0.jpg　　　全体"));

        // Two dots inside a file name are part of the name: the picture opens.
        m.s.form.Image1_Click(5);
        m.page()->List9->choose(4);
        QCOMPARE(m.shown(), Map8);
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－map..v2.jpg　　　8"));

        // "全体地図へ" from a territory map.
        m.s.form.Image1_Click(5);
        m.page()->List9->choose(0);
        // Image2[0] is the "全体地図へ" button.
        QTest::mouseClick(m.page()->Image2[0], Qt::LeftButton);
        QCOMPARE(m.shown(), WholeMap);
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－全体地図"));
        QVERIFY(m.page()->showsWholeMap());
    }

    void namesOutsideTheMapFolderAndBrokenPicturesLoadNothing_data() {
        QTest::addColumn<QString>("file");
        // Each row names the one file given to region 3. The files for the "up and out" and "into
        // a folder inside" cases do exist (outside.jpg and sub/7.jpg are written below), so only
        // the name's shape can stop them.
        QTest::newRow("up and out of the folder") << QStringLiteral("../outside.jpg");
        QTest::newRow("into a folder inside") << QStringLiteral("sub/7.jpg");
        // Stands for the absolute path to outside.jpg, which exists; it is filled in once the
        // fixture's folder is known.
        QTest::newRow("an absolute path") << QStringLiteral("ABSOLUTE");
        QTest::newRow("not a picture") << QStringLiteral("broken.jpg");
        QTest::newRow("an empty file") << QStringLiteral("empty.jpg");
        QTest::newRow("a picture cut short") << QStringLiteral("cut.jpg");
        QTest::newRow("missing") << QStringLiteral("missing.jpg");
        // The name of the folder sub itself, not a file.
        QTest::newRow("a folder") << QStringLiteral("sub");
    }
    void namesOutsideTheMapFolderAndBrokenPicturesLoadNothing() {
        QFETCH(QString, file);
        Maps m;
        m.picture(QStringLiteral("0.jpg"), WholeMap);
        m.picture(QString(), Map7, m.s.folder.file(QStringLiteral("outside.jpg")));
        QDir(m.mapFile(QString())).mkdir(QStringLiteral("sub"));
        m.picture(QStringLiteral("sub/7.jpg"), Map8);
        QFile broken(m.mapFile(QStringLiteral("broken.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(2048, 'x'));
        broken.close();
        m.picture(QStringLiteral("cut.jpg"), Map8);
        const QByteArray whole = testsupport::readFile(m.mapFile(QStringLiteral("cut.jpg")));
        QFile cut(m.mapFile(QStringLiteral("cut.jpg")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // The written JPEG is read back and its first half is written over it.
        cut.write(whole.left(whole.size() / 2));
        cut.close();
        QFile empty(m.mapFile(QStringLiteral("empty.jpg")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        if (file == QLatin1String("ABSOLUTE"))
            file = m.s.folder.file(QStringLiteral("outside.jpg"));
        m.region(QStringLiteral("3"), file);
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        m.s.form.Image1_Click(5);
        // Choosing the single row leaves the list up and the title on the index. Picture8 still
        // holds the whole map from the opening step, and no message is shown.
        m.page()->List9->choose(0);
        QVERIFY(m.page()->List9->isVisible());
        QCOMPARE(m.shown(), WholeMap);
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－索引"));
        QVERIFY(m.s.folder.messages.isEmpty());
    }

    void aPictureNamedInAnotherLetterCaseIsFound() {
        Maps m;
        // The files are written with capital letters while the code asks for 0.jpg and minami.jpg,
        // so the lookup must ignore letter case.
        m.picture(QStringLiteral("0.JPG"), WholeMap);
        m.picture(QStringLiteral("Minami.JPG"), Minami);
        m.region(QStringLiteral("3"), QStringLiteral("minami.jpg"));
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        QCOMPARE(m.shown(), WholeMap);
        m.s.form.Image1_Click(5);
        m.page()->List9->choose(0);
        QCOMPARE(m.shown(), Minami);
    }

    void barsFitThePictureAndADragStaysWithinThem() {
        Maps m;
        m.picture(QStringLiteral("0.jpg"), WholeMap);
        // 60 by 40 is smaller than the frame; it is used at the end to check that the bars go
        // away.
        m.picture(QStringLiteral("7.jpg"), QSize(60, 40));
        m.region(QStringLiteral("7"), QStringLiteral(" "));
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        MapPage* page = m.page();
        QScrollBar* h = page->HScroll1;
        QScrollBar* v = page->VScroll2;
        // The bars lie along the frame's bottom and right edges.
        QCOMPARE(h->geometry().bottom(), page->height() - 1);
        QCOMPARE(v->geometry().right(), page->width() - 1);
        // The horizontal range is the picture's width in twips less the width the frame shows up
        // to the vertical bar's left edge.
        QCOMPARE(h->maximum(), int(platform::twips(WholeMap.width())) - int(platform::twips(v->x())));

        // Dragging left by 20 pixels moves the view 300 twips further in; the picture follows the bar.
        QTest::mousePress(page->Picture8, Qt::LeftButton, {}, QPoint(500, 100));
        QVERIFY(page->isDragging());
        QCOMPARE(m.pointer(), page->Image6[1]->pixmap().toImage());
        // Moving 20 pixels left and 10 up scrolls by 300 and 150 twips at 15 twips a pixel. The
        // bar goes from 5000 to 5300, and the picture's offsets follow the bars.
        QTest::mouseMove(page->Picture8, QPoint(480, 90));
        QCOMPARE(h->value(), 5300);
        QCOMPARE(v->value(), 150);
        QCOMPARE(page->Picture8->twipsLeft(), -5300);
        QCOMPARE(page->Picture8->twipsTop(), -150);
        // Far beyond either end the bars stay where they were: never 0, never past the maximum.
        QTest::mouseMove(page->Picture8, QPoint(3000, 100));
        QCOMPARE(h->value(), 5300);
        QTest::mouseMove(page->Picture8, QPoint(-3000, 100));
        QCOMPARE(h->value(), 5300);
        QTest::mouseRelease(page->Picture8, Qt::LeftButton, {}, QPoint(480, 90));
        QVERIFY(!page->isDragging());
        QCOMPARE(m.pointer(), page->Image6[0]->pixmap().toImage());
        // Not dragging, a move only shows where the pointer is.
        hover(page->Picture8, QPoint(100, 100));
        QCOMPARE(h->value(), 5300);
        // A drag whose release went elsewhere ends at the next move without the button.
        QTest::mousePress(page->Picture8, Qt::LeftButton, {}, QPoint(500, 100));
        // The button was pressed with QTest but this move carries no button, so the page treats
        // the drag as ended and does not scroll.
        hover(page->Picture8, QPoint(400, 100));
        QVERIFY(!page->isDragging());
        QCOMPARE(h->value(), 5300);
        // The release only clears the press that QTest still holds.
        QTest::mouseRelease(page->Picture8, Qt::LeftButton, {}, QPoint(400, 100));

        // The wheel scrolls down, and across with Shift; never past the ends.
        const auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
            // 120 is one notch; a negative delta scrolls down. With Shift the same vertical delta
            // scrolls across.
            QWheelEvent turn(QPointF(100, 100), page->Picture8->mapToGlobal(QPointF(100, 100)), QPoint(),
                             QPoint(0, 120 * notches), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(page->Picture8, &turn);
        };
        wheel(-1, Qt::NoModifier);
        // One notch down moves 1200 twips: 150 becomes 1350, and the picture's top follows.
        QCOMPARE(v->value(), 150 + 1200);
        QCOMPARE(page->Picture8->twipsTop(), -1350);
        wheel(3, Qt::NoModifier);
        // Three notches up would reach 1350 − 3600 = −2250, so the wheel clamps at 0, unlike the
        // drag.
        QCOMPARE(v->value(), 0);
        wheel(1, Qt::ShiftModifier);
        // One notch with Shift takes 1200 off the horizontal value: 5300 becomes 4100.
        QCOMPARE(h->value(), 5300 - 1200);
        QCOMPARE(page->Picture8->twipsLeft(), -4100);

        // The bar drives the picture.
        h->setValue(h->maximum());
        // Setting the bar moves the picture; the picture follows the bar's value without any mouse
        // input.
        QCOMPARE(page->Picture8->twipsLeft(), -h->maximum());

        // A picture smaller than the frame hides both bars.
        m.s.form.Image1_Click(5);
        page->List9->choose(0);
        QCOMPARE(m.shown(), QSize(60, 40));
        QVERIFY(!h->isVisible());
        QVERIFY(!v->isVisible());
        QCOMPARE(page->Picture8->pos(), QPoint(0, 0));
        QTest::mousePress(page->Picture8, Qt::LeftButton, {}, QPoint(30, 20));
        QTest::mouseMove(page->Picture8, QPoint(10, 10));
        // With both bars hidden there is nothing to scroll, so a drag leaves the picture at 0,0.
        QCOMPARE(page->Picture8->pos(), QPoint(0, 0));
        QTest::mouseRelease(page->Picture8, Qt::LeftButton, {}, QPoint(10, 10));
    }

    void aRegionFarRightOnAWideMapIsTypedInAndHit() {
        Maps m;
        // The map is 4000 pixels wide, about 60,000 twips, so positions on its right side exceed a
        // 16-bit integer.
        m.picture(QStringLiteral("0.jpg"), QSize(4000, 600));
        m.picture(QStringLiteral("9.jpg"), Map7);
        // A row added and typed in as the 区域 grid does it: text into each field of the added row.
        {
            store::RecordSource grid(QStringLiteral("Data2"));
            grid.setDatabaseName(m.s.folder.databasePath());
            grid.setRecordSource(store::TerritoryTable);
            grid.Refresh();
            grid.AddNew();
            for (const auto& [field, text] : std::vector<std::pair<QString, QString>>{
                     {"番号1", "9"}, {"X1", "50000"}, {"Y1", "100"}, {"X2", "9000"}, {"Y2", "2000"}})
                grid.setField(field, text);
            grid.Update();
            grid.Close();
        }
        Probe probe(m.s.folder.databasePath());
        // Reading through a separate connection shows that 50000 was stored whole.
        QCOMPARE(probe.value(QStringLiteral("SELECT X1 FROM 区域")).toLongLong(), 50000);
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        MapPage* page = m.page();
        // Scrolls fully right so that the far side of the picture is the part in the frame.
        page->HScroll1->setValue(page->HScroll1->maximum());
        // The pointer 3,400 pixels into the picture: 51,000 twips, beyond any 16-bit number.
        const QPoint at(3400, 50);
        // Picture8 coordinates: 3400 pixels is 51000 twips and 50 pixels is 750, inside region 9's
        // rectangle.
        hover(page->Picture8, at);
        QCOMPARE(page->Label20[0]->text(), QStringLiteral("51000"));
        // A real double-click on the picture, not OpenRegionAt, must reach region 9 and open
        // 9.jpg.
        QTest::mouseDClick(page->Picture8, Qt::LeftButton, {}, at);
        QCOMPARE(m.shown(), Map7);
        QCOMPARE(m.title(), QStringLiteral("　　　区域地図－9番"));
    }

    void onlyTheRectangleFieldsTakeThirtyTwoBitValues_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // The expected error number from setField; 0 means the value is accepted.
        QTest::addColumn<int>("error");
        // clang-format off
        QTest::newRow("X1 past 16 bits") << "区域" << "X1" << "50000" << 0;
        QTest::newRow("Y2 at the 32-bit top") << "区域" << "Y2" << "2147483647" << 0;
        QTest::newRow("X2 at the 32-bit bottom") << "区域" << "X2" << "-2147483648" << 0;
        QTest::newRow("Y1 past 32 bits") << "区域" << "Y1" << "2147483648" << int(store::ErrOverflow);
        QTest::newRow("X1 letters") << "区域" << "X1" << "abc" << int(store::ErrTypeConversion);
        // Fields outside the 区域 rectangle stay 16-bit: 40000 and 32768 both overflow.
        QTest::newRow("time of a day stays 16-bit") << "奉仕の記録" << "時間" << "40000" << int(store::ErrOverflow);
        QTest::newRow("service year of a visit stays 16-bit") << "再訪問の記録" << "奉仕年度" << "32768" << int(store::ErrOverflow);
        // clang-format on
    }
    void onlyTheRectangleFieldsTakeThirtyTwoBitValues() {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, error);
        StoreFixture f;
        auto source = f.open(table);
        source->AddNew();
        // errorNumberOf runs the call and returns the error number it raised, 0 when it raised
        // none.
        QCOMPARE(errorNumberOf([&] { source->setField(field, text); }), error);
        if (error == 0) {
            source->Update();
            Probe probe(f.path);
            // The newest row is taken by ID DESC, so the read finds the row this case added.
            QCOMPARE(probe.value(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY ID DESC").arg(field, table))
                         .toLongLong(),
                     text.toLongLong());
        } else {
            // A refused value leaves the added row unsaved, and CancelUpdate drops it.
            source->CancelUpdate();
        }
    }

    void everyMapControlCarriesItsName() {
        Maps m;
        m.page(); // built when first asked for
        // Names of controls in an array carry their index in parentheses. Each name must match
        // exactly one widget in the whole form.
        for (const char* name : {"Frame3(4)", "Picture8", "HScroll1", "VScroll2", "List9", "Image2(0)", "Image2(1)",
                                 "Label20(0)", "Label20(1)", "Image6(0)", "Image6(1)", "Shape2"})
            QVERIFY2(m.s.form.findChildren<QWidget*>(QString::fromLatin1(name)).size() == 1, name);
        // The hand pointers are pictures of their own, never shown.
        for (platform::ImageBox* hand : m.page()->Image6) {
            QCOMPARE(hand->pixmap().size(), QSize(32, 32));
            QVERIFY(hand->isHidden());
        }
    }

    void theMapButtonsAndTheirHighlight() {
        Maps m;
        m.picture(QStringLiteral("0.jpg"), WholeMap);
        QVERIFY(m.load());
        m.s.form.Image1_Click(4);
        QCOMPARE(m.page()->Image2[0]->text().contains(QStringLiteral("全体地図へ")), true);
        QCOMPARE(m.page()->Image2[1]->text().contains(QStringLiteral("索引へ")), true);
        // Hovering the index button shows the form's Shape2 highlight at 240 twips from the left,
        // level with that button.
        m.page()->Image2_MouseMove(1);
        QVERIFY(m.s.form.Shape2->isVisible());
        QCOMPARE(m.s.form.Shape2->x(), platform::px(240));
        QCOMPARE(m.s.form.Shape2->y(), m.page()->Image2[1]->y());
        // While shown it stays put; the side bar takes it away.
        m.page()->Image2_MouseMove(0);
        QCOMPARE(m.s.form.Shape2->y(), m.page()->Image2[1]->y());
        m.s.form.Picture3_MouseMove();
        QVERIFY(!m.s.form.Shape2->isVisible());
        // The map index from the side bar shows the same list as "索引へ".
        QTest::mouseClick(m.page()->Image2[1], Qt::LeftButton);
        // Clicking "索引へ" leaves the form's notebook state as the side bar's index would.
        QVERIFY(m.s.form.state().notebookShown[5]);
        QVERIFY(m.s.form.Image3[4]->isVisible());
    }

    void aFileLockedByAnotherProgramStillShowsItsMaps() {
        Maps m;
        m.picture(QStringLiteral("0.jpg"), WholeMap);
        m.picture(QStringLiteral("7.jpg"), Map7);
        m.region(QStringLiteral("7"), QStringLiteral(" "), 100, 200, 50, 30);
        QVERIFY(m.load());
        Probe other(m.s.folder.databasePath());
        // Another connection holds an exclusive transaction on the file while the map index and a
        // double-click read regions.
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        m.s.form.Image1_Click(5);
        QCOMPARE(m.listed(), QStringList({"7"}));
        m.s.form.Image1_Click(4);
        m.page()->OpenRegionAt(120, 215);
        QCOMPARE(m.shown(), Map7);
        // The lock is released before the fixture closes the file.
        other.exec(QStringLiteral("COMMIT"));
        QVERIFY(m.s.folder.messages.isEmpty());
    }

    void anUnreadableFileSaysSoAndTheNotebookStaysUsable() {
        Maps m;
        m.picture(QStringLiteral("0.jpg"), WholeMap);
        m.region(QStringLiteral("7"), QStringLiteral(" "), 100, 200, 50, 30);
        QVERIFY(m.load());
        {
            Probe damage(m.s.folder.databasePath());
            // The table is dropped after the start, so the failure shows only when the maps read
            // the regions.
            damage.exec(QStringLiteral("DROP TABLE 区域"));
        }
        m.s.form.Image1_Click(5);
        // The index reports the failure once, shows an empty list and stays open.
        QCOMPARE(m.s.folder.messages.size(), 1);
        QVERIFY(m.listed().isEmpty());
        QVERIFY(m.page()->List9->isVisible());
        m.s.form.Image1_Click(4);
        m.page()->OpenRegionAt(120, 215);
        // The double-click gives a second message and leaves the whole map shown.
        QCOMPARE(m.s.folder.messages.size(), 2);
        QCOMPARE(m.shown(), WholeMap);
        QVERIFY(m.page()->showsWholeMap());
    }
};

RERAVI_TEST_MAIN(MapPageTest)
#include "MapPageTest.moc"
