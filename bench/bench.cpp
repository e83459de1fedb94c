// Times what a user waits for, on a large database: start-up, a day click, a month change, the totals and the
// settings read. Prints the median of repeated runs. Run it through bench/run.sh.
#include "BenchSupport.h"
#include "platform/Fonts.h"
#include "platform/ProgramFolder.h"
#include "platform/Resources.h"
#include "prefs/Settings.h"
#include "review/ReviewPage.h"
#include "service/CalendarRules.h"
#include "service/ServiceRecordPage.h"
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
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace benchsupport;

namespace {

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

// Counts the paint events of a window.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// One start as the program starts, without the splash's half second: the main window loaded, shown and painted
// once; prints when the window is shown, then closes it.
int startOnce(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    setUpApplication();
    platform::setProgramFolder(folder);
    shell::Form1 form;
    PaintCounter counter;
    form.installEventFilter(&counter);
    if (form.Form_Load() != shell::Form1::LoadResult::Loaded)
        return 1;
    form.show();
    for (int i = 0; i < 100 && counter.paints == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("shown %ld\n", peakKilobytes());
    std::fflush(stdout);
    form.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && QByteArray(argv[1]) == "--start-once")
        return startOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench <folder holding VovUdid.mdb>\n");
        return 2;
    }
    const QString database = QDir(QString::fromLocal8Bit(argv[1])).filePath(store::DatabaseFileName);
    if (!QFile::exists(database)) {
        std::fprintf(stderr, "no database at %s (make one with makedb)\n", qPrintable(database));
        return 2;
    }
    // One program folder for every start, as a user starts the program day after day: each start finds the
    // database as the last one closed it (the first start checks it whole and makes the first backup).
    QTemporaryDir folder;
    copyDatabase(QFileInfo(database).absolutePath(), folder);

    // Start-up, process start to window shown, in a fresh process each time.
    std::vector<double> starts;
    long peak = 0;
    for (int i = 0; i < 9; ++i) {
        QFile::remove(folder.filePath(QStringLiteral("dar.udu")));
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--start-once"), folder.path()});
        child.waitForReadyRead(30000);
        const double ms = timer.nsecsElapsed() / 1e6;
        const QByteArray line = child.readAll();
        child.waitForFinished(30000);
        if (!line.startsWith("shown")) {
            std::fprintf(stderr, "start-up failed: %s\n", line.constData());
            return 1;
        }
        starts.push_back(ms);
        peak = std::max(peak, line.mid(6).trimmed().toLong());
    }

    QApplication app(argc, argv);
    setUpApplication();
    // The same start as a whole process beside a bare Qt window with a Japanese label, alternating, in one run:
    // CPU time and peak memory as /usr/bin/time -v reports them. Then the start with an 8,000 × 6,000 whole map
    // in the program folder, not opened.
    QTemporaryDir mapFolder;
    copyDatabase(QFileInfo(database).absolutePath(), mapFolder);
    QDir(mapFolder.path()).mkpath(QStringLiteral("地図"));
    const bool haveMap = writeWholeMap(mapFolder.filePath(QStringLiteral("地図/0.jpg")), QSize(8000, 6000));
    const QString bare = QDir(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath()).filePath("barewindow");
    std::vector<double> programCpu, bareCpu, mapCpu, programPeak, barePeak, mapPeak;
    for (int i = 0; i < 9; ++i) {
        QFile::remove(folder.filePath(QStringLiteral("dar.udu")));
        const StartFigures program =
            measureStart(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--start-once"), folder.path()});
        const StartFigures window = measureStart(bare);
        const StartFigures withMap =
            haveMap ? measureStart(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--start-once"), mapFolder.path()})
                    : StartFigures{};
        if (!program.ok || !window.ok) {
            std::fprintf(stderr, "a start under /usr/bin/time failed\n");
            return 1;
        }
        programCpu.push_back(program.cpuMs);
        programPeak.push_back(program.peakKilobytes / 1024.0);
        bareCpu.push_back(window.cpuMs);
        barePeak.push_back(window.peakKilobytes / 1024.0);
        if (withMap.ok) {
            mapCpu.push_back(withMap.cpuMs);
            mapPeak.push_back(withMap.peakKilobytes / 1024.0);
        }
    }

    copyDatabase(QFileInfo(database).absolutePath(), folder);
    platform::setProgramFolder(folder.path());
    shell::Form1 form;
    if (form.Form_Load() != shell::Form1::LoadResult::Loaded)
        return 1;
    form.show();
    QApplication::processEvents();
    service::ServiceRecordPage* page = form.servicePage();
    store::SharedState& state = form.state();

    auto dayPoint = [&](int day) {
        const service::Cell cell = service::dayCell(day, page->firstWeekday());
        const service::CellGeometry& g = page->cells();
        return std::pair{cell.column * g.cellWidth + g.halfWidth + 0.3 * g.cellWidth,
                         cell.row * g.cellHeight + g.halfHeight + 0.3 * g.cellHeight};
    };
    // The first day clicks after the start, one by one: the first finds after a refresh ask SQLite, the third
    // reads the compared columns of every row into memory, later ones compare in memory.
    std::vector<double> firstClicks;
    for (int day = 1; day <= 4; ++day) {
        const auto [x, y] = dayPoint(day);
        QElapsedTimer timer;
        timer.start();
        page->dayClick(0, x, y);
        firstClicks.push_back(timer.nsecsElapsed() / 1e6);
    }
    const int runs = 300;
    // A day click in a month full of rows: leave the day, load the next one.
    page->ChangeMonth(-2);
    const double dayClick = timeMedian(runs, [&](int i) {
        const auto [x, y] = dayPoint(1 + i % 28);
        page->dayClick(0, x, y);
    });
    // A day click in months to come: every day clicked gets a new row, and the one left is removed again.
    page->ChangeMonth(+14);
    const double newDayClick = timeMedian(runs, [&](int i) {
        const auto [x, y] = dayPoint(1 + i % 28);
        page->dayClick(0, x, y);
    });
    const double monthChange = timeMedian(runs, [&](int i) { page->ChangeMonth(i % 2 ? -1 : +1); });

    form.Image1_Click(2);
    review::ReviewPage* review = form.reviewPage();
    state.reviewYear = state.selectedMonth >= 9 ? state.selectedYear : state.selectedYear - 1;
    state.reviewMonth = 3;
    const double monthTotals = timeMedian(runs, [&](int) { review->ShowMonthTotals(); });
    const double yearTotals = timeMedian(runs, [&](int) { review->ShowServiceYearTotals(); });
    form.Image1_Click(0);

    store::Preferences prefs = prefs::defaultPreferences();
    const QString settings = platform::programFile(QStringLiteral("dar.udu"));
    const double settingsRead = timeMedian(1000, [&](int) { prefs::readSettings(settings, prefs); });
    form.close();

    const auto rows =
        store::selectRows(folder.filePath(store::DatabaseFileName), QStringLiteral("SELECT count(*) FROM 奉仕の記録"));
    std::printf("database: %lld service rows\n", rows.empty() ? 0LL : rows[0].value(0).toLongLong());
    std::printf("start-up to window shown   %8.2f ms   (peak memory %.1f MB)\n", median(starts), peak / 1024.0);
    std::printf("start-up, whole process    %8.1f ms CPU (mean %.1f), %6.1f MB peak\n", median(programCpu),
                mean(programCpu), median(programPeak));
    std::printf("bare Qt window, Japanese   %8.1f ms CPU (mean %.1f), %6.1f MB peak\n", median(bareCpu), mean(bareCpu),
                median(barePeak));
    std::printf("start-up / bare window     %8.2f x CPU, %6.2f x peak memory (medians)\n",
                median(programCpu) / median(bareCpu), median(programPeak) / median(barePeak));
    if (!mapCpu.empty())
        std::printf("with an 8000x6000 map      %8.1f ms CPU, %6.1f MB peak (%.2f x the start without it)\n",
                    median(mapCpu), median(mapPeak), median(mapPeak) / median(programPeak));
    std::printf("first day clicks (1st-4th) %8.3f %.3f %.3f %.3f ms\n", firstClicks[0], firstClicks[1], firstClicks[2],
                firstClicks[3]);
    std::printf("day click, stored days     %8.3f ms\n", dayClick);
    std::printf("day click, new days        %8.3f ms\n", newDayClick);
    std::printf("month change               %8.3f ms\n", monthChange);
    std::printf("month totals               %8.3f ms\n", monthTotals);
    std::printf("service-year totals        %8.3f ms\n", yearTotals);
    std::printf("settings file read         %8.3f ms\n", settingsRead);
    return 0;
}
