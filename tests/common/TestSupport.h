#pragma once

#include "platform/MessageBox.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <functional>

namespace testsupport {

// Test classes register themselves; the folder's one executable runs them all.
void registerTest(const char* name, std::function<QObject*()> factory);

#define RERAVI_TEST(Class)                                                                                             \
    static const bool Class##_registered = (::testsupport::registerTest(#Class, [] { return new Class; }), true);

// A fresh, empty program folder for one test, with its own "today" and a message responder that records
// every box and answers with the queued answers (OK or Yes when none is queued).
class ProgramFolder {
public:
    explicit ProgramFolder(const QDate& today = QDate(2004, 9, 15));
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;
    QString databasePath() const { return file(QStringLiteral("VovUdid.mdb")); }

    QList<platform::MsgRequest> messages;
    QList<platform::MsgAnswer> answers;

private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString& path);

} // namespace testsupport
