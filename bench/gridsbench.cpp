// gridsbench <folder holding VovUdid.mdb>
//
// Times the correction grids and the quote search on a copy of the large database, with the return-visit log
// grown to 100,000 rows: opening the grid of 再訪問の記録 (and the memory it takes), scrolling a page and
// dragging, the double-click that lays the editors over a row, the month grid, and a search through every
// quote that finds nothing. Each figure is the median of repeated runs, painting included.
#include "BenchSupport.h"
#include "notebook/QuoteNotebookPage.h"
#include "platform/GridView.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "review/ReviewPage.h"
#include "shell/Form1.h"
#include "store/DirectUse.h"
#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace benchsupport;

namespace {

constexpr int VisitRows = 100000;

// The resident memory now, in kilobytes.
long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Grows the return-visit log of the copy to VisitRows rows, each as the visit entry writes one.
bool growVisits(const QString& path) {
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grow"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT count(*) FROM 再訪問の記録"));
            const int have = q.next() ? q.value(0).toInt() : 0;
            done =
                q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                      "INSERT INTO 再訪問の記録 (年月日, 時間, 氏名, 記録, 奉仕年度) "
                                      "SELECT printf('%04d/%02d/%02d', 2000 + i % 20, 1 + i % 12, 1 + i % 28), "
                                      "(6 + i % 17) || ':00', '訪問者' || (i % 3000), "
                                      "'聖書の話をした。次回は家族について ' || i, 2001 + i % 20 FROM n")
                           .arg(have)
                           .arg(VisitRows - 1));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grow"));
    return done;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(stderr, "usage: gridsbench <folder holding VovUdid.mdb>\n");
        return 2;
    }
    const QString database = QDir(QString::fromLocal8Bit(argv[1])).filePath(store::DatabaseFileName);
    if (!QFile::exists(database)) {
        std::fprintf(stderr, "no database at %s (make one with makedb)\n", qPrintable(database));
        return 2;
    }
    QApplication app(argc, argv);
    setUpApplication();
    QTemporaryDir folder;
    const QString path = copyDatabase(QFileInfo(database).absolutePath(), folder);
    if (!growVisits(path)) {
        std::fprintf(stderr, "could not add visit rows to the copy\n");
        return 1;
    }
    platform::setProgramFolder(folder.path());
    // The end of a search and the like are answered at once instead of waiting on a box.
    int boxes = 0;
    platform::setMsgResponder([&boxes](const platform::MsgRequest&) {
        ++boxes;
        return platform::MsgAnswer::Ok;
    });

    shell::Form1 form;
    if (form.Form_Load() != shell::Form1::LoadResult::Loaded)
        return 1;
    form.show();
    QApplication::processEvents();
    store::SharedState& state = form.state();

    form.Image1_Click(2);
    review::ReviewPage* review = form.reviewPage();
    platform::GridView* grid = review->Picture12;
    QWidget* picture = grid->picture();
    QApplication::processEvents();

    // The first opening of the 100,000-row grid, and what it costs in memory.
    const long before = residentKilobytes();
    QElapsedTimer first;
    first.start();
    review->LoadTableGrid(0);
    picture->repaint();
    const double firstOpen = first.nsecsElapsed() / 1e6;
    const long after = residentKilobytes();
    const int rows = grid->rowCount();

    const double open = timeMedian(15, [&](int) {
        review->LoadTableGrid(0);
        picture->repaint();
    });
    const double scrollPage = timeMedian(400, [&](int i) {
        QScrollBar* bar = grid->vScroll();
        bar->setValue(i % 4 == 3 ? 0 : bar->value() + bar->pageStep());
        picture->repaint();
    });
    grid->vScroll()->setValue(grid->vScroll()->maximum() / 2);
    grid->hScroll()->setValue(2000);
    grid->MouseDown(Qt::LeftButton, grid->hScroll()->value() + 3000, grid->vScroll()->value() + 3000);
    const QPoint press = grid->pressPoint();
    const double drag = timeMedian(400, [&](int i) {
        // The pointer 30 pixels one way, then back: every move shifts the picture both ways.
        const int step = (i % 2 ? 1 : -1) * 30 * platform::TwipsPerPixel;
        grid->MouseMove(press.x() - step, press.y() - step);
        picture->repaint();
    });
    grid->MouseUp();
    const double placeEditors = timeMedian(200, [&](int i) {
        const int y = grid->vScroll()->value() + 300 * (2 + i % 10) + 150;
        grid->MouseDown(Qt::LeftButton, 2000 + grid->hScroll()->value(), y);
        grid->MouseUp();
        review->Picture13_DblClick();
        picture->repaint();
    });
    const bool editorsPlaced = review->Text20[1]->isVisible();

    state.reviewYear = 2010;
    state.reviewMonth = 3;
    const double monthGrid = timeMedian(100, [&](int) {
        review->LoadServiceGrid(0);
        picture->repaint();
    });
    const int monthRows = grid->rowCount();

    form.Image1_Click(3);
    notebook::QuoteNotebookPage* quotes = form.notebookPage();
    quotes->Option2[3]->click();
    quotes->Text12->setText(QStringLiteral("どこにもない言葉"));
    boxes = 0;
    QElapsedTimer firstSearchTimer;
    firstSearchTimer.start();
    quotes->Command5_Click();
    const double firstSearch = firstSearchTimer.nsecsElapsed() / 1e6;
    const double search = timeMedian(100, [&](int) { quotes->Command5_Click(); });
    const int quoteRows = state.Data3->RecordCount();
    const bool searchEnded = boxes > 0 && quotes->searchPosition() == quoteRows - 1;
    form.close();

    std::printf("grid of 再訪問の記録, %d rows\n", rows);
    std::printf("  opening, first time          %8.2f ms   (%+.1f MB resident)\n", firstOpen,
                (after - before) / 1024.0);
    std::printf("  opening                      %8.2f ms\n", open);
    std::printf("  scrolling a page             %8.3f ms\n", scrollPage);
    std::printf("  dragging, one step           %8.3f ms\n", drag);
    std::printf("  double-click, editors placed %8.3f ms%s\n", placeEditors, editorsPlaced ? "" : "   (NOT PLACED)");
    std::printf("month grid, %d rows\n", monthRows);
    std::printf("  opening                      %8.3f ms\n", monthGrid);
    std::printf("search through %d quotes, nothing found\n", quoteRows);
    std::printf("  first search                 %8.3f ms%s\n", firstSearch,
                searchEnded ? "" : "   (DID NOT REACH THE END)");
    std::printf("  search                       %8.3f ms\n", search);
    return 0;
}
