// The desktop install: `cmake --install` makes a program folder with a link to it on the path, a menu entry
// and an icon; started through the link, the program keeps its records in the real program folder.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class InstallTest : public QObject {
    Q_OBJECT
private slots:
    void theInstalledProgramKeepsItsRecordsBesideItself() {
        QTemporaryDir prefix;
        QProcess install;
        install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(RERAVI_BINARY_DIR),
                                                QStringLiteral("--prefix"), prefix.path()});
        QVERIFY(install.waitForFinished(60000));
        QCOMPARE(install.exitCode(), 0);

        const QString folder = prefix.filePath(QStringLiteral("share/reravi"));
        const QString link = prefix.filePath(QStringLiteral("bin/reravi"));
        QVERIFY(QFileInfo(folder + QStringLiteral("/reravi")).isExecutable());
        QVERIFY(QFileInfo(link).isSymLink());
        // The plugins loaded when first needed lie beside the program.
        for (const char* plugin : {"libreravi_fluidsynth.so", "libreravi_charts.so"})
            QVERIFY2(QFile::exists(folder + QStringLiteral("/") + QLatin1String(plugin)), plugin);
        QCOMPARE(QFileInfo(link).canonicalFilePath(),
                 QFileInfo(folder + QStringLiteral("/reravi")).canonicalFilePath());
        QVERIFY(QFile::exists(prefix.filePath(QStringLiteral("share/icons/hicolor/256x256/apps/reravi.png"))));
        QFile entry(prefix.filePath(QStringLiteral("share/applications/reravi.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString desktop = QString::fromUtf8(entry.readAll());
        QVERIFY(desktop.contains(QStringLiteral("Name[ja]=reravi 奉仕の記録帳")));
        QVERIFY(desktop.contains(QStringLiteral("Icon=reravi")));

        // Started through the link from another folder, it makes its database in the program folder.
        QTemporaryDir elsewhere;
        QProcess program;
        program.setWorkingDirectory(elsewhere.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(link, {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/dar.udu")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/VovUdid.mdb")), 20000);
        program.kill();
        program.waitForFinished();
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        QVERIFY(!QFile::exists(prefix.filePath(QStringLiteral("bin/VovUdid.mdb"))));
    }
};

RERAVI_TEST_MAIN(InstallTest)
#include "InstallTest.moc"
