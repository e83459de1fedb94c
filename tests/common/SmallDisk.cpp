/*
 * Runs a test body in a forked child that has its own mount namespace, with a size-limited tmpfs
 * mounted over a folder, so a full or read-only disk can be made without touching the machine's
 * mounts. The child sends the body's QJsonObject back through a pipe as compact JSON and exits.
 * The parent reads to end of file, reaps the child and returns that object, or else a "skip" or
 * "failed" object. fillDisk and makeDiskReadOnly act on the mounted folder from inside the body.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// True only when the file opens and the whole text goes out in one write.
bool writeProcFile(const char* file, const QByteArray& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// This process in a mount namespace of its own, whose mounts nobody else sees: as root directly, otherwise
// inside a user namespace where it is root. False when the machine allows neither.
bool ownMountNamespace() {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        // An unprivileged process must write deny to setgroups before gid_map; it then maps its
        // own uid and gid to root inside the new namespace.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return false;
    }
    // Making every mount private keeps the tmpfs mounted below from propagating back to the
    // parent's namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

QJsonObject onSmallDisk(const QString& folder, const char* size, const std::function<QJsonObject()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {{QStringLiteral("skip"), QStringLiteral("no pipe")}};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(fds[0]);
        QJsonObject outcome;
        QDir().mkpath(folder);
        const QByteArray options = QByteArray("mode=0777,size=") + size;
        if (!ownMountNamespace() ||
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
            outcome = {{QStringLiteral("skip"), QStringLiteral("this machine mounts no tmpfs for a test")}};
        else
            outcome = body();
        // The answer is written once, and the child then leaves with _exit, which skips the exit
        // handlers and destructors it inherited from the parent.
        const QByteArray json = QJsonDocument(outcome).toJson(QJsonDocument::Compact);
        [[maybe_unused]] const auto written = ::write(fds[1], json.constData(), size_t(json.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray json;
    char buffer[4096];
    // Reads until read returns 0, which happens once the child's write end closes at exit.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        json.append(buffer, qsizetype(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    const QJsonObject outcome = QJsonDocument::fromJson(json).object();
    // An empty object means the child wrote nothing parsable, for example because it died inside
    // body.
    if (outcome.isEmpty())
        return {{QStringLiteral("failed"), QStringLiteral("the child process ended without an answer")}};
    return outcome;
}

void fillDisk(const QString& folder) {
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    // Writes 4096-byte blocks unbuffered until one comes up short, which happens once the tmpfs is
    // full.
    while (filler.write(block) == block.size()) {
    }
}

bool makeDiskReadOnly(const QString& folder) {
    // Remounts the already mounted folder read-only in place.
    return ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace testsupport
