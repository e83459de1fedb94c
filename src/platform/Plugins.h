#pragma once

#include <QObject>
#include <QString>

namespace platform {

// Loads a plugin of this program (a Qt plugin module built beside the executable) the first time it is asked for
// and keeps it loaded; its root object, or nullptr when it cannot be found or loaded. The parts that bring large
// libraries with them (the tune's synthesiser, the chart, the workbook writer) are plugins, so that start-up loads
// none of those. When it gives nullptr and trouble is given, trouble says why in words for a message: "部品
// 'libreravi_charts.so' が見つからない", or "を読み込めない" with the loader's words (such as the name of a library
// the plugin needs that is missing).
QObject* loadPlugin(const QString& name, QString* trouble = nullptr);

// The plugin's root object as the interface it gives (one declared with Q_DECLARE_INTERFACE); nullptr, with
// trouble set as loadPlugin sets it, also when the file is a plugin of another version that does not give it.
template <typename Interface> Interface* loadPluginAs(const QString& name, QString* trouble = nullptr) {
    QObject* root = loadPlugin(name, trouble);
    auto* given = qobject_cast<Interface*>(root);
    if (root && !given && trouble)
        *trouble = QStringLiteral("部品 'lib%1.so' が別の版のものである").arg(name);
    return given;
}

} // namespace platform
