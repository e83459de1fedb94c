// Our stand-ins for the desktop platform: paths, the single-instance guard, the drawing surface.
#include "TestSupport.h"
#include "platform/MessageBox.h"
#include "platform/MultiLineText.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The address of a Unix socket at path.
sockaddr_un addressOf(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), std::min(size_t(native.size()), sizeof address.sun_path - 1));
    return address;
}

// A Unix socket bound at path, listening with a queue of queue calls unless queue is negative; -1 when it
// cannot be made.
int socketAt(const QString& path, int queue) {
    const sockaddr_un address = addressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (queue >= 0 && ::listen(fd, queue) != 0)) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Whether a call waits on a listening socket.
bool callWaiting(int fd) {
    pollfd pending{fd, POLLIN, 0};
    return ::poll(&pending, 1, 0) == 1;
}

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void pathsUseOneSeparator_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("a folder") << "/home/a/reravi" << "/home/a/reravi/VovUdid.mdb";
        QTest::newRow("a folder given with its separator") << "/home/a/reravi/" << "/home/a/reravi/VovUdid.mdb";
        QTest::newRow("the root") << "/" << "/VovUdid.mdb";
    }
    // clang-format on
    void pathsUseOneSeparator() {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(platform::joinPath(folder, QStringLiteral("VovUdid.mdb")), path);
    }

    void onlyOneCopyRunsPerFolder() {
        QTemporaryDir folder, other;
        platform::SingleInstance first(folder.path());
        QVERIFY(first.acquire());
        QSignalSpy asked(&first, &platform::SingleInstance::activationRequested);
        platform::SingleInstance second(folder.path());
        QVERIFY(!second.acquire());
        QTRY_COMPARE(asked.size(), 1);
        platform::SingleInstance elsewhere(other.path());
        QVERIFY(elsewhere.acquire());
    }

    // Two copies started at the same instant: exactly one runs, every time.
    void twoCopiesStartedTogetherNeverBothRun() {
        QTemporaryDir folder;
        for (int round = 0; round < 20; ++round) {
            int results[2];
            int release[2];
            QCOMPARE(::pipe(results), 0);
            QCOMPARE(::pipe(release), 0);
            pid_t children[2];
            for (pid_t& child : children) {
                child = ::fork();
                QVERIFY(child >= 0);
                if (child == 0) {
                    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                    {
                        platform::SingleInstance guard(folder.path());
                        const char ran = guard.acquire() ? 1 : 0;
                        [[maybe_unused]] const auto written = ::write(results[1], &ran, 1);
                        char go = 0;
                        [[maybe_unused]] const auto read = ::read(release[0], &go, 1); // hold on until both answered
                    } // the copy that ran removes its socket, as a copy closing does
                    ::_exit(0);
                }
            }
            int running = 0;
            for (int i = 0; i < 2; ++i) {
                char ran = 0;
                QCOMPARE(::read(results[0], &ran, 1), ssize_t(1));
                running += ran;
            }
            const char go[2] = {1, 1};
            QCOMPARE(::write(release[1], go, 2), ssize_t(2));
            for (pid_t child : children)
                ::waitpid(child, nullptr, 0);
            for (int fd : {results[0], results[1], release[0], release[1]})
                ::close(fd);
            QCOMPARE(running, 1);
        }
    }

    // Even when the running copy's socket is gone, its lock keeps a second copy out.
    void theLockNotTheSocketDecides() {
        QTemporaryDir folder;
        platform::SingleInstance first(folder.path());
        QVERIFY(first.acquire());
        QFile::remove(platform::SingleInstance::serverNameFor(folder.path()));
        platform::SingleInstance second(folder.path());
        QVERIFY(!second.acquire());
    }

    // What lies under the running copy's socket name may not be the running copy: a socket left by a copy that
    // crashed, one whose copy hangs with its queue of calls full, a plain file, another user's socket. A second
    // copy still stops at the lock, waits half a second at most, and calls no socket another user made.
    void aSecondCopyIsNotHeldUpOrMisledAtTheSocket_data() {
        QTest::addColumn<QString>("found");
        QTest::newRow("nobody listening") << "nobody listening";
        QTest::newRow("a copy that never answers") << "never answers";
        QTest::newRow("a plain file") << "plain file";
        QTest::newRow("another user's socket") << "another user's";
    }
    void aSecondCopyIsNotHeldUpOrMisledAtTheSocket() {
        QFETCH(QString, found);
        QTemporaryDir folder;
        platform::SingleInstance first(folder.path());
        QVERIFY(first.acquire());
        const QString name = platform::SingleInstance::serverNameFor(folder.path());
        QVERIFY(QFile::remove(name));
        int fd = -1, caller = -1;
        if (found == QLatin1String("nobody listening")) {
            fd = socketAt(name, -1);
        } else if (found == QLatin1String("never answers")) {
            // A queue of none is full with one call waiting.
            fd = socketAt(name, 0);
            caller = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            const sockaddr_un address = addressOf(name);
            QCOMPARE(::connect(caller, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        } else if (found == QLatin1String("plain file")) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            if (::geteuid() != 0)
                QSKIP("only root can give a socket to another user");
            fd = socketAt(name, 8);
            QVERIFY(fd >= 0);
            QCOMPARE(::lchown(QFile::encodeName(name).constData(), 65534, 65534), 0);
        }
        QVERIFY(found == QLatin1String("plain file") || fd >= 0);
        QSignalSpy asked(&first, &platform::SingleInstance::activationRequested);
        platform::SingleInstance second(folder.path());
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!second.acquire());
        QVERIFY2(waited.elapsed() < 1500, qPrintable(QString::number(waited.elapsed())));
        if (found == QLatin1String("another user's"))
            QVERIFY(!callWaiting(fd));
        QTest::qWait(50);
        QCOMPARE(asked.size(), 0);
        for (int open : {fd, caller})
            if (open >= 0)
                ::close(open);
    }

    // A copy that crashed left its lock and its socket behind: the next copy takes both over and answers the
    // copies after it.
    void aSocketLeftByACrashedCopyIsReplaced() {
        QTemporaryDir folder;
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            platform::SingleInstance crashed(folder.path());
            ::_exit(crashed.acquire() ? 0 : 1); // no destructor: the lock file and the socket stay
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QString name = platform::SingleInstance::serverNameFor(folder.path());
        QVERIFY(QFile::exists(name));

        platform::SingleInstance next(folder.path());
        QVERIFY(next.acquire());
        QSignalSpy asked(&next, &platform::SingleInstance::activationRequested);
        platform::SingleInstance later(folder.path());
        QVERIFY(!later.acquire());
        QTRY_COMPARE(asked.size(), 1);
    }

    void aGuardLeftByACrashedCopyIsTakenOver() {
        QTemporaryDir folder;
        {
            platform::SingleInstance crashed(folder.path());
            QVERIFY(crashed.acquire());
        } // gone without a chance to answer anybody
        platform::SingleInstance next(folder.path());
        QVERIFY(next.acquire());
    }

    void drawingStaysUntilCleared() {
        platform::PictureBox box;
        box.resize(100, 60);
        box.setBackColor(Qt::white);
        box.Cls();
        box.setForeColor(Qt::red);
        box.Print(150, 150, QStringLiteral("日月"));
        auto redPixels = [&] {
            int n = 0;
            const QImage& c = box.canvas();
            for (int y = 0; y < c.height(); ++y)
                for (int x = 0; x < c.width(); ++x)
                    n += QColor(c.pixel(x, y)).red() > 200 && QColor(c.pixel(x, y)).green() < 100;
            return n;
        };
        QVERIFY(redPixels() > 10);
        box.resize(120, 80); // growing keeps the drawing
        QVERIFY(redPixels() > 10);
        box.Cls();
        QCOMPARE(redPixels(), 0);
        QVERIFY(box.TextWidth(QStringLiteral("222")) > box.TextWidth(QStringLiteral("1")));
    }

    void notXorLinesDrawnTwiceLeaveNothing() {
        platform::PictureBox box;
        box.resize(50, 50);
        box.setBackColor(QColor(10, 200, 30));
        box.Cls();
        const QImage before = box.canvas();
        box.setNotXor(true);
        box.Box(150, 150, 600, 600);
        QVERIFY(box.canvas() != before);
        box.Box(150, 150, 600, 600);
        QCOMPARE(box.canvas(), before);
    }

    void aLoadedPictureSizesTheBox() {
        QTemporaryDir dir;
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = dir.filePath(QStringLiteral("0.jpg"));
        QVERIFY(picture.save(path, "JPEG"));
        platform::PictureBox box;
        QVERIFY(box.LoadPicture(path));
        QCOMPARE(box.size(), QSize(64, 48));
        QVERIFY(!box.LoadPicture(dir.filePath(QStringLiteral("missing.jpg"))));
    }

    void reportTextKeepsItsLineBreaks() {
        platform::MultiLineText text;
        const QString report = QStringLiteral("　　　 2004年 9月の集計\r\n\r\n　　　書籍          3\r\n\r\n");
        text.setText(report);
        QCOMPARE(text.text(), report);
        QVERIFY(!text.toPlainText().contains(QLatin1Char('\r')));
    }

    // Enter answers a question's default button: No where Yes would give something up.
    void enterAnswersTheDefaultButton_data() {
        QTest::addColumn<platform::MsgButtons>("buttons");
        QTest::addColumn<platform::MsgAnswer>("answer");
        // clang-format off
        QTest::newRow("yes or no")      << platform::MsgButtons::YesNo          << platform::MsgAnswer::Yes;
        QTest::newRow("no by default")  << platform::MsgButtons::YesNoDefaultNo << platform::MsgAnswer::No;
        // clang-format on
    }
    void enterAnswersTheDefaultButton() {
        QFETCH(platform::MsgButtons, buttons);
        QFETCH(platform::MsgAnswer, answer);
        platform::setMsgResponder({});
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(platform::MsgBox(QStringLiteral("終了しますか・・・"), buttons, platform::MsgIcon::Question), answer);
    }
};

RERAVI_TEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
