// visitsbench <folder holding VovUdid.mdb>
//
// Times the return-visit notebook on a copy of a large database (made by makedb): opening the notebook, each
// last-met filter item, choosing a person with the chart, opening and picking in the date picker, and the write
// button with its question answered. Prints the median of repeated runs in milliseconds.
#include "BenchSupport.h"

#include "platform/ListBox.h"
#include "platform/MessageBox.h"
#include "platform/MultiLineText.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextBox.h"
#include "shell/Form1.h"
#include "store/DirectUse.h"
#include "store/Schema.h"
#include "visits/ReturnVisitPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace benchsupport;

namespace {

// Medians of runs of a timed part, each after an untimed preparation: the time waited, and the processor time
// of this thread (which other programs on a busy machine do not inflate).
struct Timing {
    double wall;
    double cpu;
};

double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

Timing medianOf(int runs, const std::function<void(int)>& prepare, const std::function<void(int)>& timed) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs + 3; ++i) {
        prepare(i);
        QElapsedTimer timer;
        const double cpuStart = threadMilliseconds();
        timer.start();
        timed(i);
        if (i >= 3) {
            wall.push_back(timer.nsecsElapsed() / 1e6);
            cpu.push_back(threadMilliseconds() - cpuStart);
        }
    }
    return {median(wall), median(cpu)};
}

void print(const char* what, const Timing& t) {
    std::printf("%-34s %8.3f ms   (processor %7.3f ms)\n", what, t.wall, t.cpu);
}

long long count(const QString& path, const char* table) {
    const auto rows = store::selectRows(path, QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromUtf8(table)));
    return rows.empty() ? 0 : rows[0].value(0).toLongLong();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: visitsbench <folder holding VovUdid.mdb>\n");
        return 2;
    }
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).filePath(store::DatabaseFileName);
    if (!QFile::exists(source)) {
        std::fprintf(stderr, "no database at %s (make one with makedb)\n", qPrintable(source));
        return 2;
    }
    setUpApplication();
    QTemporaryDir folder;
    const QString path = copyDatabase(QFileInfo(source).absolutePath(), folder);
    platform::setProgramFolder(folder.path());
    // The write button's question is answered Yes; every other box OK.
    platform::setMsgResponder([](const platform::MsgRequest& r) {
        return r.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::Ok;
    });

    shell::Form1 form;
    if (form.Form_Load() != shell::Form1::LoadResult::Loaded)
        return 1;
    form.show();
    QApplication::processEvents();
    visits::ReturnVisitPage* page = form.visitsPage();
    const int runs = 100;

    const Timing open = medianOf(
        runs, [](int) {}, [&](int) { form.Image1_Click(1); });
    const Timing fill = medianOf(
        runs, [](int) {}, [&](int) { page->FillNameList(); });
    Timing filters[6];
    for (int item = 0; item < 6; ++item)
        filters[item] = medianOf(
            30, [](int) {}, [&](int) { page->FilterByLastMet(item); });

    page->FillNameList();
    const int names = page->List6->count();
    const Timing choose = medianOf(
        runs, [](int) {}, [&](int i) { page->List6->choose((i * 37) % names); });

    page->Option3[1]->setChecked(true);
    page->Option3_Click(1);
    const Timing pickerOpen = medianOf(
        runs, [&](int) { page->Picture7->hide(); }, [&](int) { page->txtdate_Click(); });
    const Timing pick = medianOf(
        runs, [&](int) { page->txtdate_Click(); },
        [&](int i) {
            const visits::PickerGrid& g = page->pickerGrid();
            const visits::PickerCell c = visits::cellOf(g, 1 + i % 28);
            page->Picture7_MouseDown(visits::cellX(g, c.column) + 0.3 * g.cellWidth,
                                     visits::cellY(g, c.row) + 0.3 * g.cellHeight);
        });
    const Timing step = medianOf(
        runs, [](int) {}, [&](int i) { page->VScroll1->setValue(i % 2 ? 1 : -1); });

    // A new person each time, then the same person again (the visit's text replaced, the person updated).
    auto fillIn = [&](const QString& name) {
        page->Combo3->setEditText(QStringLiteral("10:00"));
        page->Combo4->setEditText(name);
        page->Text15->setText(QStringLiteral("東京都港区1-2-3"));
        page->Text16->setText(QStringLiteral("雑誌を渡した"));
        page->Text17->setText(QStringLiteral("午前中は在宅"));
    };
    const Timing writeNew = medianOf(
        30, [&](int i) { fillIn(QStringLiteral("新しい人 %1").arg(i)); }, [&](int) { page->Command7_Click(); });
    const Timing writeAgain = medianOf(
        30, [&](int) { fillIn(QStringLiteral("新しい人 1")); }, [&](int) { page->Command7_Click(); });
    form.close();

    std::printf("database: %lld visits, %lld persons, %lld territories; %d names listed\n", count(path, "再訪問の記録"),
                count(path, "再訪問の記録2"), count(path, "区域"), names);
    print("opening the notebook", open);
    print("  FillNameList", fill);
    for (int item = 0; item < 6; ++item)
        print(qPrintable(QStringLiteral("filter item %1").arg(item)), filters[item]);
    print("choosing a person, chart drawn", choose);
    print("opening the date picker", pickerOpen);
    print("picking a day in the picker", pick);
    print("stepping the date a day", step);
    print("write, a new person", writeNew);
    print("write, the same visit again", writeAgain);
    return 0;
}
