/*
 * Works out where the program keeps its files. A folder set once through setProgramFolder wins
 * over the executable's own folder, and names are joined onto either with a single slash.
 * startingFolder picks the folder a started program should set there, falling back to a per-user
 * data folder that it makes when missing.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
// A function-local static, so the override exists before its first use whatever order statics are
// initialised in.
QString& overriddenFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString programFolder() {
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) {
    overriddenFolder() = folder;
}

// Examples: ("/", "a") gives "/a", ("/opt/x", "a") gives "/opt/x/a", and an empty folder gives "a"
// alone.
QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString programFile(const QString& name) {
    return joinPath(programFolder(), name);
}

QString userDataFolder() {
    // A relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules say.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = joinPath(QDir::homePath(), QStringLiteral(".local/share"));
    // cleanPath drops doubled or trailing separators and "." parts from the joined path.
    return QDir::cleanPath(joinPath(base, QStringLiteral("reravi")));
}

QString startingFolder(bool systemWide) {
    const QString beside = QCoreApplication::applicationDirPath();
    if (!systemWide && QFileInfo(beside).isWritable())
        return beside;
    const QString folder = userDataFolder();
    // The isDir check also refuses a path that exists but is a file.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return QString();
    return folder;
}

} // namespace platform
