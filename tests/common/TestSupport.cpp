/*
 * Installs and clears the process-wide platform state a test depends on, and gives helpers that
 * act as a user would. ProgramFolder points the program folder, "today" and the message responder
 * at one test's temporary folder; its destructor resets all three, so each test starts clean.
 * typeOver edits a line, combo or multi-line box through selection and insertion, and
 * asOrdinaryUser, when running as root, runs a check in a forked child that has dropped root.
 */
#include "TestSupport.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

int runTest(QObject& test, int argc, char** argv) {
    platform::setUpApplication();
    return QTest::qExec(&test, argc, argv);
}

ProgramFolder::ProgramFolder(const QDate& today) {
    platform::setProgramFolder(m_dir.path());
    platform::setToday(today);
    // Each box is recorded first; the front queued answer wins, and with none left a Yes/No box
    // gets Yes and any other gets Ok.
    platform::setMsgResponder([this](const platform::MsgRequest& request) {
        messages << request;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return request.buttons == platform::MsgButtons::YesNo || request.buttons == platform::MsgButtons::YesNoDefaultNo
                   ? platform::MsgAnswer::Yes
                   : platform::MsgAnswer::Ok;
    });
}

ProgramFolder::~ProgramFolder() {
    platform::setMsgResponder({});
    platform::setToday(std::nullopt);
    platform::setProgramFolder(QString());
}

QString ProgramFolder::file(const QString& name) const {
    return platform::joinPath(m_dir.path(), name);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void typeOver(QWidget* box, const QString& text) {
    QLineEdit* line = qobject_cast<QLineEdit*>(box);
    if (auto* combo = qobject_cast<QComboBox*>(box))
        line = combo->lineEdit();
    if (line) {
        line->selectAll();
        if (text.isEmpty())
            line->del();
        else
            line->insert(text);
        return;
    }
    auto* edit = qobject_cast<QPlainTextEdit*>(box);
    if (!edit)
        edit = box->findChild<QPlainTextEdit*>();
    // On failure QVERIFY2 returns from this function, so nothing further is typed.
    QVERIFY2(edit, "typeOver: not a text box");
    edit->selectAll();
    if (text.isEmpty())
        edit->textCursor().removeSelectedText();
    else
        edit->insertPlainText(text);
}

int asOrdinaryUser(const std::function<int()>& check) {
    if (::geteuid() != 0)
        return check();
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        int result = -1;
        // The group is dropped before the user, since after setuid the child could no longer
        // change it; if either fails the result stays -1.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0)
            result = check();
        [[maybe_unused]] const auto written = ::write(fds[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(fds[1]);
    int result = -1;
    // A short read, as when the child died before writing, counts as -1.
    if (::read(fds[0], &result, sizeof result) != sizeof result)
        result = -1;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return result;
}

} // namespace testsupport
