#include "platform/TunePlayer.h"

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

// Reads a Standard MIDI File from front to back; every read stays inside the bytes.
class MidiReader {
public:
    MidiReader(const QByteArray& bytes, qsizetype from, qsizetype to) : m_bytes(bytes), m_at(from), m_end(to) {}

    bool atEnd() const { return m_at >= m_end; }
    qsizetype at() const { return m_at; }
    bool byte(quint8* value) {
        if (m_at >= m_end)
            return false;
        *value = quint8(m_bytes[m_at++]);
        return true;
    }
    bool number(int size, quint32* value) {
        *value = 0;
        for (int i = 0; i < size; ++i) {
            quint8 b = 0;
            if (!byte(&b))
                return false;
            *value = *value << 8 | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each, the high bit saying that more follow.
    bool variable(quint32* value) {
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            quint8 b = 0;
            if (!byte(&b))
                return false;
            *value = *value << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool skip(quint32 count) {
        if (count > quint64(m_end - m_at))
            return false;
        m_at += qsizetype(count);
        return true;
    }
    bool dataBytes(int count) {
        for (int i = 0; i < count; ++i) {
            quint8 b = 0;
            if (!byte(&b) || b >= 0x80)
                return false;
        }
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_at;
    qsizetype m_end;
};

// The events of one track chunk, each whole and inside the chunk; reading stops at the end-of-track event.
bool wholeTrack(const QByteArray& bytes, qsizetype from, qsizetype to) {
    MidiReader track(bytes, from, to);
    quint8 running = 0;
    while (!track.atEnd()) {
        quint32 delta = 0;
        quint8 status = 0;
        if (!track.variable(&delta) || !track.byte(&status))
            return false;
        int dataCount = 0;
        if (status < 0x80) {
            // Running status: the byte read is the first data byte of an event like the one before.
            if (!running)
                return false;
            dataCount = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 0 : 1;
            if (!track.dataBytes(dataCount))
                return false;
            continue;
        }
        if (status < 0xF0) {
            running = status;
            dataCount = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (!track.dataBytes(dataCount))
                return false;
            continue;
        }
        quint32 length = 0;
        if (status == 0xF0 || status == 0xF7) {
            if (!track.variable(&length) || !track.skip(length))
                return false;
            continue;
        }
        if (status != 0xFF)
            return false;
        quint8 type = 0;
        if (!track.byte(&type) || type >= 0x80 || !track.variable(&length) || !track.skip(length))
            return false;
        if (type == 0x2F)
            return true; // end of track
    }
    return true;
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
        const QFileInfo info(path);
        const QString shown = QDir::toNativeSeparators(path);
        if (!info.isFile())
            return QStringLiteral("ファイル %1 が見つかりません。").arg(shown);
        if (!info.isReadable())
            return QStringLiteral("ファイル %1 を読み込めません。").arg(shown);
        silenceFluidSynth();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("ファイル %1 を読み込めません。").arg(shown);
        // The whole file is read before it counts as a tune: a damaged one would play nothing and say nothing.
        if (!isWholeMidiFile(file.readAll()))
            return QStringLiteral("ファイル %1 は MIDI ファイルではないため、再生できません。").arg(shown);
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

bool chunkName(const QByteArray& bytes, qsizetype at) {
    for (qsizetype i = at; i < at + 4; ++i)
        if (bytes[i] < 0x20 || bytes[i] > 0x7E)
            return false;
    return true;
}

TunePlayer*& installedPlayer() {
    static TunePlayer* player = nullptr;
    return player;
}

} // namespace

TunePlayer& tunePlayer() {
    if (TunePlayer* installed = installedPlayer())
        return *installed;
    static FluidSynthPlayer fluidSynth;
    return fluidSynth;
}

void setTunePlayer(TunePlayer* player) {
    installedPlayer() = player;
}

bool isWholeMidiFile(const QByteArray& bytes) {
    MidiReader file(bytes, 0, bytes.size());
    quint32 headerLength = 0, format = 0, tracks = 0, division = 0;
    if (!bytes.startsWith("MThd") || !file.skip(4) || !file.number(4, &headerLength) || headerLength < 6 ||
        !file.number(2, &format) || !file.number(2, &tracks) || !file.number(2, &division) ||
        !file.skip(headerLength - 6))
        return false;
    if (format > 2 || tracks == 0 || (format == 0 && tracks != 1) || division == 0)
        return false;
    // Every announced track, in order; chunks of other kinds are passed over, as the format wants.
    for (quint32 found = 0; found < tracks;) {
        const qsizetype at = file.at();
        quint32 length = 0;
        if (!file.skip(4) || !file.number(4, &length) || !chunkName(bytes, at))
            return false;
        const qsizetype start = file.at();
        if (!file.skip(length))
            return false;
        if (bytes.mid(at, 4) == "MTrk") {
            if (!wholeTrack(bytes, start, start + qsizetype(length)))
                return false;
            ++found;
        }
    }
    return true;
}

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

} // namespace platform
