#pragma once

#include <QString>

namespace store {
struct Preferences;
}

namespace prefs {

// The opening tune var.idu beside the program, played once through the tune player when the music switch is
// on: at start, when the switch is turned on in the properties dialog; closed when it is turned off and at
// shut-down.
class OpeningMusic {
public:
    explicit OpeningMusic(store::Preferences& prefs) : m_prefs(prefs) {}

    // var.idu in the program folder, and whether a file is there.
    static QString musicPath();
    static bool musicPresent();

    // Opens the file and plays it once. A missing file does nothing; a file the player cannot open is told in a
    // box with the error icon and the program's title, and nothing plays. Never waits for the synthesiser.
    void StartOpeningMusic();
    // The option "ON": only when the switch is off, it becomes on and the tune starts.
    void switchOn();
    // The option "OFF": only when the switch is on, it becomes off and the tune is closed.
    void switchOff();
    // Shut-down: the tune is closed when the switch is on and the file is there.
    void stopAtShutdown();

private:
    store::Preferences& m_prefs;
};

} // namespace prefs
