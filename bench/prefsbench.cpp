// prefsbench <folder holding VovUdid.mdb>
//
// Times the preferences and the export on a copy of the large database: the CSV export of the five tables beside
// the sqlite3 command-line program writing the same tables as CSV (alternating, in the same run), the workbook,
// painting every theme on activation (same size) and on resize (a new size), and opening the properties dialog.
// Prints medians in milliseconds.
#include "BenchSupport.h"
#include "export/Export.h"
#include "platform/MessageBox.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextBox.h"
#include "prefs/Form3.h"
#include "prefs/Theme.h"
#include "service/ServiceRecordPage.h"
#include "shell/Form1.h"
#include "store/Schema.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace benchsupport;

namespace {

// The sqlite3 program's script for the five tables as CSV files with their names on the first line.
QByteArray sqliteScript(const QString& folder) {
    QByteArray script(".headers on\n.mode csv\n");
    for (const exporting::ExportedTable& t : exporting::exportedTables()) {
        script += ".once '" + QDir(folder).filePath(t.fileName).toUtf8() + "'\n";
        script += "SELECT * FROM \"" + t.table.toUtf8() + "\" ORDER BY ID;\n";
    }
    return script;
}

double runSqlite(const QString& database, const QByteArray& script) {
    QElapsedTimer timer;
    timer.start();
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), QStringLiteral("-readonly"), database});
    sqlite.write(script);
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(60000);
    if (sqlite.exitCode() != 0)
        std::fprintf(stderr, "sqlite3: %s\n", sqlite.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e6;
}

double runExport(exporting::Format format, const QString& folder, const QString& database) {
    QElapsedTimer timer;
    timer.start();
    const exporting::ExportResult result = exporting::exportAll(
        format, folder, database, [](const auto& e) { std::fprintf(stderr, "export: %s\n", qPrintable(e.display())); });
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!result.notWritten.isEmpty())
        std::fprintf(stderr, "export left out %lld tables\n", qlonglong(result.notWritten.size()));
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication();
    if (argc < 2) {
        std::fprintf(stderr, "usage: prefsbench <folder holding VovUdid.mdb>\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString database = copyDatabase(QString::fromLocal8Bit(argv[1]), dir);
    platform::setProgramFolder(dir.path());
    platform::setMsgResponder([](const platform::MsgRequest&) { return platform::MsgAnswer::Ok; });

    // The main window keeps the file open while the export reads it, as in the program.
    shell::Form1 form;
    if (form.Form_Load() != shell::Form1::LoadResult::Loaded)
        return 1;
    form.show();
    QApplication::processEvents();

    const QString cliFolder = dir.filePath(QStringLiteral("cli"));
    const QString csvFolder = dir.filePath(QStringLiteral("csv"));
    const QString bookFolder = dir.filePath(QStringLiteral("book"));
    for (const QString& folder : {cliFolder, csvFolder, bookFolder})
        QDir().mkpath(folder);
    const QByteArray script = sqliteScript(cliFolder);

    constexpr int Runs = 9;
    std::vector<double> cli, csv, book;
    for (int i = 0; i < Runs + 2; ++i) { // the first two warm the caches
        const double c = runSqlite(database, script);
        const double e = runExport(exporting::Format::Csv, csvFolder, database);
        const double w = runExport(exporting::Format::Workbook, bookFolder, database);
        if (i >= 2) {
            cli.push_back(c);
            csv.push_back(e);
            book.push_back(w);
        }
    }
    const double cliMs = median(cli), csvMs = median(csv), bookMs = median(book);
    std::printf("export (five tables, %d runs each, alternating)\n", Runs);
    std::printf("  sqlite3 command line, CSV      %8.1f ms\n", cliMs);
    std::printf("  CSV export                     %8.1f ms   %.2f x sqlite3 (limit 1.5)\n", csvMs, csvMs / cliMs);
    std::printf("  workbook export                %8.1f ms   %.2f x sqlite3 (limit 4)\n", bookMs, bookMs / cliMs);

    // Painting: on activation the strips keep their size; on resize each paint meets a new height.
    double worstActivation = 0, worstResize = 0;
    std::printf("theme painting (median of 50)\n");
    for (int theme = 0; theme < prefs::ThemeCount; ++theme) {
        form.state().prefs.theme = theme;
        const double activation = timeMedian(50, [&](int) { form.paintTheme(); });
        const QSize size = form.size();
        const double resize = timeMedian(50, [&](int i) {
            form.Picture3->resize(form.Picture3->width(), 400 + (i % 40) * 3);
            form.Picture9->resize(500 + (i % 40) * 5, form.Picture9->height());
            form.paintTheme();
        });
        form.resize(size);
        worstActivation = std::max(worstActivation, activation);
        worstResize = std::max(worstResize, resize);
        std::printf("  theme %2d   activation %6.3f ms   resize %6.3f ms\n", theme, activation, resize);
    }
    std::printf("  worst      activation %6.3f ms   resize %6.3f ms   (limit 2)\n", worstActivation, worstResize);

    // The dialog: built, loaded (it reads dar.udu) and shown.
    const double dialog = timeMedian(15, [&](int) {
        prefs::MainWindowLink link;
        link.textArea = [&](int area) -> QWidget* { return area == 0 ? form.servicePage()->Text1[6] : nullptr; };
        prefs::Form3 dialog(form.state(), link, &form);
        dialog.show();
        QApplication::processEvents();
        dialog.hide();
    });
    std::printf("properties dialog opened and shown   %6.1f ms   (limit 50)\n", dialog);
    std::printf("peak memory %ld kB\n", peakKilobytes());
    form.Form_Unload();
    return 0;
}
