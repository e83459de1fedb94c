#include "TestSupport.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QTest>

namespace testsupport {

int runTest(QObject& test, int argc, char** argv) {
    platform::setUpApplication();
    return QTest::qExec(&test, argc, argv);
}

ProgramFolder::ProgramFolder(const QDate& today) {
    platform::setProgramFolder(m_dir.path());
    platform::setToday(today);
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
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testsupport
