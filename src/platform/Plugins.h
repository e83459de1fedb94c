#pragma once

#include <QString>

class QObject;

namespace platform {

// Loads a plugin of this program (a Qt plugin module built beside the executable) the first time it is asked for
// and keeps it loaded; its root object, or nullptr when it cannot be found or loaded. The parts that bring large
// libraries with them (the tune's synthesiser, the chart) are plugins, so that start-up loads none of those.
QObject* loadPlugin(const QString& name);

} // namespace platform
