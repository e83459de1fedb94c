// Feeds the settings reader random and mutated files: no crash, hang or sanitizer report may come of them.
// Run by scripts/fuzz-settings.sh in the AddressSanitizer and UBSan build. Usage: SettingsFuzz [runs] [seed]
#include "prefs/Settings.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// Lines a real file may hold, and a few that it should not.
const char* const Pieces[] = {
    "[font]",
    "t101=",
    "t102=",
    "t105=",
    "moku=",
    "midi=",
    "deza=",
    "d101=",
    "True",
    "False",
    "true",
    " 840 ",
    "-32768",
    "32768",
    "99999999999",
    "1e308",
    "0x10",
    "-",
    "=",
    "MS Pゴシック",
    "ＭＳ Ｐゴシック",
    "\r\n",
    "\n",
    "\r",
    "\xef\xbb\xbf",
    "\x81\x40",
    "\x82\xa0",
    "\xff\xfe",
    "\x00",
    "  ",
    "CSV形式",
    "Excel形式",
};

QByteArray mutate(QByteArray bytes, QRandomGenerator& random) {
    const int steps = 1 + int(random.bounded(8));
    for (int i = 0; i < steps; ++i) {
        const int at = bytes.isEmpty() ? 0 : int(random.bounded(bytes.size() + 1));
        switch (random.bounded(6)) {
        case 0: // flip a bit
            if (!bytes.isEmpty())
                bytes[at % bytes.size()] = char(bytes[at % bytes.size()] ^ (1 << random.bounded(8)));
            break;
        case 1: // drop a run
            bytes.remove(at, int(random.bounded(64)));
            break;
        case 2: // insert random bytes
            for (int n = int(random.bounded(32)); n > 0; --n)
                bytes.insert(at, char(random.bounded(256)));
            break;
        case 3: { // insert a piece
            const char* piece = Pieces[random.bounded(int(std::size(Pieces)))];
            bytes.insert(at, QByteArray(piece, piece[0] ? int(qstrlen(piece)) : 1));
            break;
        }
        case 4: // repeat a run, sometimes long
            if (!bytes.isEmpty())
                bytes.insert(at, bytes.mid(at, int(random.bounded(128))).repeated(1 + int(random.bounded(200))));
            break;
        case 5: // cut
            bytes.truncate(at);
            break;
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const quint32 seed = argc > 2 ? QByteArray(argv[2]).toUInt() : 20041015u;
    QRandomGenerator random(seed);
    const store::Preferences defaults = prefs::defaultPreferences();
    const QByteArray valid = prefs::defaultSettingsBytes();
    qsizetype longest = 0;
    for (int run = 0; run < runs; ++run) {
        QByteArray bytes;
        if (run % 10 == 0) { // wholly random
            bytes.resize(int(random.bounded(2048)));
            for (char& b : bytes)
                b = char(random.bounded(256));
        } else {
            bytes = mutate(valid, random);
        }
        longest = std::max(longest, bytes.size());
        store::Preferences prefs = defaults;
        prefs::readSettingsBytes(bytes, prefs);
        // What was read is used as the program uses it: applied as fonts and colours, and written back.
        for (int area = 0; area < store::FontAreaCount; ++area) {
            prefs::fontFromRecord(prefs.fonts[area], defaults.fonts[area]);
            prefs::colorFromRecord(prefs.fonts[area], defaults.fonts[area]);
        }
        store::Preferences again = defaults;
        prefs::readSettingsBytes(prefs::settingsBytes(prefs), again);
    }
    std::printf("%d settings files read (seed %u, longest %lld bytes)\n", runs, seed, static_cast<long long>(longest));
    return 0;
}
