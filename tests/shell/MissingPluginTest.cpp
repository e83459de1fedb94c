// The parts loaded when first needed, missing from the install or not loadable: the workbook export and printing
// the month's report say why in Japanese and write nothing. Each case runs in a child process in which an empty
// disk of its own covers the build folder, where the test finds the plugins; this program loads no plugin itself,
// so every child starts without one.
#include "SmallDisk.h"
#include "StoreFixture.h"
#include "export/Export.h"
#include "platform/PrintDialog.h"
#include "report/MonthReport.h"
#include "store/SharedState.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

namespace {

// The build folder, fixed at compile time; each child's own disk is put over this path, so a file
// written here in the child lands on that disk.
const QString PluginFolder = QStringLiteral(RERAVI_BINARY_DIR);

// Runs body in a child process in which the build folder holds no plugin, or ("unloadable") a file under the
// plugin's name that is not one.
QJsonObject withoutThePlugin(const QString& plugin, const QString& state, const std::function<QJsonObject()>& body) {
    // Whatever body returns comes back to the test as this QJsonObject; the tests also look in it
    // for the keys "skip" and "failed" before checking anything else.
    return testsupport::onSmallDisk(PluginFolder, "1m", [&] {
        if (state == QLatin1String("unloadable")) {
            QFile file(QDir(PluginFolder).filePath(plugin));
            // The write must report all 12 bytes of "not a plugin"; a short write is reported
            // under "failed" instead of testing against a partial file.
            if (!file.open(QIODevice::WriteOnly) || file.write("not a plugin") != 12)
                return QJsonObject{{QStringLiteral("failed"), QStringLiteral("no file could be put in its place")}};
        }
        // For "missing" nothing is written, so the folder over the build path stays empty and body
        // finds no plugin at all.
        return body();
    });
}

// The words that tell each state of the plugin, after its name.
void addStates() {
    // Both tests run once per row; "words" is the part of the message that must follow the quoted
    // plugin name for that state.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("words");
    QTest::newRow("missing") << "missing"
                             << "' が見つからないため、";
    QTest::newRow("unloadable") << "unloadable"
                                << "' を読み込めない（";
}

} // namespace

class MissingPluginTest : public QObject {
    Q_OBJECT
private slots:
    void theWorkbookExportSaysWhyAndWritesNothing_data() { addStates(); }
    void theWorkbookExportSaysWhyAndWritesNothing() {
        QFETCH(QString, state);
        QFETCH(QString, words);
        StoreFixture f;
        // An output folder that already holds a workbook, to show that a failed export neither
        // removes nor overwrites what is there.
        const QString out = f.folder.file(QStringLiteral("出力"));
        QVERIFY(QDir().mkpath(out));
        const QString old = out + QStringLiteral("/VovUdid.xls");
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        // Only JSON crosses back from the child, so each error is turned into its display text
        // there.
        const QJsonObject outcome = withoutThePlugin(QStringLiteral("libreravi_xlsxwriter.so"), state, [&] {
            QJsonArray errors;
            const exporting::ExportResult result =
                exporting::exportAll(exporting::Format::Workbook, out, f.path,
                                     [&](const exporting::ExportError& e) { errors.append(e.display()); });
            return QJsonObject{{QStringLiteral("errors"), errors},
                               {QStringLiteral("notWritten"), QJsonArray::fromStringList(result.notWritten)}};
        });
        if (outcome.contains(QStringLiteral("skip")))
            QSKIP(qPrintable(outcome[QStringLiteral("skip")].toString()));
        QVERIFY2(!outcome.contains(QStringLiteral("failed")), qPrintable(outcome[QStringLiteral("failed")].toString()));
        // The export gives five outputs as not written, yet exactly one error is expected below:
        // the missing plugin is told once, not once per file.
        QCOMPARE(outcome[QStringLiteral("notWritten")].toArray().size(), 5);
        const QStringList errors = outcome[QStringLiteral("errors")].toVariant().toStringList();
        QCOMPARE(errors.size(), 1);
        const QString& error = errors.first();
        QVERIFY2(error.startsWith(QStringLiteral("<48>ワークブックを書き出す部品 'libreravi_xlsxwriter.so")),
                 qPrintable(error));
        QVERIFY2(error.contains(words), qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral("ため、ワークブックを出力できません。プログラムを入れ直してください。")),
                 qPrintable(error));
        // Hidden files are listed too, so a leftover temporary file from a half-started write
        // would fail the comparison.
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VovUdid.xls")});
        // The old workbook still holds its three bytes "old", so it was not opened for writing.
        QCOMPARE(testsupport::readFile(old), QByteArray("old"));
    }

    void printingTheReportSaysWhyAndShowsNoDialog_data() { addStates(); }
    void printingTheReportSaysWhyAndShowsNoDialog() {
        QFETCH(QString, state);
        QFETCH(QString, words);
        StoreFixture f;
        // Builds the report's data in the child: a record source on the fixture's database, shared
        // state set to 15 September 2004, and the month shown before Print is clicked.
        const QJsonObject outcome = withoutThePlugin(QStringLiteral("libreravi_print.so"), state, [&] {
            store::RecordSource data1(QStringLiteral("Data1"));
            data1.setDatabaseName(f.path);
            data1.setRecordSource(store::ServiceTable);
            data1.Refresh();
            store::SharedState shared;
            shared.selectedYear = 2004;
            shared.selectedMonth = 9;
            shared.selectedDay = 15;
            shared.Data1 = &data1;
            report::MonthReport report(shared);
            bool asked = false;
            // The responder stands in for the print dialog and sets asked if it is ever reached; a
            // dialog shown would make asked true.
            platform::setPrintDialogResponder([&](QPrinter&) { return asked = true; });
            if (report.showMonth(2004, 9))
                QTest::mouseClick(report.PrintButton, Qt::LeftButton);
            QJsonArray messages;
            for (const platform::MsgRequest& message : f.folder.messages)
                messages.append(message.text);
            return QJsonObject{{QStringLiteral("messages"), messages}, {QStringLiteral("asked"), asked}};
        });
        if (outcome.contains(QStringLiteral("skip")))
            QSKIP(qPrintable(outcome[QStringLiteral("skip")].toString()));
        QVERIFY2(!outcome.contains(QStringLiteral("failed")), qPrintable(outcome[QStringLiteral("failed")].toString()));
        // asked stays false, so printing stopped before any dialog was asked for.
        QVERIFY(!outcome[QStringLiteral("asked")].toBool());
        const QStringList messages = outcome[QStringLiteral("messages")].toVariant().toStringList();
        QCOMPARE(messages.size(), 1);
        const QString& message = messages.first();
        QVERIFY2(message.startsWith(QStringLiteral("印刷する部品 'libreravi_print.so")), qPrintable(message));
        QVERIFY2(message.contains(words), qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("ため、奉仕報告を印刷できません。プログラムを入れ直してください。")),
                 qPrintable(message));
    }
};

RERAVI_TEST_MAIN(MissingPluginTest)
#include "MissingPluginTest.moc"
