#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace platform {

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_name(serverNameFor(folder)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString& folder) {
    const QByteArray key = QDir(folder).absolutePath().toUtf8();
    const QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
    return QStringLiteral("reravi-%1-%2")
        .arg(user, QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16)));
}

bool SingleInstance::askRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::acquire() {
    if (m_server)
        return true;
    if (askRunningCopy())
        return false;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        // A socket left behind by a copy that crashed: nobody answered on it, so take it over.
        QLocalServer::removeServer(m_name);
        if (!server->listen(m_name)) {
            delete server;
            return true; // the guard is unavailable; running is better than refusing to start
        }
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            emit activationRequested();
        }
    });
    m_server = server;
    return true;
}

} // namespace platform
