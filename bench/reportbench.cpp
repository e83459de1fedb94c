// reportbench <folder holding VovUdid.mdb>
//
// Times the month's report on a copy of the large database: opening the window from the menu with a day's
// typing to write first (limit 20 ms), stepping to the next month, and writing the PDF card (limit 200 ms).
// Prints medians in milliseconds.
#include "BenchSupport.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextBox.h"
#include "report/MonthReport.h"
#include "report/ReportCard.h"
#include "service/ServiceRecordPage.h"
#include "shell/Form1.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

using namespace benchsupport;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication();
    if (argc < 2) {
        std::fprintf(stderr, "usage: reportbench <folder holding VovUdid.mdb>\n");
        return 2;
    }
    QTemporaryDir dir;
    copyDatabase(QString::fromLocal8Bit(argv[1]), dir);
    platform::setProgramFolder(dir.path());
    platform::setMsgResponder([](const platform::MsgRequest& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return platform::MsgAnswer::Ok;
    });

    shell::Form1 form;
    if (form.Form_Load() != shell::Form1::LoadResult::Loaded)
        return 1;
    form.show();
    QApplication::processEvents();

    constexpr int Runs = 25;
    const double opening = timeMedian(Runs, [&](int i) {
        // A day's memo typed each time, so the window writes the row before it counts.
        QLineEdit* memo = form.servicePage()->Text1[6];
        memo->selectAll();
        memo->insert(QStringLiteral("memo %1").arg(i));
        form.a109_Click();
        auto* report = form.findChild<report::MonthReport*>(QStringLiteral("MonthReport"));
        QApplication::processEvents();
        if (report)
            delete report;
    });
    std::printf("month report (median of %d)\n", Runs);
    std::printf("  opening from the menu          %8.1f ms   (limit 20)\n", opening);

    report::MonthReport report(form.state());
    report.showMonth(form.state().selectedYear, form.state().selectedMonth);
    const double stepping = timeMedian(Runs, [&](int i) {
        if (i % 2)
            report.PrevMonth_Click();
        else
            report.NextMonth_Click();
    });
    std::printf("  the next or previous month     %8.1f ms\n", stepping);

    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("奉仕報告.pdf"));
    const double writing = timeMedian(Runs, [&](int) {
        if (const auto failed = report::writeCardPdf(pdf, report.figures()))
            std::fprintf(stderr, "%s\n", qPrintable(*failed));
    });
    std::printf("  writing the PDF card           %8.1f ms   (limit 200)\n", writing);
    form.close();
    return 0;
}
