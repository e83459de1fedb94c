#pragma once

#include "store/SharedState.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The settings file dar.udu: Shift_JIS text, CR LF after every line, always the same 52 lines in the same
// order. Five font records (t101 … t105, seven values each), the annual goal (moku), the music switch
// (midi), the theme (deza) and the export record (d101, five values).
namespace prefs {

// dar.udu in the program folder.
QString settingsPath();

// The records of a first start: every face "MS Pゴシック", sizes 10, 14, 9, 14, 9, regular, black; goal 840,
// music on, theme 0, export as "CSV形式" to no folder yet.
store::Preferences defaultPreferences();

// How the music switch is spelled: the file a first start writes says "true"; a file saved from the
// properties dialog says "True" or "False". Readers take both.
enum class MusicSpelling { Capitalised, LowerCase };

// The 52 lines for these preferences as the file holds them. Values are written unchanged, except that a
// line break inside a value becomes a space (the file never gains a line) and a character Shift_JIS cannot
// hold becomes its nearest Shift_JIS look-alike ("〜" → "～") or "?".
QByteArray settingsBytes(const store::Preferences& prefs, MusicSpelling music = MusicSpelling::Capitalised);
// The characters of text that the file cannot hold as they are, each once and in order: written, they would be
// read back as another character (a look-alike or "?").
QStringList charactersTheFileCannotHold(const QString& text);
QByteArray defaultSettingsBytes();

// Replaces the file at path whole: a temporary file beside it is renamed over it, so a crash leaves
// either the old file or the new one. False when it cannot be written (a read-only folder, a full disk).
bool writeSettings(const QString& path, const store::Preferences& prefs,
                   MusicSpelling music = MusicSpelling::Capitalised);

// The default file at settingsPath(), as a first start writes it. The properties dialog saves with
// writeSettings(settingsPath(), …) and the capitalised spelling.
bool WriteDefaultSettings();

// Reads the file at path into prefs, line by line: headers ("[" first) are skipped, keys are recognised
// under any header with their case exact, the later of two equal keys wins, and a value no line sets
// keeps what prefs held. Font and export values are taken as text. A goal, theme or music value that
// does not convert keeps what prefs held. The theme is taken as read even outside 0 to 11. Lines may
// also end in a lone LF or CR, and a file saved as UTF-8 (with or without a BOM) is read as UTF-8.
// False when the file cannot be opened (nothing is changed then).
bool readSettings(const QString& path, store::Preferences& prefs);
// The same over the bytes of a file.
void readSettingsBytes(const QByteArray& bytes, store::Preferences& prefs);

// What loading the settings found, for the one notice the main window gives.
struct LoadResult {
    bool wroteDefaults = false; // the file was missing and the default file was written, then read
    bool writeFailed = false;   // the file was missing and could not be written: nothing was read
    bool readFailed = false;    // a file is there but could not be opened: nothing was read
    bool readSomething() const { return !writeFailed && !readFailed; }
};

// Ensures the file exists (writing the defaults when it is missing), then reads it into prefs. When the
// file can be neither written nor read, prefs keeps what it held; start from defaultPreferences().
LoadResult loadSettings(const QString& path, store::Preferences& prefs);
LoadResult loadSettings(store::Preferences& prefs);

// The notice for a load that read nothing, for a box captioned settingsNoticeCaption(); empty when there
// is nothing to tell. The main window tells it once, at start-up.
QString settingsLoadNotice(const LoadResult& result);
// The notice for a save that failed.
QString settingsSaveFailedNotice();
QString settingsNoticeCaption();

// Conversions of the texts the file holds, as the program's reading of them needs. Surrounding spaces
// are ignored; nullopt when the text is not such a value.
std::optional<int> parseInt16(QStringView text);
std::optional<bool> parseBoolean(QStringView text); // true/false in any letter case, or an integer (0 is false)
// A number as it is written after "moku=" and "deza=": " 840 ", "-5 ".
QString printedNumber(int value);

// A font record applied to a text area: face, size in points, bold, italic, underline, strikethrough.
// A value that does not convert (an empty or non-numeric size, a Boolean that is neither true nor false,
// an empty face) takes the value of the defaults record. The face is used as the record holds it, but
// without surrounding spaces: "MS Pゴシック " is drawn as "MS Pゴシック" is, through the platform's
// substitutions.
QFont fontFromRecord(const store::FontRecord& record, const store::FontRecord& defaults);
// The text colour of a font record, from its number 0x00BBGGRR (red in the low byte); a value that is
// not a number from 0 to 0xFFFFFF takes the defaults record's colour.
QColor colorFromRecord(const store::FontRecord& record, const store::FontRecord& defaults);
// The colour number as a font record holds it.
QColor colorFromNumber(int bgr);
int numberFromColor(const QColor& color);

} // namespace prefs
