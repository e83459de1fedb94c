#include "platform/Plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace platform {

QObject* loadPlugin(const QString& name) {
    static QHash<QString, QObject*> loaded;
    if (const auto it = loaded.constFind(name); it != loaded.constEnd())
        return it.value();
    const QString file = QStringLiteral("lib%1.so").arg(name);
    // Beside the executable (the program folder, built or installed), or in lib/reravi beside the bin folder
    // of a system-wide install; the test and benchmark programs of a build find them in the build's own folder.
    const QString programs = QCoreApplication::applicationDirPath();
    QStringList folders{programs, QDir(programs).filePath(QStringLiteral("../lib/reravi"))};
#ifdef RERAVI_PLUGIN_DIR
    folders << QStringLiteral(RERAVI_PLUGIN_DIR);
#endif
    QObject* root = nullptr;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        if ((root = loader.instance()))
            break;
    }
    loaded.insert(name, root);
    return root;
}

} // namespace platform
