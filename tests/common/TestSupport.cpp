#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <vector>

namespace testsupport {

namespace {
std::vector<std::pair<const char*, std::function<QObject*()>>>& registry() {
    static std::vector<std::pair<const char*, std::function<QObject*()>>> tests;
    return tests;
}
} // namespace

void registerTest(const char* name, std::function<QObject*()> factory) {
    registry().emplace_back(name, std::move(factory));
}

ProgramFolder::ProgramFolder(const QDate& today) {
    platform::setProgramFolder(m_dir.path());
    platform::setToday(today);
    platform::setMsgResponder([this](const platform::MsgRequest& request) {
        messages << request;
        if (!answers.isEmpty())
            return answers.takeFirst();
        return request.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::Ok;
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

// Runs every registered test class; the exit code counts the failed classes.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    for (auto& [name, factory] : testsupport::registry()) {
        QObject* test = factory();
        if (QTest::qExec(test, argc, argv) != 0)
            ++failed;
        delete test;
    }
    return failed;
}
