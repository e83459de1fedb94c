#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The opening tune's player, spoken to with three commands: open a MIDI file, play it once, close it. The
// program's player is FluidSynth with a General MIDI soundfont, playing on a thread of its own; tests install
// a recorder in its place.
class TunePlayer {
public:
    virtual ~TunePlayer() = default;
    // Opens a MIDI file for playing. An empty text when it is open; otherwise why it cannot be played, in words
    // for a message box. Only the file is looked at here: a machine without a sound device still opens it.
    virtual QString open(const QString& path) = 0;
    // Plays the opened file once from its beginning and returns at once; nothing repeats it. Without a sound
    // device or a soundfont nothing is heard and nothing is said.
    virtual void playOnce() = 0;
    // Stops the tune and lets it go; harmless when nothing is open.
    virtual void close() = 0;
};

// The player in use: FluidSynth, or the one a test installed.
TunePlayer& tunePlayer();
// Tests put a recorder in place; nullptr returns to FluidSynth. The caller keeps ownership.
void setTunePlayer(TunePlayer* player);

// Whether bytes are a whole Standard MIDI File: its header and every track it announces, each read event by
// event to the end of its chunk. A file cut short, or a header followed by anything else, is not one: played,
// it would give nothing, or garbage.
bool isWholeMidiFile(const QByteArray& bytes);
// Why the file at path cannot be played as the tune, in words for the user (missing, unreadable, not a whole
// MIDI file); empty when it can.
QString tuneFileProblem(const QString& path);

// The General MIDI soundfont the player loads (Debian's default-GM.sf2 or TimGM6mb); empty when none is installed.
QString soundFontPath();

// Renders a MIDI file through FluidSynth's file renderer into raw 16-bit stereo samples at 44,100 Hz, without a
// sound device. False, with the reason in error, when the file or the soundfont cannot be used.
bool renderTune(const QString& midiPath, const QString& rawPath, QString* error = nullptr);

} // namespace platform
