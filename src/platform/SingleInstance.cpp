#include "platform/SingleInstance.h"

#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace platform {

namespace {

// The user's own runtime folder (only the user may enter it); without one, a folder of the user's own in
// the temporary folder, made when missing.
QString runtimeFolder() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = QDir::tempPath() + QStringLiteral("/reravi-%1").arg(::getuid());
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder), m_name(serverNameFor(folder)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFileFor(const QString& folder) {
    return joinPath(folder, QStringLiteral(".reravi.lock"));
}

QString SingleInstance::serverNameFor(const QString& folder) {
    const QByteArray key = QDir(folder).absolutePath().toUtf8();
    return runtimeFolder() +
           QStringLiteral("/reravi-%1-%2")
               .arg(::getuid())
               .arg(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16)));
}

bool SingleInstance::acquire() {
    if (m_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(lockFileFor(m_folder));
    lock->setStaleLockTime(0); // held for as long as the copy runs, however long that is
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            return true; // no lock can be made here; running is better than refusing to start
        askRunningCopy();
        return false;
    }
    m_lock = std::move(lock);
    listen();
    return true;
}

void SingleInstance::listen() {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket under our name is one a crashed copy left behind.
    QLocalServer::removeServer(m_name);
    if (!server->listen(m_name)) {
        delete server;
        return; // a later copy still stops at the lock; it just cannot bring this one to the front
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            emit activationRequested();
        }
    });
    m_server = server;
}

bool SingleInstance::askRunningCopy() {
    // Only a socket of this user's own is trusted.
    const QFileInfo socketFile(m_name);
    if (!socketFile.exists() || socketFile.ownerId() != ::getuid())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

} // namespace platform
