// FluidSynth itself: a small MIDI file rendered through its file renderer is not silent, and the player tells a
// file that is not MIDI apart before it looks for a sound device.
#include "platform/TunePlayer.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// A type-0 MIDI file: a piano playing C, E and G, a quarter note each, at 120 beats a minute.
QByteArray smallTune() {
    QByteArray track;
    track.append("\x00\xC0\x00", 3); // piano
    for (const char note : {'\x3C', '\x40', '\x43'}) {
        track.append('\x00').append('\x90').append(note).append('\x64'); // on at once
        track.append('\x60').append('\x80').append(note).append('\x40'); // off after 96 ticks
    }
    track.append("\x00\xFF\x2F\x00", 4); // end of track
    QByteArray file("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
    file.append("MTrk", 4);
    const quint32 size = quint32(track.size());
    file.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    return file + track;
}

// A file of the given format holding the given track chunks, each wrapped in its "MTrk" header.
QByteArray midiFile(int format, const QList<QByteArray>& tracks, int announced = -1) {
    const auto be = [](quint32 value, int size) {
        QByteArray bytes;
        for (int i = size - 1; i >= 0; --i)
            bytes.append(char(value >> (8 * i)));
        return bytes;
    };
    QByteArray file = "MThd" + be(6, 4) + be(quint32(format), 2) +
                      be(quint32(announced < 0 ? tracks.size() : announced), 2) + be(96, 2);
    for (const QByteArray& track : tracks)
        file += "MTrk" + be(quint32(track.size()), 4) + track;
    return file;
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

class TunePlayerTest : public QObject {
    Q_OBJECT
private slots:
    void rendersASmallTuneThatIsNotSilent() {
        QVERIFY2(!platform::soundFontPath().isEmpty(), "no General MIDI soundfont installed");
        QTemporaryDir dir;
        const QString midi = write(dir, QStringLiteral("tune.mid"), smallTune());
        const QString raw = dir.filePath(QStringLiteral("tune.raw"));
        QString error;
        QVERIFY2(platform::renderTune(midi, raw, &error), qPrintable(error));
        const QByteArray samples = testsupport::readFile(raw);
        // Three half-second notes in 16-bit stereo at 44,100 Hz: well over a second of sound.
        QVERIFY(samples.size() > 44100 * 4);
        const auto* values = reinterpret_cast<const qint16*>(samples.constData());
        int loudest = 0;
        for (qsizetype i = 0; i < samples.size() / 2; ++i)
            loudest = qMax(loudest, qAbs(int(values[i])));
        QVERIFY2(loudest > 1000, qPrintable(QString::number(loudest)));
    }

    void notAMidiFileIsToldAtOpen() {
        QTemporaryDir dir;
        const QString text = write(dir, QStringLiteral("var.idu"), "RIFF, but not a tune");
        const QString error = platform::tunePlayer().open(text);
        QVERIFY(error.contains(QStringLiteral("MIDI")));
        QVERIFY(!platform::tunePlayer().open(dir.filePath(QStringLiteral("missing.mid"))).isEmpty());
        QVERIFY(!platform::renderTune(text, dir.filePath(QStringLiteral("x.raw"))));
    }

    // A file is a tune only when it can be read whole: a damaged one is told as a file that is not MIDI, at
    // open, instead of playing nothing and saying nothing.
    void onlyAWholeMidiFileOpens_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        const QByteArray tune = smallTune();
        const QByteArray notes("\x00\x90\x3C\x64\x60\x3C\x00", 7); // the second note by running status
        const QByteArray end("\x00\xFF\x2F\x00", 4);
        QTest::newRow("a whole tune") << tune << true;
        QTest::newRow("running status") << midiFile(0, {notes + end}) << true;
        QTest::newRow("two tracks and an unknown chunk between") << midiFile(1, {end}, 2) +
                                                                        QByteArray("XFIH\x00\x00\x00\x02"
                                                                                   "ab",
                                                                                   10) +
                                                                        "MTrk" + QByteArray("\x00\x00\x00\x04", 4) + end
                                                                 << true;
        QTest::newRow("a tune without its end-of-track event") << midiFile(0, {notes}) << true;
        QTest::newRow("the header and garbage") << QByteArray("MThd") + QByteArray(200, '\x5A') << false;
        QTest::newRow("a whole header, then garbage")
            << tune.left(14) + QByteArray("\x13\x37 garbage, not a chunk at all") << false;
        QTest::newRow("cut to 30 bytes") << tune.left(30) << false;
        QTest::newRow("cut inside the header") << tune.left(10) << false;
        QTest::newRow("cut one byte short") << tune.chopped(1) << false;
        QTest::newRow("a track announced and missing") << midiFile(1, {notes + end}, 2) << false;
        QTest::newRow("no track at all") << midiFile(1, {}) << false;
        QTest::newRow("format 0 with two tracks") << midiFile(0, {end, end}) << false;
        QTest::newRow("a data byte where a status is due")
            << midiFile(0, {QByteArray("\x00\x3C\x64", 3) + end}) << false;
        QTest::newRow("a note cut by its chunk's end") << midiFile(0, {QByteArray("\x00\x90\x3C", 3)}) << false;
        QTest::newRow("a status byte among the data")
            << midiFile(0, {QByteArray("\x00\x90\x3C\x90", 4) + end}) << false;
        QTest::newRow("a meta event longer than its track")
            << midiFile(0, {QByteArray("\x00\xFF\x01\x7F", 4) + "text"}) << false;
        QTest::newRow("a delta time of five bytes")
            << midiFile(0, {QByteArray("\x81\x81\x81\x81\x01\x90\x3C\x64", 8) + end}) << false;
    }
    void onlyAWholeMidiFileOpens() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        QCOMPARE(platform::isWholeMidiFile(bytes), opens);
        QTemporaryDir dir;
        const QString path = write(dir, QStringLiteral("var.idu"), bytes);
        const QString error = platform::tunePlayer().open(path);
        QCOMPARE(error.isEmpty(), opens);
        if (!opens)
            QCOMPARE(error, QStringLiteral("ファイル %1 は MIDI ファイルではないため、再生できません。").arg(path));
        platform::tunePlayer().close();
    }

    // On a machine without sound, ALSA's complaints stay out of the terminal, as FluidSynth's do: once the
    // player is in use, opening ALSA's default device (as FluidSynth's ALSA driver does) prints nothing.
    void alsasComplaintsStayOutOfTheTerminal() {
        QTemporaryDir dir;
        QCOMPARE(platform::tunePlayer().open(write(dir, QStringLiteral("var.idu"), smallTune())), QString());
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (!alsa)
            QSKIP("this FluidSynth does not use ALSA");
        const auto pcmOpen = reinterpret_cast<int (*)(void**, const char*, int, int)>(dlsym(alsa, "snd_pcm_open"));
        const auto pcmClose = reinterpret_cast<int (*)(void*)>(dlsym(alsa, "snd_pcm_close"));
        QVERIFY(pcmOpen && pcmClose);
        const QString capturePath = dir.filePath(QStringLiteral("stderr.txt"));
        QFile capture(capturePath);
        QVERIFY(capture.open(QIODevice::WriteOnly));
        std::fflush(stderr);
        const int saved = ::dup(2);
        ::dup2(capture.handle(), 2);
        void* pcm = nullptr;
        if (pcmOpen(&pcm, "default", 0, 0) == 0)
            pcmClose(pcm);
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        capture.close();
        platform::tunePlayer().close();
        const QByteArray printed = testsupport::readFile(capturePath);
        QVERIFY2(!printed.contains("ALSA lib"), printed.constData());
    }

    // A MIDI file opens without a sound device; playing and closing return at once whether or not one is there.
    void aMidiFileOpensPlaysAndCloses() {
        QTemporaryDir dir;
        const QString midi = write(dir, QStringLiteral("var.idu"), smallTune());
        platform::TunePlayer& player = platform::tunePlayer();
        QCOMPARE(player.open(midi), QString());
        player.playOnce();
        player.playOnce(); // again from the beginning
        player.close();
        player.close();
        player.playOnce(); // closed: nothing to play
    }
};

RERAVI_TEST_MAIN(TunePlayerTest)
#include "TunePlayerTest.moc"
