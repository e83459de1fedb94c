#include "platform/Plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace platform {

namespace {

// A plugin's root object, or why there is none.
struct Loaded {
    QObject* root = nullptr;
    QString trouble;
};

Loaded load(const QString& name) {
    const QString file = QStringLiteral("lib%1.so").arg(name);
    // Beside the executable (the program folder, built or installed), or in lib/reravi beside the bin folder
    // of a system-wide install; the test and benchmark programs of a build find them in the build's own folder.
    const QString programs = QCoreApplication::applicationDirPath();
    QStringList folders{programs, QDir(programs).filePath(QStringLiteral("../lib/reravi"))};
#ifdef RERAVI_PLUGIN_DIR
    folders << QStringLiteral(RERAVI_PLUGIN_DIR);
#endif
    Loaded loaded{nullptr, QStringLiteral("部品 '%1' が見つからない").arg(file)};
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        if ((loaded.root = loader.instance()))
            return loaded;
        loaded.trouble = QStringLiteral("部品 '%1' を読み込めない（%2）").arg(file, loader.errorString());
    }
    return loaded;
}

} // namespace

QObject* loadPlugin(const QString& name, QString* trouble) {
    static QHash<QString, Loaded> plugins;
    auto it = plugins.constFind(name);
    if (it == plugins.constEnd())
        it = plugins.insert(name, load(name));
    if (!it->root && trouble)
        *trouble = it->trouble;
    return it->root;
}

} // namespace platform
