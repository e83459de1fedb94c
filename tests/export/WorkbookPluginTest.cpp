// The workbook export without its plugin: when libreravi_xlsxwriter.so is missing from the install or cannot be
// loaded, the export says why in Japanese and writes nothing. Each case runs in a child process in which an empty
// disk of its own covers the build folder, where the test finds its plugins; this program loads no plugin itself,
// so every child starts without one.
#include "SmallDisk.h"
#include "StoreFixture.h"
#include "export/Export.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

namespace {

const QString PluginFolder = QStringLiteral(RERAVI_BINARY_DIR);

// Runs body in a child process in which the build folder holds no plugin, or ("unloadable") a file under the
// plugin's name that is not one.
QJsonObject withoutThePlugin(const QString& plugin, const QString& state, const std::function<QJsonObject()>& body) {
    return testsupport::onSmallDisk(PluginFolder, "1m", [&] {
        if (state == QLatin1String("unloadable")) {
            QFile file(QDir(PluginFolder).filePath(plugin));
            if (!file.open(QIODevice::WriteOnly) || file.write("not a plugin") != 12)
                return QJsonObject{{QStringLiteral("failed"), QStringLiteral("no file could be put in its place")}};
        }
        return body();
    });
}

} // namespace

class WorkbookPluginTest : public QObject {
    Q_OBJECT
private slots:
    void theExportSaysWhyAndWritesNothing_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("words");
        QTest::newRow("missing") << "missing"
                                 << "' が見つからないため、ワークブックを出力できません。";
        QTest::newRow("unloadable") << "unloadable"
                                    << "' を読み込めない（";
    }
    void theExportSaysWhyAndWritesNothing() {
        QFETCH(QString, state);
        QFETCH(QString, words);
        StoreFixture f;
        const QString out = f.folder.file(QStringLiteral("出力"));
        QVERIFY(QDir().mkpath(out));
        const QString old = out + QStringLiteral("/VovUdid.xls");
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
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
        QCOMPARE(outcome[QStringLiteral("notWritten")].toArray().size(), 5);
        const QStringList errors = outcome[QStringLiteral("errors")].toVariant().toStringList();
        QCOMPARE(errors.size(), 1);
        const QString& error = errors.first();
        QVERIFY2(error.startsWith(QStringLiteral("<48>ワークブックを書き出す部品 'libreravi_xlsxwriter.so")),
                 qPrintable(error));
        QVERIFY2(error.contains(words), qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral("プログラムを入れ直してください。")), qPrintable(error));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VovUdid.xls")});
        QCOMPARE(testsupport::readFile(old), QByteArray("old"));
    }
};

RERAVI_TEST_MAIN(WorkbookPluginTest)
#include "WorkbookPluginTest.moc"
