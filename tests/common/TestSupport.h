#pragma once

#include "platform/MessageBox.h"

#include <QApplication>
#include <QDate>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <functional>

namespace testsupport {

// Every test class is an executable of its own: this is its main().
int runTest(QObject& test, int argc, char** argv);

#define RERAVI_TEST_MAIN(Class)                                                                                        \
    int main(int argc, char** argv) {                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        Class test;                                                                                                    \
        return ::testsupport::runTest(test, argc, argv);                                                               \
    }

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

// The user selects everything in a box and types text over it (an empty text deletes it): a one-line box, a
// combo box's edit line, a multi-line box or a widget wrapping one. Unlike setting the text, this is an edit.
void typeOver(QWidget* box, const QString& text);

// Runs check as a user that file permissions apply to: as root (where they do not), in a child process that
// has given up root; otherwise right here. Returns what check returned (-1 when the child could not say).
int asOrdinaryUser(const std::function<int()>& check);

} // namespace testsupport
