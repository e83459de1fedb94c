#include "platform/SingleInstance.h"

#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// The longest a later copy waits for the running one to take its call.
constexpr int AnswerWaitMs = 500;

// The user's own runtime folder (only the user may enter it); without one, a folder of the user's own in the
// temporary folder, made when missing. Empty when there is no folder only this user may enter: one somebody
// else made under that name is not used.
QString runtimeFolder() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); // checked by Qt the same way
    const QString folder = QDir::tempPath() + QStringLiteral("/reravi-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return folder;
}

// The address of the socket at path; false when the path is too long for one.
bool socketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray native = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

// Connects fd to address within the deadline. A copy whose queue of callers is full is tried again until then;
// a socket nobody listens on fails at once.
bool connectWithin(int fd, const sockaddr_un& address, const QDeadlineTimer& deadline) {
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return true;
        if (errno == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            return ::poll(&wait, 1, int(deadline.remainingTime())) == 1 &&
                   ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        if ((errno != EAGAIN && errno != EINTR) || deadline.hasExpired())
            return false;
        ::poll(nullptr, 0, 10);
    }
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder), m_name(serverNameFor(folder)) {}

SingleInstance::~SingleInstance() {
    if (m_listener >= 0) {
        delete m_notifier;
        ::unlink(QFile::encodeName(m_name).constData()); // while the lock is still held
        ::close(m_listener);
    }
}

QString SingleInstance::lockFileFor(const QString& folder) {
    return joinPath(folder, QStringLiteral(".reravi.lock"));
}

QString SingleInstance::serverNameFor(const QString& folder) {
    const QString runtime = runtimeFolder();
    if (runtime.isEmpty())
        return {};
    const QByteArray key = QDir(folder).absolutePath().toUtf8();
    return runtime +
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
    // Without a socket a later copy still stops at the lock; it just cannot bring this one to the front.
    sockaddr_un address;
    if (!socketAddress(m_name, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // Holding the lock, anything under our name is what a crashed copy left behind.
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    m_listener = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::answerCopies);
}

void SingleInstance::answerCopies() {
    for (int fd; (fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        // Only a copy run by this same user may bring the window to the front.
        ucred peer{};
        socklen_t length = sizeof peer;
        const bool ours = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
        ::close(fd);
        if (ours)
            emit activationRequested();
    }
}

bool SingleInstance::askRunningCopy() {
    sockaddr_un address;
    if (!socketAddress(m_name, address))
        return false;
    // Only a socket of this user's own is trusted: not a link, not a socket somebody else made.
    struct stat info {};
    if (::lstat(address.sun_path, &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The call itself is the request: the running copy comes to the front when it takes it.
    const bool asked = connectWithin(fd, address, QDeadlineTimer(AnswerWaitMs));
    ::close(fd);
    return asked;
}

} // namespace platform
