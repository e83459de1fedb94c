// The tune player's seam: the synthesiser plugin, loaded the first time the tune is needed, or the player a test
// installed.
#include "platform/Plugins.h"
#include "platform/TuneEngine.h"
#include "platform/TunePlayer.h"

namespace platform {

namespace {

TuneEngine* engine() {
    static TuneEngine* const loaded = qobject_cast<TuneEngine*>(loadPlugin(QStringLiteral("reravi_fluidsynth")));
    return loaded;
}

// Without the synthesiser plugin the tune is silent, as on a machine without sound; a missing, unreadable or
// damaged file is still told.
class SilentPlayer : public TunePlayer {
public:
    QString open(const QString& path) override { return tuneFileProblem(path); }
    void playOnce() override {}
    void close() override {}
};

TunePlayer*& installedPlayer() {
    static TunePlayer* player = nullptr;
    return player;
}

} // namespace

TunePlayer& tunePlayer() {
    if (TunePlayer* installed = installedPlayer())
        return *installed;
    if (TuneEngine* synthesiser = engine())
        return synthesiser->player();
    static SilentPlayer silent;
    return silent;
}

void setTunePlayer(TunePlayer* player) {
    installedPlayer() = player;
}

QString soundFontPath() {
    TuneEngine* synthesiser = engine();
    return synthesiser ? synthesiser->soundFontPath() : QString();
}

bool renderTune(const QString& midiPath, const QString& rawPath, QString* error) {
    if (TuneEngine* synthesiser = engine())
        return synthesiser->renderTune(midiPath, rawPath, error);
    if (error)
        *error = QStringLiteral("the synthesiser plugin could not be loaded");
    return false;
}

} // namespace platform
