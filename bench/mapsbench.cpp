// mapsbench <folder holding VovUdid.mdb> [runs]
//
// Times what a user of the territory maps waits for, on a copy of the large database with 1,000 区域 rows and a
// generated whole map of 8,000 × 6,000 pixels: loading the whole map, each step of a drag (the bars, the picture
// moved and the window repainted), the double-click lookup, and opening the about box. Prints medians in
// milliseconds and the peak memory.
#include "BenchSupport.h"

#include "maps/MapFiles.h"
#include "maps/MapPage.h"
#include "maps/MapPicture.h"
#include "platform/ProgramFolder.h"
#include "shell/Form1.h"
#include "shell/Form2.h"
#include "store/DirectUse.h"
#include "store/Schema.h"
#include "store/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace benchsupport;

namespace {

void addRegions(const QString& database, int wanted) {
    const int have = int(store::selectRows(database, QStringLiteral("SELECT ID FROM 区域")).size());
    for (int i = have; i < wanted; ++i)
        store::insertRow(database, store::TerritoryTable,
                         {{QStringLiteral("番号1"), QString::number(1000 + i)},
                          {QStringLiteral("ファイル"), QStringLiteral(" ")},
                          {QStringLiteral("X1"), (i % 40) * 3000},
                          {QStringLiteral("Y1"), (i / 40) * 3000 + 1},
                          {QStringLiteral("X2"), 2900},
                          {QStringLiteral("Y2"), 2900}});
}

void mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication();
    if (argc < 2) {
        std::fprintf(stderr, "usage: mapsbench <folder holding VovUdid.mdb> [runs]\n");
        return 2;
    }
    const int runs = argc >= 3 ? QByteArray(argv[2]).toInt() : 15;
    QTemporaryDir dir;
    const QString database = copyDatabase(QString::fromLocal8Bit(argv[1]), dir);
    platform::setProgramFolder(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("地図"));
    const QString wholeMap = dir.filePath(QStringLiteral("地図/0.jpg"));
    const QSize mapSize(8000, 6000);
    if (!writeWholeMap(wholeMap, mapSize)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(wholeMap));
        return 1;
    }
    addRegions(database, 1000);
    std::printf("whole map %d x %d pixels, %.1f MB as JPEG; %zu 区域 rows\n", mapSize.width(), mapSize.height(),
                QFileInfo(wholeMap).size() / 1e6,
                store::selectRows(database, QStringLiteral("SELECT ID FROM 区域")).size());

    // Loading the whole map: decoding it (wall clock, and the processor time of the decoding thread, which is
    // what it takes on a machine not shared with others), then what start-up and the first opening cost.
    store::SharedState state;
    const int loads = std::max(3, runs / 3);
    std::vector<double> decodeCpu;
    const double decode = timeMedian(loads, [&](int) {
        timespec before{}, after{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        maps::readMapPicture(wholeMap);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        decodeCpu.push_back((after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6);
    });
    std::vector<double> startCost;
    const double firstShow = timeMedian(loads, [&](int) {
        maps::MapPage page(state);
        page.resize(1800, 1000);
        QElapsedTimer start;
        start.start();
        page.LoadIndexMapAtStart();
        startCost.push_back(start.nsecsElapsed() / 1e6);
        page.Image2_Click(0);
    });

    shell::Form1 form;
    if (form.Form_Load() != shell::Form1::LoadResult::Loaded)
        return 1;
    form.show();
    form.resize(1920, 1080);
    QApplication::processEvents();
    form.Image1_Click(4);
    QApplication::processEvents();
    maps::MapPage* page = form.mapPage();
    const double shownAgain = timeMedian(runs, [&](int) { page->Image2_Click(0); });

    // Each step of a drag: the handler moves the bars, the bars the picture, and the frame is painted anew. The
    // pointer goes back and forth across the frame, 8 pixels a step, as a hand drags a map.
    maps::MapPicture* picture = page->Picture8;
    QPoint pointer(page->width() / 2, page->height() / 2); // in the frame
    mouse(picture, QEvent::MouseButtonPress, picture->mapFrom(page, pointer), Qt::LeftButton);
    const int barBefore = page->HScroll1->value();
    const double dragStep = timeMedian(runs * 10, [&](int i) {
        pointer += QPoint((i / 40) % 2 ? 8 : -8, (i / 40) % 2 ? 4 : -4);
        mouse(picture, QEvent::MouseMove, picture->mapFrom(page, pointer), Qt::LeftButton);
        page->repaint();
    });
    const bool dragged = page->HScroll1->value() != barBefore;
    mouse(picture, QEvent::MouseButtonRelease, picture->mapFrom(page, pointer), Qt::NoButton);

    // The double-click lookup over every row, for a point no rectangle holds (the whole table is walked).
    const double lookup = timeMedian(runs * 4, [&](int) { page->OpenRegionAt(119999, 89999); });

    // The about box, opened and shown.
    const double about = timeMedian(runs, [&](int) {
        shell::Form2 box(&form);
        box.show();
        box.repaint();
        QApplication::processEvents();
        box.close();
    });

    std::printf("  %-52s %8.1f ms  (processor %.1f ms)\n", "decoding the whole map", decode, median(decodeCpu));
    std::printf("  %-52s %8.2f ms\n", "start-up's part (decoded when first opened)", median(startCost));
    std::printf("  %-52s %8.1f ms\n", "start, then open the whole map at once", firstShow);
    std::printf("  %-52s %8.1f ms\n", "showing the whole map again", shownAgain);
    std::printf("  %-52s %8.2f ms%s\n", "one drag step (bars, picture, repaint)", dragStep,
                dragged ? "" : "  (the map did not move!)");
    std::printf("  %-52s %8.2f ms\n", "double-click lookup over 1,000 区域 rows", lookup);
    std::printf("  %-52s %8.1f ms\n", "opening the about box", about);
    std::printf("  %-52s %8ld kB\n", "peak memory", peakKilobytes());
    form.close();
    return 0;
}
