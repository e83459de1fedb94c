/*
 * Plays var.idu from the program folder once through the shared tune player, and keeps the music
 * switch of the preferences in step with it. Each method checks the file through musicPresent
 * before the player is touched, so a missing tune never reaches it. switchOn and switchOff act
 * only when the switch differs, so a repeated click neither restarts nor closes the tune twice.
 */
#include "prefs/OpeningMusic.h"

#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TunePlayer.h"
#include "store/SharedState.h"

#include <QFileInfo>
#include <exception>

namespace prefs {

QString OpeningMusic::musicPath() {
    return platform::programFile(QStringLiteral("var.idu"));
}

bool OpeningMusic::musicPresent() {
    const QString path = musicPath();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void OpeningMusic::StartOpeningMusic() {
    try {
        if (!musicPresent())
            return;
        platform::TunePlayer& player = platform::tunePlayer();
        // An empty string from open means the file opened; any other text is the message put in
        // the box.
        const QString error = player.open(musicPath());
        if (!error.isEmpty()) {
            platform::MsgBox(error, platform::MsgButtons::Ok, platform::MsgIcon::Critical, platform::ApplicationTitle);
            return;
        }
        player.playOnce();
    } catch (const std::exception&) {
        // The tune is a greeting: anything going wrong ends it quietly.
    }
}

void OpeningMusic::switchOn() {
    if (m_prefs.music)
        return;
    m_prefs.music = true;
    StartOpeningMusic();
}

void OpeningMusic::switchOff() {
    if (!m_prefs.music)
        return;
    m_prefs.music = false;
    if (musicPresent())
        platform::tunePlayer().close();
}

void OpeningMusic::stopAtShutdown() {
    if (m_prefs.music && musicPresent())
        platform::tunePlayer().close();
}

} // namespace prefs
