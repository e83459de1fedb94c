/*
 * Supplies the steps for replacing a file whole: a random hidden name beside the target, a pattern
 * that matches leftovers, an fsync of a path, and a rename followed by a sync of the folder. The
 * caller writes under the temporary name, syncs it, then calls renameOver.
 */
#include "store/FilePlacing.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace store {

QString temporaryBeside(const QString& path) {
    const QFileInfo target(path);
    return target.absolutePath() +
           QStringLiteral("/.%1.%2.new").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128));
}

QString temporaryPattern(const QString& path) {
    // The trailing "*" also matches names that continue past ".new".
    return QStringLiteral(".%1.*.new*").arg(QFileInfo(path).fileName());
}

void syncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    // A path that cannot be opened is skipped without an error.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool renameOver(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // Syncing the folder makes the rename itself durable; its result does not change the return
    // value.
    syncToDisk(QFileInfo(to).absolutePath());
    return true;
}

} // namespace store
