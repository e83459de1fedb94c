// FluidSynth itself: a small MIDI file rendered through its file renderer is not silent, and the player tells a
// file that is not MIDI apart before it looks for a sound device.
#include "platform/TunePlayer.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
