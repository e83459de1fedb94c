#pragma once

#include <QString>

class QObject;

namespace platform {

// Loads a plugin of this program (a Qt plugin module built beside the executable) the first time it is asked for
// and keeps it loaded; its root object, or nullptr when it cannot be found or loaded. The parts that bring large
// libraries with them (the tune's synthesiser, the chart, the workbook writer) are plugins, so that start-up loads
// none of those. When it gives nullptr and trouble is given, trouble says why in words for a message: "部品
// 'libreravi_charts.so' が見つからない", or "を読み込めない" with the loader's words (they name a library the
// plugin needs that is missing).
QObject* loadPlugin(const QString& name, QString* trouble = nullptr);

} // namespace platform
