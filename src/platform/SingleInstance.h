#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

// Keeps a second copy of the program from running on the same program folder. The first copy listens on a
// local socket that only the current user may reach; a later copy finds it, asks it to come to the front and
// learns that it must end.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy (it now answers later copies); false when another copy runs, which
    // has then been asked to come to the front.
    bool acquire();

    static QString serverNameFor(const QString& folder);

signals:
    void activationRequested();

private:
    bool askRunningCopy();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace platform
