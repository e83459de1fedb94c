/*
 * Exercises the settings file dar.udu in the program folder: writing defaults and preferences as
 * code page 932 text with CR LF line ends, reading it back key by key into a Preferences, loading
 * with a fallback to a freshly written default file, and turning font records into fonts and
 * colours. The helpers build Shift_JIS lines, list every preference as key=value text so a failed
 * comparison names the differing key, and get or set one value by its key. Most reads start from
 * unusualPreferences, so any value a read wrongly changes or wrongly keeps shows. Tests that touch
 * disk create a testsupport::ProgramFolder first, since settingsPath lies inside it.
 */
#include "SmallDisk.h"
#include "TestSupport.h"

#include "platform/ProgramFolder.h"
#include "prefs/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTest>
#include <algorithm>
#include <random>
#include <unistd.h>

using store::Preferences;

namespace {

// The default file as Windows writes it, typed out line by line and converted to code page 932.
QByteArray defaultFixture() {
    // PREFS_FIXTURE_DIR is a string literal joined to the file name by adjacent-literal
    // concatenation; the fixture holds 52 lines, as defaultFileIsTheWindowsFile checks.
    return testsupport::readFile(QStringLiteral(PREFS_FIXTURE_DIR "/default-dar.udu"));
}

// Each line is encoded on its own and followed by lineEnd, so the last line ends with one too;
// callers pass "\n", "\r" or a doubled end to build other file shapes.
QByteArray shiftJis(const QStringList& lines, const char* lineEnd = "\r\n") {
    QStringEncoder encoder("Shift_JIS");
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += encoder.encode(line) + lineEnd;
    return bytes;
}

// Every value of the preferences as "key=value", for comparisons that name what differs.
QStringList describe(const Preferences& prefs) {
    // Fonts come first, keyed t101 onward for area 0 onward with seven values each, then goal,
    // music and theme, then the five export values; the order is fixed so two lists compare line
    // by line.
    QStringList lines;
    for (int area = 0; area < store::FontAreaCount; ++area)
        for (int index = 0; index < 7; ++index)
            lines << QStringLiteral("t10%1(%2)=%3").arg(area + 1).arg(index).arg(prefs.fonts[area].values[index]);
    lines << QStringLiteral("moku=%1").arg(prefs.goal) << QStringLiteral("midi=%1").arg(prefs.music)
          << QStringLiteral("deza=%1").arg(prefs.theme);
    for (int index = 0; index < 5; ++index)
        lines << QStringLiteral("d101(%1)=%2").arg(index).arg(prefs.exportRecord[index]);
    return lines;
}

// One value by its key ("t102(1)", "moku", "midi", "deza", "d101(0)") as text; midi as "true"/"false".
QString valueOf(const Preferences& prefs, const QString& key) {
    if (key == u"moku")
        return QString::number(prefs.goal);
    if (key == u"deza")
        return QString::number(prefs.theme);
    if (key == u"midi")
        return prefs.music ? QStringLiteral("true") : QStringLiteral("false");
    // The index digit is the sixth character: in "t102(1)" and "d101(0)" position 5 is the digit
    // inside the parentheses. Only one digit is read, so these helpers handle single-digit indexes
    // and areas only.
    const int index = key.at(5).digitValue();
    if (key.startsWith(u"d101"))
        return prefs.exportRecord[index];
    // For a font key the fourth character is the area counted from 1, so "t102(1)" reads
    // fonts[1].values[1].
    return prefs.fonts[key.at(3).digitValue() - 1].values[index];
}

// Mirrors valueOf: goal and theme go through toInt, which gives 0 for text that is no number, and
// music becomes true only for the exact text "true".
void setValue(Preferences& prefs, const QString& key, const QString& value) {
    if (key == u"moku")
        prefs.goal = value.toInt();
    else if (key == u"deza")
        prefs.theme = value.toInt();
    else if (key == u"midi")
        prefs.music = value == u"true";
    else if (key.startsWith(u"d101"))
        prefs.exportRecord[key.at(5).digitValue()] = value;
    else
        prefs.fonts[key.at(3).digitValue() - 1].values[key.at(5).digitValue()] = value;
}

// Preferences unlike the defaults in every value, so a read that changes anything shows.
Preferences unusualPreferences() {
    Preferences prefs;
    for (int area = 0; area < store::FontAreaCount; ++area) {
        // Sizes are 20 plus the area, so the areas also differ from one another; the colour is 255
        // shifted by 0, 8 or 16 bits, giving 255, 65280 and 16711680 for areas 0, 1 and 2, then
        // repeating from area 3.
        prefs.fonts[area].values = {QStringLiteral("ＭＳ 明朝"),
                                    QString::number(20 + area),
                                    QStringLiteral("True"),
                                    QStringLiteral("False"),
                                    QStringLiteral("True"),
                                    QStringLiteral("False"),
                                    QString::number(255 << (8 * (area % 3)))};
    }
    prefs.goal = 123;
    // The default file writes midi=true, so music off here shows whether a read sets it.
    prefs.music = false;
    prefs.theme = 7;
    prefs.exportRecord = {QStringLiteral("Excel形式"), QStringLiteral("出力フォルダ"), QStringLiteral("a"),
                          QStringLiteral("b"), QStringLiteral("c")};
    return prefs;
}

// The temporary folder must be writable again to be removed.
void makeWritable(const QString& folder) {
    // Owner read, write and execute together: without execute the folder's entries cannot be
    // reached for removal.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QList<QByteArray> fileLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    // Splitting on '\n' leaves each line's '\r', which is why tests compare against text ending in
    // '\r'; the empty piece after the final line end is dropped so the count is the number of
    // lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void defaultFileIsTheWindowsFile() {
        testsupport::ProgramFolder folder;
        // The settings path is dar.udu inside the folder the ProgramFolder sets up.
        QCOMPARE(prefs::settingsPath(), folder.file(QStringLiteral("dar.udu")));
        QCOMPARE(fileLines(defaultFixture()).size(), 52);
        // Both the file written to disk and defaultSettingsBytes must match the fixture byte for
        // byte.
        QVERIFY(prefs::WriteDefaultSettings());
        QCOMPARE(testsupport::readFile(prefs::settingsPath()), defaultFixture());
        QCOMPARE(prefs::defaultSettingsBytes(), defaultFixture());
    }

    void defaultFileReadsAsDefaults() {
        // Starting from unusual values proves every key is present in the default file: any key it
        // lacked would keep its unusual value and show in the comparison.
        Preferences prefs = unusualPreferences();
        prefs::readSettingsBytes(defaultFixture(), prefs);
        QCOMPARE(describe(prefs), describe(prefs::defaultPreferences()));
    }

    // Values reach the file in code page 932 as Windows writes them; characters the code page lacks
    // become a look-alike or "?", never bytes a reader cannot decode.
    // clang-format off
    void writtenText_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("katakana middle dot") << QStringLiteral("・") << QByteArray("\x81\x45");
        QTest::newRow("fullwidth MS P gothic") << QStringLiteral("ＭＳ Ｐゴシック") << QByteArray("\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
        QTest::newRow("NEC circled digit") << QStringLiteral("①") << QByteArray("\x87\x40");
        QTest::newRow("IBM extension kanji") << QStringLiteral("髙") << QByteArray("\xfb\xfc");
        QTest::newRow("halfwidth katakana") << QStringLiteral("ﾍﾙﾌﾟ") << QByteArray("\xcd\xd9\xcc\xdf");
        // The wave dash is the character a Linux input method types; it must still reach the bytes
        // given, not "?".
        QTest::newRow("wave dash as typed on Linux") << QStringLiteral("〜") << QByteArray("\x81\x60");
        QTest::newRow("minus sign") << QStringLiteral("−") << QByteArray("\x81\x7c");
        // Characters the code page has no place for become one "?" each, even a character outside
        // the BMP that takes two UTF-16 units.
        QTest::newRow("hangul") << QStringLiteral("a한b") << QByteArray("a?b");
        QTest::newRow("outside the BMP") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
        // CR LF becomes two spaces and a lone LF one, so the value stays on its own line and the
        // file keeps 52 lines.
        QTest::newRow("line breaks keep one line") << QStringLiteral("a\r\nb\nc") << QByteArray("a  b c");
    }
    // clang-format on
    void writtenText() {
        QFETCH(QString, folder);
        QFETCH(QByteArray, bytes);
        Preferences prefs = prefs::defaultPreferences();
        prefs.exportRecord[1] = folder;
        const QList<QByteArray> lines = fileLines(prefs::settingsBytes(prefs));
        QCOMPARE(lines.size(), 52);
        QCOMPARE(lines.at(48), QByteArray("d101(1)=") + bytes + '\r');
    }

    void writtenNumbers_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("printed");
        // Numbers print with a space in place of a plus sign and one space after: 840 becomes "
        // 840 " and -5 becomes "-5 ".
        QTest::newRow("zero") << 0 << QByteArray(" 0 ");
        QTest::newRow("goal") << 840 << QByteArray(" 840 ");
        QTest::newRow("negative") << -5 << QByteArray("-5 ");
        QTest::newRow("smallest") << -32768 << QByteArray("-32768 ");
    }
    void writtenNumbers() {
        QFETCH(int, number);
        QFETCH(QByteArray, printed);
        Preferences prefs = prefs::defaultPreferences();
        prefs.goal = number;
        prefs.theme = number;
        const QList<QByteArray> lines = fileLines(prefs::settingsBytes(prefs));
        QCOMPARE(lines.at(41), "moku=" + printed + '\r');
        QCOMPARE(lines.at(45), "deza=" + printed + '\r');

        // Reading the written bytes into preferences whose goal 123 and theme 7 differ from every
        // row proves the padded form reads back, down to -32768.
        Preferences back = unusualPreferences();
        prefs::readSettingsBytes(prefs::settingsBytes(prefs), back);
        QCOMPARE(back.goal, number);
        QCOMPARE(back.theme, number);
    }

    void musicSpelling_data() {
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("capitalised");
        QTest::addColumn<QByteArray>("line");
        // The dialog's save spells the music switch True or False and the first start's default
        // file true or false; both spellings read back, so only the written bytes differ.
        QTest::newRow("dialog, on") << true << true << QByteArray("midi=True\r");
        QTest::newRow("dialog, off") << false << true << QByteArray("midi=False\r");
        QTest::newRow("first start, on") << true << false << QByteArray("midi=true\r");
        QTest::newRow("first start spelling, off") << false << false << QByteArray("midi=false\r");
    }
    void musicSpelling() {
        QFETCH(bool, music);
        QFETCH(bool, capitalised);
        QFETCH(QByteArray, line);
        Preferences prefs = prefs::defaultPreferences();
        prefs.music = music;
        const QByteArray bytes = prefs::settingsBytes(prefs, capitalised ? prefs::MusicSpelling::Capitalised
                                                                         : prefs::MusicSpelling::LowerCase);
        QCOMPARE(fileLines(bytes).at(43), line);
    }

    // Confirming the dialog on the default file without changes rewrites it with "True" for "true" and
    // nothing else changed.
    void dialogRewriteOfDefaultFile() {
        testsupport::ProgramFolder folder;
        QVERIFY(prefs::WriteDefaultSettings());
        Preferences prefs = unusualPreferences();
        QVERIFY(prefs::readSettings(prefs::settingsPath(), prefs));
        QVERIFY(prefs::writeSettings(prefs::settingsPath(), prefs));
        QByteArray expected = defaultFixture();
        // Only the midi line changes, since writeSettings writes the capitalised spelling unless
        // told otherwise, while the default file is lower case.
        expected.replace("midi=true\r\n", "midi=True\r\n");
        // Guards the test itself: if the fixture had no lower-case midi line, the replace would do
        // nothing and the comparison below would pass trivially.
        QVERIFY(expected != defaultFixture());
        QCOMPARE(testsupport::readFile(prefs::settingsPath()), expected);
    }

    // The new file takes the old one's place in one step: a reader of the old file never sees it cut short
    // or half rewritten, and no longer old file leaves a tail behind.
    void writeReplacesWholeFile() {
        testsupport::ProgramFolder folder;
        const QByteArray oldBytes(4096, 'x');
        QFile old(prefs::settingsPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(oldBytes);
        old.close();
        // The reader opens the old file before the save and stays open; reading all 4096 old bytes
        // afterwards shows the old file was replaced, not rewritten in place.
        QFile reader(prefs::settingsPath());
        QVERIFY(reader.open(QIODevice::ReadOnly));

        const Preferences prefs = unusualPreferences();
        QVERIFY(prefs::writeSettings(prefs::settingsPath(), prefs));
        QCOMPARE(reader.readAll(), oldBytes);
        QCOMPARE(testsupport::readFile(prefs::settingsPath()), prefs::settingsBytes(prefs));
        // Only dar.udu remains, hidden files included, so the save leaves no temporary file
        // behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dar.udu"});
    }

    // The reading rules, one key at a time: the value before the read, the lines, the value after.
    // clang-format off
    void readRule_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("after");
        // Headers are skipped, so rows with and without one read the same.
        const QString header = QStringLiteral("[一年の目標]");

        QTest::newRow("goal as printed") << "moku" << "100" << QStringList{header, "moku= 840 "} << "840";
        QTest::newRow("goal without spaces") << "moku" << "100" << QStringList{header, "moku=840"} << "840";
        QTest::newRow("goal negative") << "moku" << "100" << QStringList{"moku=-5 "} << "-5";
        QTest::newRow("goal with a plus sign") << "moku" << "100" << QStringList{"moku=+900"} << "900";
        QTest::newRow("goal largest") << "moku" << "100" << QStringList{"moku= 32767 "} << "32767";
        // Goals past the signed 16-bit range keep the earlier value rather than wrapping or
        // clamping.
        QTest::newRow("goal past 16 bits keeps") << "moku" << "100" << QStringList{"moku= 32768 "} << "100";
        QTest::newRow("goal far past keeps") << "moku" << "100" << QStringList{"moku=99999999999999999999999"} << "100";
        QTest::newRow("goal letters keep") << "moku" << "100" << QStringList{"moku=abc"} << "100";
        // Unlike goalFromText, which rounds fractions, the file reader refuses 840.5 and any
        // digits followed by other text.
        QTest::newRow("goal with a fraction keeps") << "moku" << "100" << QStringList{"moku=840.5"} << "100";
        QTest::newRow("goal digits and letters keep") << "moku" << "100" << QStringList{"moku=84x"} << "100";
        QTest::newRow("goal empty keeps") << "moku" << "100" << QStringList{"moku="} << "100";
        QTest::newRow("goal spaces only keep") << "moku" << "100" << QStringList{"moku=   "} << "100";
        QTest::newRow("goal minus only keeps") << "moku" << "100" << QStringList{"moku=-"} << "100";
        // Keys must match exactly from the start of the line, in lower case, with = directly after
        // the key.
        QTest::newRow("goal key in capitals ignored") << "moku" << "100" << QStringList{"MOKU=840"} << "100";
        QTest::newRow("goal key with space ignored") << "moku" << "100" << QStringList{"moku = 840"} << "100";
        QTest::newRow("goal key indented ignored") << "moku" << "100" << QStringList{" moku=840"} << "100";
        QTest::newRow("goal in a header skipped") << "moku" << "100" << QStringList{"[moku=840]"} << "100";
        // Each valid line overwrites the value, so the last valid line wins, while a later invalid
        // line leaves the earlier value in place.
        QTest::newRow("goal later line wins") << "moku" << "100" << QStringList{"moku= 1 ", "moku= 2 "} << "2";
        QTest::newRow("goal later garbage keeps earlier") << "moku" << "100" << QStringList{"moku= 1 ", "moku=x"} << "1";

        QTest::newRow("music true") << "midi" << "false" << QStringList{"[音楽]", "midi=true"} << "true";
        QTest::newRow("music True") << "midi" << "false" << QStringList{"midi=True"} << "true";
        QTest::newRow("music TRUE") << "midi" << "false" << QStringList{"midi=TRUE"} << "true";
        QTest::newRow("music False") << "midi" << "true" << QStringList{"midi=False"} << "false";
        QTest::newRow("music false") << "midi" << "true" << QStringList{"midi=false"} << "false";
        QTest::newRow("music with spaces") << "midi" << "false" << QStringList{"midi= True "} << "true";
        // Besides true and false in any letter case, with spaces around them, -1 reads as on and 0
        // as off; any other text, even one starting with true, keeps the value.
        QTest::newRow("music as VB's -1") << "midi" << "false" << QStringList{"midi=-1"} << "true";
        QTest::newRow("music as 0") << "midi" << "true" << QStringList{"midi=0"} << "false";
        QTest::newRow("music yes keeps") << "midi" << "false" << QStringList{"midi=yes"} << "false";
        QTest::newRow("music empty keeps") << "midi" << "true" << QStringList{"midi="} << "true";
        QTest::newRow("music truer keeps") << "midi" << "false" << QStringList{"midi=truer"} << "false";
        QTest::newRow("music later wins") << "midi" << "false" << QStringList{"midi=False", "midi=True"} << "true";

        QTest::newRow("theme as printed") << "deza" << "0" << QStringList{"[デザイン]", "deza= 11 "} << "11";
        QTest::newRow("theme without spaces") << "deza" << "0" << QStringList{"deza=3"} << "3";
        // The theme is checked only against the 16-bit limit: 15 and -1 are stored as read, while
        // 70000 is refused.
        QTest::newRow("theme past 11 kept as read") << "deza" << "0" << QStringList{"deza= 15 "} << "15";
        QTest::newRow("theme negative kept as read") << "deza" << "0" << QStringList{"deza=-1 "} << "-1";
        QTest::newRow("theme letters keep") << "deza" << "4" << QStringList{"deza=blue"} << "4";
        QTest::newRow("theme past 16 bits keeps") << "deza" << "4" << QStringList{"deza=70000"} << "4";

        // Font and export values are kept as raw text: spaces are not trimmed, everything after
        // the first = is the value, and an empty value is taken.
        QTest::newRow("face") << "t101(0)" << "Arial" << QStringList{"t101(0)=MS Pゴシック"} << "MS Pゴシック";
        QTest::newRow("face with a trailing space kept") << "t101(0)" << "Arial" << QStringList{"t101(0)=MS Pゴシック "} << "MS Pゴシック ";
        QTest::newRow("face with a leading space kept") << "t102(0)" << "Arial" << QStringList{"t102(0)= x"} << " x";
        QTest::newRow("value may hold =") << "t103(0)" << "Arial" << QStringList{"t103(0)==a=b"} << "=a=b";
        QTest::newRow("empty value taken") << "t104(1)" << "14" << QStringList{"t104(1)="} << "";
        // Record keys are read under any header, not only their own.
        QTest::newRow("size under another header") << "t104(1)" << "14" << QStringList{"[音楽]", "t104(1)=30"} << "30";
        QTest::newRow("size garbage stays text") << "t105(1)" << "9" << QStringList{"t105(1)=big"} << "big";
        // t105(6) is the last font key the reader takes: area 5, value 6.
        QTest::newRow("last value of the last record") << "t105(6)" << "0" << QStringList{"t105(6)=255"} << "255";
        QTest::newRow("bold under its own header") << "t102(2)" << "False" << QStringList{"[再訪問の記録・記録]", "t102(2)=True"} << "True";
        QTest::newRow("record key in capitals ignored") << "t101(0)" << "Arial" << QStringList{"T101(0)=Gothic"} << "Arial";
        QTest::newRow("record later line wins") << "t103(1)" << "9" << QStringList{"t103(1)=20", "[印刷テキスト]", "t103(1)=22"} << "22";

        QTest::newRow("export format") << "d101(0)" << "CSV形式" << QStringList{"d101(0)=Excel形式"} << "Excel形式";
        QTest::newRow("export folder") << "d101(1)" << "" << QStringList{"d101(1)=出力/奉仕"} << "出力/奉仕";
        QTest::newRow("export reserved carried") << "d101(4)" << "" << QStringList{"d101(4)=zz"} << "zz";
        QTest::newRow("export key under font header") << "d101(0)" << "CSV形式" << QStringList{"[印刷テキスト]", "d101(0)=Excel形式"} << "Excel形式";
    }
    // clang-format on
    void readRule() {
        QFETCH(QString, key);
        QFETCH(QString, before);
        QFETCH(QStringList, lines);
        QFETCH(QString, after);
        Preferences prefs = prefs::defaultPreferences();
        // expected differs from the starting preferences only in the one key, so the last
        // comparison shows any other value the lines moved.
        setValue(prefs, key, before);
        Preferences expected = prefs;
        setValue(expected, key, after);
        prefs::readSettingsBytes(shiftJis(lines), prefs);
        QCOMPARE(valueOf(prefs, key), after);
        QCOMPARE(describe(prefs), describe(expected)); // and nothing else moved
    }

    // Lines no rule takes change nothing.
    void ignoredLines_data() {
        QTest::addColumn<QStringList>("lines");
        // Bracketed text is a header even when it holds a key, and a line starting with [ is
        // skipped even without its closing bracket.
        QTest::newRow("headers") << QStringList{"[奉仕の記録・ひとくちメモ]", "[t101(0)=Arial]", "[", "[deza= 3 "};
        QTest::newRow("blank lines") << QStringList{"", "", ""};
        // Font indexes past 6, export indexes past 4, and areas outside t101 to t105 match no key.
        QTest::newRow("record index past 6") << QStringList{"t101(7)=Arial", "t101(9)=1"};
        QTest::newRow("record past t105") << QStringList{"t106(0)=Arial", "t100(0)=Arial"};
        QTest::newRow("export index past 4") << QStringList{"d101(5)=x", "d102(0)=x"};
        QTest::newRow("keys without =") << QStringList{"t101(0)", "moku", "midi", "deza 3", "d101(0)"};
        QTest::newRow("comments and words") << QStringList{"; moku=5", "#deza=3", "goal=5", "テキスト"};
        // Lines too short to hold a whole key and its = are skipped without stopping the read.
        QTest::newRow("short lines") << QStringList{"t", "t101(", "d101(0", "m"};
    }
    void ignoredLines() {
        QFETCH(QStringList, lines);
        // Unusual values are used so that any line wrongly taken shows as a changed value.
        Preferences prefs = unusualPreferences();
        prefs::readSettingsBytes(shiftJis(lines), prefs);
        QCOMPARE(describe(prefs), describe(unusualPreferences()));
    }

    // A saved file read back gives what was saved, whatever order its lines come in and whatever headers
    // they stand under.
    void anyLineOrderReadsTheSame_data() {
        QTest::addColumn<int>("seed");
        // -1 reverses the lines; other values seed std::mt19937, so each shuffle comes out the
        // same on every run.
        QTest::newRow("reversed") << -1;
        QTest::newRow("shuffled 1") << 1;
        QTest::newRow("shuffled 2") << 2;
        QTest::newRow("shuffled 3") << 3;
    }
    void anyLineOrderReadsTheSame() {
        QFETCH(int, seed);
        const Preferences saved = unusualPreferences();
        QList<QByteArray> lines = fileLines(prefs::settingsBytes(saved));
        if (seed < 0)
            std::reverse(lines.begin(), lines.end());
        else
            std::shuffle(lines.begin(), lines.end(), std::mt19937(seed));
        Preferences prefs = prefs::defaultPreferences();
        // Each line kept its '\r', so joining with '\n' gives CR LF lines again, now with the
        // headers mixed among the keys.
        prefs::readSettingsBytes(lines.join('\n') + '\n', prefs);
        QCOMPARE(describe(prefs), describe(saved));
    }

    // Files edited elsewhere: other line ends, no last line end, UTF-8 from a Linux editor.
    void otherFileShapes_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QStringList lines{"[奉仕の記録・ひとくちメモ]", "t101(0)=ＭＳ 明朝", "[一年の目標]", "moku= 500 "};
        QTest::newRow("CR LF") << shiftJis(lines);
        QTest::newRow("LF only") << shiftJis(lines, "\n");
        QTest::newRow("CR only") << shiftJis(lines, "\r");
        // chopped(2) drops the final CR LF.
        QTest::newRow("no last line end") << shiftJis(lines).chopped(2);
        QTest::newRow("blank lines between") << shiftJis(lines, "\r\n\r\n");
        // The same preferences are expected from UTF-8, with or without a BOM, as from Shift_JIS,
        // so the reader must tell the encodings apart from the bytes alone.
        QTest::newRow("UTF-8") << lines.join("\r\n").toUtf8();
        QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + lines.join("\n").toUtf8();
    }
    void otherFileShapes() {
        QFETCH(QByteArray, bytes);
        Preferences prefs = prefs::defaultPreferences();
        prefs::readSettingsBytes(bytes, prefs);
        // store::MemoFont is the area of the t101 keys, so t101(0) sets its face.
        QCOMPARE(prefs.fonts[store::MemoFont].values[0], QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(prefs.goal, 500);
    }

    // Shift_JIS text that happens to look like UTF-8 in places is still read as Shift_JIS.
    void shiftJisNotMistakenForUtf8() {
        const QStringList lines{"t101(0)=ﾍﾙﾌﾟ", "t102(0)=ＭＳ ゴシック", "d101(1)=髙①～"};
        Preferences prefs = prefs::defaultPreferences();
        prefs::readSettingsBytes(shiftJis(lines), prefs);
        QCOMPARE(prefs.fonts[store::MemoFont].values[0], QStringLiteral("ﾍﾙﾌﾟ"));
        QCOMPARE(prefs.fonts[store::VisitLogFont].values[0], QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(prefs.exportRecord[1], QStringLiteral("髙①～"));
    }

    void damagedBytesNeverStopTheRead() {
        QByteArray bytes = shiftJis({"moku= 700 "});
        bytes += QByteArray("t101(0)=\x81\xfc\xff\x80\xa0\r\n", 15);
        // The explicit lengths keep the zero bytes in the arrays; without them the first NUL would
        // end the text.
        bytes += QByteArray("\0\0\0\r\n", 5);
        bytes += shiftJis({"deza= 2 "});
        Preferences prefs = prefs::defaultPreferences();
        prefs::readSettingsBytes(bytes, prefs);
        QCOMPARE(prefs.goal, 700);
        QCOMPARE(prefs.theme, 2);
        // Only a non-empty face is required of the damaged line; what matters is that the deza
        // line after it is still read.
        QVERIFY(!prefs.fonts[store::MemoFont].values[0].isEmpty());
    }

    void missingFileGetsDefaultsThenIsRead() {
        testsupport::ProgramFolder folder;
        Preferences prefs = unusualPreferences();
        // With no file, loadSettings writes the default file and then reads it, so prefs ends as
        // the defaults and the notice text is empty.
        const prefs::LoadResult result = prefs::loadSettings(prefs);
        QVERIFY(result.wroteDefaults);
        QVERIFY(!result.writeFailed);
        QVERIFY(!result.readFailed);
        QVERIFY(prefs::settingsLoadNotice(result).isEmpty());
        QCOMPARE(testsupport::readFile(prefs::settingsPath()), defaultFixture());
        QCOMPARE(describe(prefs), describe(prefs::defaultPreferences()));
        QVERIFY(folder.messages.isEmpty());
    }

    void presentFileIsReadNotRewritten() {
        testsupport::ProgramFolder folder;
        const QByteArray bytes = shiftJis({"moku= 600 ", "t101(1)=12"});
        QFile file(prefs::settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        Preferences prefs = prefs::defaultPreferences();
        const prefs::LoadResult result = prefs::loadSettings(prefs);
        QVERIFY(!result.wroteDefaults);
        QVERIFY(result.readSomething());
        QCOMPARE(prefs.goal, 600);
        QCOMPARE(prefs.fonts[store::MemoFont].values[1], QStringLiteral("12"));
        QCOMPARE(prefs.fonts[store::VisitLogFont].values[1], QStringLiteral("14")); // no line: kept
        // The file stays byte for byte as written: keys missing from it are not added.
        QCOMPARE(testsupport::readFile(prefs::settingsPath()), bytes);
    }

    // A folder the file cannot be written to: nothing is read, the values in memory stay, and the
    // result says so for the one notice.
    void unwritableFolder_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("folder is a file") << "file";
        QTest::newRow("folder is gone") << "gone";
        // The empty case passes an empty path straight to loadSettings and leaves path empty, so
        // the file checks below are skipped.
        QTest::newRow("empty path") << "empty";
    }
    void unwritableFolder() {
        QFETCH(QString, how);
        testsupport::ProgramFolder folder;
        // The guard restores permissions even when a QSKIP or failed check returns early, so the
        // folder can still be removed.
        const auto restore = qScopeGuard([&] { makeWritable(folder.path()); });
        QString path;
        if (how == u"read-only") {
            // The root user can still write to a read-only folder, so the case is skipped there.
            if (geteuid() == 0)
                QSKIP("permissions do not stop root");
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            path = prefs::settingsPath();
        } else if (how == u"file") {
            QFile plain(folder.file(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.close();
            // The program folder now names a plain file, so settingsPath points inside a file.
            platform::setProgramFolder(plain.fileName());
            path = prefs::settingsPath();
        } else if (how == u"gone") {
            platform::setProgramFolder(folder.file(QStringLiteral("no such folder")));
            path = prefs::settingsPath();
        }

        Preferences prefs = unusualPreferences();
        const prefs::LoadResult result =
            how == u"empty" ? prefs::loadSettings(QString(), prefs) : prefs::loadSettings(prefs);
        // The write failed and nothing was read, so every unusual value must remain.
        QVERIFY(result.writeFailed);
        QVERIFY(!result.wroteDefaults);
        QVERIFY(!result.readSomething());
        QCOMPARE(describe(prefs), describe(unusualPreferences()));
        if (!path.isEmpty()) {
            QVERIFY(!QFileInfo::exists(path));
            // A second attempt at the default file fails in the same way.
            QVERIFY(!prefs::WriteDefaultSettings());
        }
        const QString notice = prefs::settingsLoadNotice(result);
        // Every case gives a notice ending in "・・・", shown under the caption "ご確認".
        QVERIFY(notice.endsWith(QStringLiteral("・・・")));
        QCOMPARE(prefs::settingsNoticeCaption(), QStringLiteral("ご確認"));
    }

    void unreadableFile() {
        testsupport::ProgramFolder folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("dar.udu"))); // a folder in the file's place
        Preferences prefs = unusualPreferences();
        // A folder named dar.udu stands where the file should be, so no default file is written
        // and the read fails.
        const prefs::LoadResult result = prefs::loadSettings(prefs);
        QVERIFY(result.readFailed);
        QVERIFY(!result.wroteDefaults);
        QCOMPARE(describe(prefs), describe(unusualPreferences()));
        QVERIFY(prefs::settingsLoadNotice(result).endsWith(QStringLiteral("・・・")));
        // Saving over that folder fails too, and has its own notice.
        QVERIFY(!prefs::writeSettings(prefs::settingsPath(), prefs));
        QVERIFY(prefs::settingsSaveFailedNotice().endsWith(QStringLiteral("・・・")));
    }

    // A failed save leaves the file that was there.
    void failedSaveKeepsOldFile() {
        if (geteuid() == 0)
            QSKIP("permissions do not stop root");
        testsupport::ProgramFolder folder;
        QVERIFY(prefs::WriteDefaultSettings());
        const auto restore = qScopeGuard([&] { makeWritable(folder.path()); });
        // After the folder turns read-only the save must fail and the default file must stay
        // whole; a save that cut the file short first would leave it damaged.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(!prefs::writeSettings(prefs::settingsPath(), unusualPreferences()));
        QCOMPARE(testsupport::readFile(prefs::settingsPath()), defaultFixture());
    }

    // A save onto a full disk fails and leaves the file that was there (not an empty one).
    void saveOnAFullDiskKeepsOldFile() {
        testsupport::ProgramFolder folder;
        const QString disk = folder.file(QStringLiteral("disk"));
        // onSmallDisk runs the body on a 256k disk at that path and returns the JSON object it
        // builds; a "skip" key makes the test skip with its text, and a "failed" key fails it.
        const QJsonObject outcome = testsupport::onSmallDisk(disk, "256k", [&]() -> QJsonObject {
            const QString path = disk + QStringLiteral("/dar.udu");
            // The first save uses the lower-case spelling, so the file matches defaultFixture,
            // which is checked at the end.
            if (!prefs::writeSettings(path, prefs::defaultPreferences(), prefs::MusicSpelling::LowerCase))
                return {{QStringLiteral("failed"), QStringLiteral("the first save failed")}};
            // With the disk filled, the second save has no room for the new file.
            testsupport::fillDisk(disk);
            const bool saved = prefs::writeSettings(path, unusualPreferences());
            // The file's bytes travel as hexadecimal text inside the JSON result.
            return {{QStringLiteral("saved"), saved},
                    {QStringLiteral("file"), QString::fromLatin1(testsupport::readFile(path).toHex())}};
        });
        if (outcome.contains(QStringLiteral("skip")))
            QSKIP(qPrintable(outcome[QStringLiteral("skip")].toString()));
        QVERIFY2(!outcome.contains(QStringLiteral("failed")), qPrintable(outcome[QStringLiteral("failed")].toString()));
        QVERIFY(!outcome[QStringLiteral("saved")].toBool());
        QCOMPARE(QByteArray::fromHex(outcome[QStringLiteral("file")].toString().toLatin1()), defaultFixture());
    }

    // A font record applied to a text area; values that do not convert take the defaults record's.
    // clang-format off
    void fontFromRecord_data() {
        QTest::addColumn<QStringList>("record");
        QTest::addColumn<QStringList>("defaults");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("styles"); // b i u s, "-" where off
        QTest::addColumn<QString>("colour");

        const QStringList memo{"MS Pゴシック", "10", "False", "False", "False", "False", "0"};
        const QStringList red{"Arial", "12", "False", "False", "False", "False", "255"};
        QTest::newRow("default memo") << memo << memo << "MS Pゴシック" << 10.0 << "----" << "#000000";
        QTest::newRow("all styles") << QStringList{"ＭＳ 明朝", "20", "True", "True", "True", "True", "255"} << memo << "ＭＳ 明朝" << 20.0 << "bius" << "#ff0000";
        // Flags take the same spellings as the reader, so true turns bold on, -1 turns underline
        // on, and FALSE and 0 leave italic and strikeout off.
        QTest::newRow("styles in other spellings") << QStringList{"MS Pゴシック", "10", "true", "FALSE", "-1", "0", "0"} << memo << "MS Pゴシック" << 10.0 << "b-u-" << "#000000";
        // The reader keeps a trailing space in the face, but the font's family drops it.
        QTest::newRow("face with a trailing space") << QStringList{"MS Pゴシック ", "10", "False", "False", "False", "False", "0"} << memo << "MS Pゴシック" << 10.0 << "----" << "#000000";
        QTest::newRow("fractional size") << QStringList{"MS Pゴシック", "10.5", "False", "False", "False", "False", "0"} << memo << "MS Pゴシック" << 10.5 << "----" << "#000000";
        // Colour numbers are blue-green-red: 16744448 is 0xFF8000, giving blue 255, green 128 and
        // red 0, shown as #0080ff.
        QTest::newRow("green and blue") << QStringList{"MS Pゴシック", "10",    "False",   "False", "False",        "False", "16744448"} << memo << "MS Pゴシック" << 10.0 << "----" << "#0080ff";
        QTest::newRow("empty record takes the defaults") << QStringList{"", "", "", "", "", "", ""} << red << "Arial" << 12.0 << "----" << "#ff0000";
        // Each value that fails to convert takes its own slot of the defaults record, so these
        // garbage values give the red record's Arial, 12 and red.
        QTest::newRow("garbage takes the defaults") << QStringList{"  ", "big", "yes", "no", "1x", "?", "red"} << red << "Arial" << 12.0 << "----" << "#ff0000";
        // A size of 0 or below is no size and takes the default 12, while colour 0 is valid and
        // kept as black.
        QTest::newRow("sizes that are no size") << QStringList{"Arial", "0", "False", "False", "False", "False", "0"} << red << "Arial" << 12.0 << "----" << "#000000";
        QTest::newRow("negative size") << QStringList{"Arial", "-3", "False", "False", "False", "False", "0"} << red << "Arial" << 12.0 << "----" << "#000000";
        // Colour numbers outside 0 to 16777215 take the default colour.
        QTest::newRow("colour past 24 bits") << QStringList{"Arial", "12", "False", "False", "False", "False", "16777216"} << red << "Arial" << 12.0 << "----" << "#ff0000";
        QTest::newRow("negative colour") << QStringList{"Arial", "12", "False", "False", "False", "False", "-1"} << red << "Arial" << 12.0 << "----" << "#ff0000";
        // Spaces around the size and the colour number are trimmed before converting.
        QTest::newRow("white with spaces") << QStringList{"Arial", " 12 ", "False", "False", "False", "False", " 16777215 "} << red << "Arial" << 12.0 << "----" << "#ffffff";
    }
    // clang-format on
    void fontFromRecord() {
        QFETCH(QStringList, record);
        QFETCH(QStringList, defaults);
        QFETCH(QString, family);
        QFETCH(double, size);
        QFETCH(QString, styles);
        QFETCH(QString, colour);
        store::FontRecord r;
        store::FontRecord d;
        // Each row holds seven texts, which fill the record's array in order.
        std::copy(record.begin(), record.end(), r.values.begin());
        std::copy(defaults.begin(), defaults.end(), d.values.begin());

        const QFont font = prefs::fontFromRecord(r, d);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSizeF(), size);
        // Builds a four-letter code, one letter for each style that is on and "-" for each that is
        // off, matching the styles column.
        const QString shown = QString(font.bold() ? 'b' : '-') + (font.italic() ? 'i' : '-') +
                              (font.underline() ? 'u' : '-') + (font.strikeOut() ? 's' : '-');
        QCOMPARE(shown, styles);
        QCOMPARE(prefs::colorFromRecord(r, d).name(), colour);
    }

    void defaultRecordsGiveTheStartFonts() {
        const Preferences defaults = prefs::defaultPreferences();
        // The default sizes for the areas in order; every area starts with the same face, no
        // styles and black.
        const double sizes[store::FontAreaCount] = {10, 14, 9, 14, 9};
        for (int area = 0; area < store::FontAreaCount; ++area) {
            const QFont font = prefs::fontFromRecord(defaults.fonts[area], defaults.fonts[area]);
            QCOMPARE(font.family(), QStringLiteral("MS Pゴシック"));
            QCOMPARE(font.pointSizeF(), sizes[area]);
            QVERIFY(!font.bold() && !font.italic() && !font.underline() && !font.strikeOut());
            QCOMPARE(prefs::colorFromRecord(defaults.fonts[area], defaults.fonts[area]), QColor(Qt::black));
        }
    }

    void colourNumbers() {
        // colorFromNumber reads the low byte as red and the high byte as blue, and numberFromColor
        // packs them the same way: (0x12, 0x34, 0x56) gives 0x563412.
        QCOMPARE(prefs::colorFromNumber(0x0000FF), QColor(255, 0, 0));
        QCOMPARE(prefs::colorFromNumber(0xFF0000), QColor(0, 0, 255));
        QCOMPARE(prefs::numberFromColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    }
};

RERAVI_TEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
