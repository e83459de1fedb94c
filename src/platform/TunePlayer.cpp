// The synthesiser plugin: FluidSynth and the sound libraries it brings are loaded only when the tune is first
// needed (TunePlayerSeam.cpp).
#include "platform/TunePlayer.h"
#include "platform/TuneEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// FluidSynth tells the terminal when there is no sound server or device, and so does ALSA underneath it
// ("ALSA lib confmisc.c:767:(parse_card) cannot find card '0'"); the program plays nothing then and says
// nothing, so those words go nowhere. ALSA's handler is set through the libasound FluidSynth has already
// loaded: the program itself does not link it.
void quietLog(int, const char*, void*) {}
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void silenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa)
        return;
    if (auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(quietAlsa);
}
void silenceFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quietLog, nullptr);
        silenceAlsa();
    });
}

// What the playing thread and the UI thread share: the UI thread asks it to stop, the thread says when it has
// let everything go.
struct Playback {
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
};

// FluidSynth's objects for one playing, let go in the right order whatever step failed.
struct Synthesiser {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    fluid_player_t* player = nullptr;
    fluid_file_renderer_t* renderer = nullptr;

    Synthesiser() = default;
    Synthesiser(const Synthesiser&) = delete;
    Synthesiser& operator=(const Synthesiser&) = delete;
    ~Synthesiser() {
        if (player)
            fluid_player_stop(player);
        if (renderer)
            delete_fluid_file_renderer(renderer);
        if (driver)
            delete_fluid_audio_driver(driver);
        if (player)
            delete_fluid_player(player);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }

    bool loadSoundFont(const QByteArray& soundFont) {
        if (!settings || soundFont.isEmpty())
            return false;
        synth = new_fluid_synth(settings);
        return synth && fluid_synth_sfload(synth, soundFont.constData(), 1) != FLUID_FAILED;
    }

    bool startFile(const QByteArray& midi) {
        player = new_fluid_player(synth);
        return player && fluid_player_add(player, midi.constData()) == FLUID_OK &&
               fluid_player_play(player) == FLUID_OK;
    }
};

// One playing of a file on its own thread: the soundfont, a sound device, the file once to its end (and a
// second for the last notes to fade), or until stop is asked.
void play(const QByteArray midi, const QByteArray soundFont, std::shared_ptr<Playback> playback) {
    {
        Synthesiser s;
        if (!playback->stop && s.loadSoundFont(soundFont) && !playback->stop) {
            // The sound server of a desktop first, then the sound card directly; JACK is never started for us.
            for (const char* driver : {"pulseaudio", "alsa"}) {
                fluid_settings_setstr(s.settings, "audio.driver", driver);
                if ((s.driver = new_fluid_audio_driver(s.settings, s.synth)))
                    break;
            }
            if (s.driver && s.startFile(midi)) {
                using namespace std::chrono_literals;
                while (!playback->stop && fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING)
                    std::this_thread::sleep_for(20ms);
                for (int tail = 0; tail < 50 && !playback->stop; ++tail)
                    std::this_thread::sleep_for(20ms);
            }
        }
    }
    playback->done = true;
}

class FluidSynthPlayer : public TunePlayer {
public:
    ~FluidSynthPlayer() override {
        close();
        for (auto& [thread, playback] : m_threads)
            if (thread.joinable())
                thread.join();
    }

    QString open(const QString& path) override {
        close();
        silenceFluidSynth();
        if (const QString problem = tuneFileProblem(path); !problem.isEmpty())
            return problem;
        m_path = path;
        return QString();
    }

    void playOnce() override {
        if (m_path.isEmpty())
            return;
        stopPlaying();
        reapFinished();
        auto playback = std::make_shared<Playback>();
        try {
            m_threads.emplace_back(
                std::thread(play, QFile::encodeName(m_path), QFile::encodeName(soundFontPath()), playback), playback);
            m_current = playback;
        } catch (const std::system_error&) {
            // No thread to be had: the tune stays silent, as on a machine without sound.
        }
    }

    void close() override {
        stopPlaying();
        m_path.clear();
    }

private:
    // Asks the playing thread to stop without waiting for it: the UI never waits on the synthesiser.
    void stopPlaying() {
        if (m_current)
            m_current->stop = true;
        m_current.reset();
    }
    void reapFinished() {
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if (it->second->done) {
                it->first.join();
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
    }

    QString m_path;
    std::shared_ptr<Playback> m_current;
    std::vector<std::pair<std::thread, std::shared_ptr<Playback>>> m_threads;
};

} // namespace

QString soundFontPath() {
    for (const char* candidate : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                  "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"}) {
        const QString path = QString::fromLatin1(candidate);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

bool renderTune(const QString& midiPath, const QString& rawPath, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    silenceFluidSynth();
    const QByteArray midi = QFile::encodeName(midiPath);
    QFile file(midiPath);
    if (!file.open(QIODevice::ReadOnly) || !isWholeMidiFile(file.readAll()))
        return fail(QStringLiteral("not a MIDI file: %1").arg(midiPath));
    Synthesiser s;
    if (!s.settings)
        return fail(QStringLiteral("FluidSynth has no settings"));
    fluid_settings_setstr(s.settings, "audio.file.name", QFile::encodeName(rawPath).constData());
    fluid_settings_setstr(s.settings, "audio.file.type", "raw");
    fluid_settings_setstr(s.settings, "player.timing-source", "sample");
    fluid_settings_setnum(s.settings, "synth.sample-rate", 44100);
    fluid_settings_setint(s.settings, "synth.lock-memory", 0);
    if (!s.loadSoundFont(QFile::encodeName(soundFontPath())))
        return fail(QStringLiteral("no General MIDI soundfont could be loaded"));
    if (!s.startFile(midi))
        return fail(QStringLiteral("the player did not start"));
    if (!(s.renderer = new_fluid_file_renderer(s.synth)))
        return fail(QStringLiteral("no file renderer"));
    // At most ten minutes of sound, so a damaged file never renders for ever.
    const double sampleRate = 44100;
    int period = 64;
    fluid_settings_getint(s.settings, "audio.period-size", &period);
    const long maxBlocks = long(sampleRate * 600 / qMax(period, 1));
    for (long block = 0; block < maxBlocks && fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING; ++block)
        if (fluid_file_renderer_process_block(s.renderer) != FLUID_OK)
            return fail(QStringLiteral("rendering failed"));
    return true;
}

namespace {

class FluidSynthEngine : public QObject, public TuneEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RERAVI_TUNE_ENGINE_IID)
    Q_INTERFACES(platform::TuneEngine)
public:
    TunePlayer& player() override {
        static FluidSynthPlayer fluidSynth;
        return fluidSynth;
    }
    QString soundFontPath() override { return platform::soundFontPath(); }
    bool renderTune(const QString& midiPath, const QString& rawPath, QString* error) override {
        return platform::renderTune(midiPath, rawPath, error);
    }
};

} // namespace

} // namespace platform

#include "TunePlayer.moc"
