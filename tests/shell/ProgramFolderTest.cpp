// The folder a started program keeps its files in: beside the executable when it may write there, the
// user's data folder ($XDG_DATA_HOME/reravi) for a system-wide build, made on first start.
#include "TestSupport.h"

#include "platform/Application.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets an environment variable for one test and puts the old value back after it.
class EnvironmentVariable {
public:
    // m_had is kept apart from m_old because qgetenv gives an empty array both for an unset
    // variable and for an empty one; the destructor uses it to choose between restoring and
    // unsetting.
    EnvironmentVariable(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvironmentVariable() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept as passed; every caller here passes a string literal, which outlives the
    // object.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class ProgramFolderTest : public QObject {
    Q_OBJECT
private slots:
    void theUserDataFolderFollowsXdgDataHome_data() {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected"); // relative to the temporary home
        // "<home>" is replaced with the temporary home in the test; the "empty" and relative rows
        // expect the fallback under HOME, .local/share/reravi.
        QTest::newRow("set") << QStringLiteral("<home>/data") << QStringLiteral("data/reravi");
        QTest::newRow("ends in a separator") << QStringLiteral("<home>/data/") << QStringLiteral("data/reravi");
        QTest::newRow("empty") << QString() << QStringLiteral(".local/share/reravi");
        QTest::newRow("relative, which is ignored") << QStringLiteral("data") << QStringLiteral(".local/share/reravi");
    }
    void theUserDataFolderFollowsXdgDataHome() {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        QTemporaryDir home;
        // HOME is moved to the temporary folder as well, so the fallback rows resolve under it and
        // not under the real home.
        EnvironmentVariable homeVariable("HOME", QFile::encodeName(home.path()));
        EnvironmentVariable dataHome("XDG_DATA_HOME",
                                     QFile::encodeName(xdgDataHome.replace(QStringLiteral("<home>"), home.path())));
        QCOMPARE(platform::userDataFolder(), home.filePath(expected));
    }

    void aSystemWideBuildMakesTheUserDataFolderOnFirstStart() {
        QTemporaryDir home;
        // Neither "not" nor "yet" exists yet, so a first start must make every level down to
        // reravi.
        EnvironmentVariable dataHome("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("not/yet"))));
        const QString folder = home.filePath(QStringLiteral("not/yet/reravi"));
        QCOMPARE(platform::startingFolder(true), folder);
        QVERIFY(QFileInfo(folder).isDir());
        // A second start finds it.
        QCOMPARE(platform::startingFolder(true), folder);
    }

    void aBuildThatMayWriteBesideItselfKeepsItsFilesThere() {
        QTemporaryDir home;
        EnvironmentVariable dataHome("XDG_DATA_HOME", QFile::encodeName(home.path()));
        // With false, the executable's folder is returned and nothing is made under XDG_DATA_HOME,
        // which the empty home shows.
        QCOMPARE(platform::startingFolder(false), QCoreApplication::applicationDirPath());
        QVERIFY(QDir(home.path()).isEmpty());
    }

    void aDataFolderThatCannotBeMadeIsNamedAndNothingStarts() {
        testsupport::ProgramFolder before;
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("a file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        EnvironmentVariable dataHome("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));

        QVERIFY(!platform::settleProgramFolder(true));
        QCOMPARE(before.messages.size(), 1);
        QVERIFY2(before.messages[0].text.contains(blocker.fileName() + QStringLiteral("/reravi")),
                 qPrintable(before.messages[0].text));
        // The failed start leaves programFolder where it was before the call.
        QCOMPARE(platform::programFolder(), before.path());
    }
};

RERAVI_TEST_MAIN(ProgramFolderTest)
#include "ProgramFolderTest.moc"
