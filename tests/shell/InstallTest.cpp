// The desktop install. `cmake --install` into any prefix makes a program folder with a link to it on the path,
// a menu entry that starts the copy under that prefix, the icons and the AppStream metainfo; the install
// manifest lists every file and link, and the uninstall target removes exactly those. The Debian package holds
// the system-wide program, which keeps each user's files in $XDG_DATA_HOME/reravi, as does a program whose own
// folder it may not write into.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <unistd.h>

namespace {

const QString BuildFolder = QStringLiteral(RERAVI_BINARY_DIR);
const QString Manifest = BuildFolder + QStringLiteral("/install_manifest.txt");

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments, int timeout = 120000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("%1 did not finish").arg(program);
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QString text(const QString& path) {
    return QString::fromUtf8(testsupport::readFile(path));
}

// The install manifest of the build folder belongs to the user's own install (the uninstall target reads it):
// each test that installs puts back what was there.
class ManifestKeeper {
public:
    ManifestKeeper() : m_existed(QFile::exists(Manifest)), m_content(testsupport::readFile(Manifest)) {}
    ~ManifestKeeper() {
        QFile::remove(Manifest);
        if (m_existed) {
            QFile file(Manifest);
            if (file.open(QIODevice::WriteOnly))
                file.write(m_content);
        }
    }

private:
    bool m_existed;
    QByteArray m_content;
};

// What a link says, unresolved.
QString linkText(const QString& link) {
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(target, int(length)));
}

// Whether a path exists, as a file, a folder or a link (a dangling one too).
bool present(const QString& path) {
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Starts a program headless from an empty folder and waits for its database and settings to appear in
// folder; environment entries given replace the inherited ones (a null value removes one). Then ends it. The user, when
// given, is the one it runs as (a child process that gives up root).
bool startsAndKeepsItsFilesIn(const QString& program, const QString& folder,
                              const QList<std::pair<QString, QString>>& environment, uid_t user = 0) {
    QTemporaryDir elsewhere;
    QFile::setPermissions(elsewhere.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QProcess process;
    process.setWorkingDirectory(elsewhere.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A runtime folder of its own: the program is killed below, and the socket it listens on goes with the folder.
    QTemporaryDir runtime;
    if (user == 0)
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const auto& [name, value] : environment) {
        if (value.isNull())
            env.remove(name);
        else
            env.insert(name, value);
    }
    process.setProcessEnvironment(env);
    if (user != 0)
        process.setChildProcessModifier([user] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
                ::_exit(127);
        });
    process.start(program, {});
    if (!process.waitForStarted())
        return false;
    bool found = false;
    for (int waited = 0; waited < 30000 && process.state() == QProcess::Running; waited += 100) {
        if (QFile::exists(folder + QStringLiteral("/dar.udu")) &&
            QFile::exists(folder + QStringLiteral("/VovUdid.mdb"))) {
            found = true;
            break;
        }
        QTest::qWait(100);
    }
    if (!found)
        qWarning().noquote() << program << "wrote nothing into" << folder << "; it said:" << process.readAll();
    process.kill();
    process.waitForFinished();
    return found && QDir(elsewhere.path()).isEmpty();
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        for (const char* tool : {"cmake", "cpack", "dpkg-deb", "desktop-file-validate", "appstreamcli"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing (scripts/setup.sh installs it)").arg(tool)));
    }

    // Installed into any prefix, used, and uninstalled: the menu entry starts the copy under that prefix, the
    // manifest lists the link, and the uninstall removes what the manifest lists and leaves the records.
    void anInstallIntoAnyPrefixStartsFromItsMenuEntryAndUninstalls_data() {
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("plain prefix") << QStringLiteral("prefix") << false;
        QTest::newRow("prefix with a space") << QStringLiteral("my programs") << true;
    }
    void anInstallIntoAnyPrefixStartsFromItsMenuEntryAndUninstalls() {
        QFETCH(QString, subfolder);
        QFETCH(bool, quoted);
        ManifestKeeper keeper;
        QTemporaryDir root;
        const QString prefix = root.filePath(subfolder);
        const Run install = run(QStringLiteral("cmake"),
                                {QStringLiteral("--install"), BuildFolder, QStringLiteral("--prefix"), prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));

        const QString folder = prefix + QStringLiteral("/share/reravi");
        const QString link = prefix + QStringLiteral("/bin/reravi");
        const QString entry = prefix + QStringLiteral("/share/applications/reravi.desktop");
        QVERIFY(QFileInfo(folder + QStringLiteral("/reravi")).isExecutable());
        QVERIFY(QFileInfo(link).isSymLink());
        // The plugins loaded when first needed lie beside the program.
        for (const char* plugin :
             {"libreravi_fluidsynth.so", "libreravi_charts.so", "libreravi_xlsxwriter.so", "libreravi_print.so"})
            QVERIFY2(QFile::exists(folder + QStringLiteral("/") + QLatin1String(plugin)), plugin);
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(folder + QStringLiteral("/reravi")).absoluteFilePath());
        QCOMPARE(linkText(link), QStringLiteral("../share/reravi/reravi")); // so the prefix may move
        for (const char* file :
             {"share/icons/hicolor/256x256/apps/reravi.png", "share/icons/hicolor/64x64/apps/reravi.png",
              "share/metainfo/io.github.reravi.reravi.metainfo.xml"})
            QVERIFY2(QFile::exists(prefix + QLatin1Char('/') + QLatin1String(file)), file);

        // The menu entry starts the program under this prefix, not under the one the build was configured with.
        const QString desktop = text(entry);
        QVERIFY(desktop.contains(QStringLiteral("Name[ja]=reravi 奉仕の記録帳")));
        QVERIFY(desktop.contains(QStringLiteral("Icon=reravi")));
        const QString exec = quoted ? QStringLiteral("Exec=\"%1\"\n").arg(link) : QStringLiteral("Exec=%1\n").arg(link);
        QVERIFY2(desktop.contains(exec), qPrintable(desktop));
        const Run validate = run(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY2(validate.exitCode == 0 && validate.output.isEmpty(), qPrintable(validate.output));

        // The manifest lists every file installed, the link among them.
        const QStringList listed = text(Manifest).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(listed.contains(link), qPrintable(listed.join(QLatin1Char('\n'))));
        for (const QString& path : {folder + QStringLiteral("/reravi"), entry})
            QVERIFY2(listed.contains(path), qPrintable(path));
        for (const QString& path : listed)
            QVERIFY2(path.startsWith(prefix + QLatin1Char('/')) && present(path), qPrintable(path));

        // Started through the link from another folder, it keeps its records in the program folder.
        QVERIFY(startsAndKeepsItsFilesIn(link, folder, {}));
        QVERIFY(!QFile::exists(prefix + QStringLiteral("/bin/VovUdid.mdb")));

        // The uninstall removes exactly what the manifest lists: no link is left dangling, the records stay.
        const Run uninstall = run(QStringLiteral("cmake"), {QStringLiteral("--build"), BuildFolder,
                                                            QStringLiteral("--target"), QStringLiteral("uninstall")});
        QVERIFY2(uninstall.exitCode == 0, qPrintable(uninstall.output));
        for (const QString& path : listed)
            QVERIFY2(!present(path), qPrintable(path));
        QVERIFY(QFile::exists(folder + QStringLiteral("/VovUdid.mdb")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/dar.udu")));
    }

    // The program built for a system-wide install keeps its files in $XDG_DATA_HOME/reravi, or in
    // ~/.local/share/reravi when that is not set, and makes the folder on its first start.
    void theSystemWideProgramKeepsItsFilesInTheUserDataFolder_data() {
        QTest::addColumn<bool>("xdgDataHomeSet");
        QTest::newRow("XDG_DATA_HOME set") << true;
        QTest::newRow("XDG_DATA_HOME unset") << false;
    }
    void theSystemWideProgramKeepsItsFilesInTheUserDataFolder() {
        QFETCH(bool, xdgDataHomeSet);
        const QString program = QStringLiteral(RERAVI_SYSTEM_PROGRAM);
        QTemporaryDir home;
        const QString dataHome =
            xdgDataHomeSet ? home.filePath(QStringLiteral("data home")) : home.filePath(QStringLiteral(".local/share"));
        QVERIFY(startsAndKeepsItsFilesIn(program, dataHome + QStringLiteral("/reravi"),
                                         {{QStringLiteral("HOME"), home.path()},
                                          {QStringLiteral("XDG_DATA_HOME"), xdgDataHomeSet ? dataHome : QString()}}));
        QVERIFY(!QFile::exists(QFileInfo(program).absolutePath() + QStringLiteral("/VovUdid.mdb")));
        QVERIFY(!QFile::exists(QFileInfo(program).absolutePath() + QStringLiteral("/dar.udu")));
    }

    // A program installed for one user into a folder it may not write into (a shared install) keeps each
    // user's files in that user's data folder.
    void aProgramThatMayNotWriteBesideItselfKeepsItsFilesInTheUserDataFolder() {
        ManifestKeeper keeper;
        QTemporaryDir root;
        const QString prefix = root.filePath(QStringLiteral("shared"));
        const Run install = run(QStringLiteral("cmake"),
                                {QStringLiteral("--install"), BuildFolder, QStringLiteral("--prefix"), prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
        const QString folder = prefix + QStringLiteral("/share/reravi");
        const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                              QFile::ReadGroup | QFile::ExeGroup;
        const QStringList folders{root.path(), prefix, prefix + QStringLiteral("/bin"),
                                  prefix + QStringLiteral("/share"), folder};
        const auto writable = qScopeGuard([&] {
            for (const QString& path : folders)
                QFile::setPermissions(path, readable | QFile::WriteOwner);
        });
        for (const QString& path : folders)
            QVERIFY(QFile::setPermissions(path, readable));

        // Root may write anywhere: the program then runs as an ordinary user.
        const uid_t user = ::geteuid() == 0 ? 65534 : 0;
        QTemporaryDir home;
        QVERIFY(
            QFile::setPermissions(home.path(), readable | QFile::WriteOwner | QFile::WriteOther | QFile::WriteGroup));
        QVERIFY(startsAndKeepsItsFilesIn(prefix + QStringLiteral("/bin/reravi"),
                                         home.filePath(QStringLiteral("data/reravi")),
                                         {{QStringLiteral("HOME"), home.path()},
                                          {QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data"))}},
                                         user));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/VovUdid.mdb")));
    }

    // The Debian package made in the build folder: the system-wide program under /usr, its menu entry, icons
    // and AppStream metainfo, Depends from the libraries plus the SQLite driver, soundfont and fonts. Making
    // it leaves the user's install manifest alone.
    void theDebianPackageHoldsTheSystemWideProgram() {
        const QByteArray manifestBefore = testsupport::readFile(Manifest);
        const bool manifestExisted = QFile::exists(Manifest);
        QTemporaryDir output;
        const Run cpack = run(QStringLiteral("cpack"),
                              {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                               BuildFolder + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), output.path()},
                              300000);
        QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
        QCOMPARE(QFile::exists(Manifest), manifestExisted);
        QCOMPARE(testsupport::readFile(Manifest), manifestBefore);
        const QStringList packages = QDir(output.path()).entryList({QStringLiteral("reravi_*.deb")}, QDir::Files);
        QCOMPARE(packages.size(), 1);
        const QString package = output.filePath(packages.first());

        const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), package});
        QCOMPARE(contents.exitCode, 0);
        QStringList files;
        for (const QString& line : contents.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            files << line.section(QLatin1Char(' '), -1);
        for (const char* file :
             {"./usr/bin/reravi", "./usr/lib/reravi/libreravi_fluidsynth.so", "./usr/lib/reravi/libreravi_charts.so",
              "./usr/lib/reravi/libreravi_xlsxwriter.so", "./usr/lib/reravi/libreravi_print.so",
              "./usr/share/applications/reravi.desktop", "./usr/share/icons/hicolor/256x256/apps/reravi.png",
              "./usr/share/icons/hicolor/64x64/apps/reravi.png",
              "./usr/share/metainfo/io.github.reravi.reravi.metainfo.xml"})
            QVERIFY2(files.contains(QLatin1String(file)), qPrintable(contents.output));
        for (const QString& file : files)
            QVERIFY2(file.startsWith(QStringLiteral("./usr/")) &&
                         !file.startsWith(QStringLiteral("./usr/share/reravi")),
                     qPrintable(file));

        const Run depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, QStringLiteral("Depends")});
        QCOMPARE(depends.exitCode, 0);
        for (const char* needed :
             {"libqt6widgets6", "libqt6sql6 ", "libqt6sql6-sqlite", "libqt6printsupport6", "libfluidsynth3",
              "libxlsxwriter", "libsqlite3-0", "timgm6mb-soundfont | fluid-soundfont-gm", "fonts-noto-cjk"})
            QVERIFY2(depends.output.contains(QLatin1String(needed)),
                     qPrintable(needed + (QStringLiteral(": ") + depends.output)));

        // What is inside: a menu entry for /usr/bin/reravi and metainfo that pass their validators, and the
        // program that keeps its files in the user's data folder.
        QTemporaryDir unpacked;
        const Run extract = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, unpacked.path()});
        QVERIFY2(extract.exitCode == 0, qPrintable(extract.output));
        const QString entry = unpacked.filePath(QStringLiteral("usr/share/applications/reravi.desktop"));
        QVERIFY(text(entry).contains(QStringLiteral("\nExec=/usr/bin/reravi\n")));
        const Run desktopValid = run(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY2(desktopValid.exitCode == 0 && desktopValid.output.isEmpty(), qPrintable(desktopValid.output));
        const QString metainfo =
            unpacked.filePath(QStringLiteral("usr/share/metainfo/io.github.reravi.reravi.metainfo.xml"));
        const QString info = text(metainfo);
        QVERIFY(info.contains(QStringLiteral("<name xml:lang=\"ja\">reravi 奉仕の記録帳</name>")));
        QVERIFY(info.contains(QStringLiteral("<summary xml:lang=\"ja\">")));
        const Run infoValid =
            run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        QVERIFY2(infoValid.exitCode == 0, qPrintable(infoValid.output));

        QTemporaryDir home;
        QVERIFY(startsAndKeepsItsFilesIn(unpacked.filePath(QStringLiteral("usr/bin/reravi")),
                                         home.filePath(QStringLiteral("data/reravi")),
                                         {{QStringLiteral("HOME"), home.path()},
                                          {QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data"))}}));
    }
};

RERAVI_TEST_MAIN(InstallTest)
#include "InstallTest.moc"
