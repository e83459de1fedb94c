#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QSocketNotifier;

namespace platform {

// Keeps a second copy of the program from running on the same program folder. The guard is a lock file held
// in the folder (the kernel lets go of it when a copy ends, also by a crash), so two copies started at the
// same instant, or by two users of one folder, cannot both pass. A Unix socket, named after the user's id in
// the user's private runtime folder, serves only to bring the running copy to the front: a later copy calls it,
// and the running copy takes the call as the request.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy (it holds the lock from now on and answers later copies); false when
    // another copy holds it, which has then been asked to come to the front. A folder where no lock can be
    // made (read-only) does not stop the program: the database checks tell the user what is wrong.
    bool acquire();

    // The lock file in a folder, and the socket a copy running on that folder listens on (empty when the user
    // has no private folder to keep it in).
    static QString lockFileFor(const QString& folder);
    static QString serverNameFor(const QString& folder);

signals:
    void activationRequested();

private:
    void listen();
    void answerCopies();
    bool askRunningCopy();

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
