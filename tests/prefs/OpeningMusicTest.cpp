// The opening tune against a recording player: started at start-up when the switch is on, the dialog's "ON" and
// "OFF", closed at shut-down; a missing var.idu and a file that is not MIDI.
#include "TestSupport.h"
#include "platform/TunePlayer.h"
#include "prefs/Form3.h"
#include "prefs/Settings.h"
#include "shell/Form1.h"

#include <QAction>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using shell::Form1;

namespace {

// Records the commands it is sent; open answers with the error it is given.
struct Recorder : platform::TunePlayer {
    QStringList commands;
    QString openError;
    QString open(const QString& path) override {
        commands << QStringLiteral("open ") + path;
        return openError;
    }
    void playOnce() override { commands << QStringLiteral("play"); }
    void close() override { commands << QStringLiteral("close"); }
};

const QByteArray TuneBytes("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x04\x00\xFF\x2F\x00", 26);

struct Started {
    testsupport::ProgramFolder folder;
    Recorder recorder;
    Form1 form;
    QString tune = folder.file(QStringLiteral("var.idu"));

    explicit Started(bool withTune = true, bool musicOn = true, bool record = true) {
        if (record)
            platform::setTunePlayer(&recorder);
        if (withTune) {
            QFile file(tune);
            if (file.open(QIODevice::WriteOnly))
                file.write(TuneBytes);
        }
        if (!musicOn) {
            store::Preferences p = prefs::defaultPreferences();
            p.music = false;
            prefs::writeSettings(prefs::settingsPath(), p);
        }
        form.Form_Load();
    }
    ~Started() { platform::setTunePlayer(nullptr); }

    void withDialog(const std::function<void(prefs::Form3&)>& body) {
        // A timer of this call: when no dialog showed it goes with the call, never firing into a later one.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &form, [&] {
            if (auto* dialog = form.findChild<prefs::Form3*>()) {
                body(*dialog);
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        timer.start(0);
        form.a10x[5]->trigger();
    }
};

} // namespace

class OpeningMusicTest : public QObject {
    Q_OBJECT
private slots:
    void playsOnceAtStartAndClosesAtShutDown() {
        Started s;
        QCOMPARE(s.recorder.commands, (QStringList{QStringLiteral("open ") + s.tune, QStringLiteral("play")}));
        // Opening the dialog with the switch on does not start it again.
        s.withDialog([](prefs::Form3& d) { QVERIFY(d.Option1[0]->isChecked()); });
        QCOMPARE(s.recorder.commands.size(), 2);
        QVERIFY(s.form.Form_Unload());
        QCOMPARE(s.recorder.commands.last(), QStringLiteral("close"));
        QVERIFY(s.folder.messages.isEmpty());
    }

    // Off at start: silent; "ON" starts it at once, "OFF" stops it at once, "OK" stores the last choice.
    void optionsStartAndStopAtOnce() {
        Started s(true, false);
        QVERIFY(s.recorder.commands.isEmpty());
        s.withDialog([&](prefs::Form3& d) {
            QVERIFY(d.Option1[1]->isChecked());
            QTest::mouseClick(d.Option1[0], Qt::LeftButton);
            QCOMPARE(s.recorder.commands, (QStringList{QStringLiteral("open ") + s.tune, QStringLiteral("play")}));
            QTest::mouseClick(d.Option1[0], Qt::LeftButton); // the option already chosen: nothing
            QCOMPARE(s.recorder.commands.size(), 2);
            QTest::mouseClick(d.Option1[1], Qt::LeftButton);
            QCOMPARE(s.recorder.commands.last(), QStringLiteral("close"));
            QTest::mouseClick(d.Option1[0], Qt::LeftButton);
            d.Command3_Click();
        });
        QCOMPARE(s.recorder.commands.size(), 5);
        QVERIFY(s.form.state().prefs.music);
        QVERIFY(testsupport::readFile(prefs::settingsPath()).contains("midi=True\r\n"));
        s.form.Form_Unload();
        QCOMPARE(s.recorder.commands.last(), QStringLiteral("close"));
    }

    void offAtShutDownSendsNothing() {
        Started s(true, false);
        s.form.Form_Unload();
        QVERIFY(s.recorder.commands.isEmpty());
    }

    // Without var.idu: no sound, no message, and the switch still follows the user.
    void missingTuneIsSilent() {
        Started s(false, false);
        s.withDialog([](prefs::Form3& d) { d.Option1_Click(0); });
        QVERIFY(s.form.state().prefs.music);
        QVERIFY(s.recorder.commands.isEmpty());
        QVERIFY(s.folder.messages.isEmpty());
        s.form.Form_Unload();
        QVERIFY(s.recorder.commands.isEmpty());
    }

    void aFailedOpenIsToldAndNothingPlays() {
        testsupport::ProgramFolder folder;
        Recorder recorder;
        recorder.openError = QStringLiteral("再生できません。");
        platform::setTunePlayer(&recorder);
        QFile file(folder.file(QStringLiteral("var.idu")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        {
            Form1 form;
            form.Form_Load();
            QCOMPARE(recorder.commands.size(), 1); // open, no play
            QCOMPARE(folder.messages.size(), 1);
            QCOMPARE(folder.messages.first().text, QStringLiteral("再生できません。"));
            QCOMPARE(folder.messages.first().icon, platform::MsgIcon::Critical);
            QCOMPARE(folder.messages.first().title, QStringLiteral("JW用　reravi"));
        }
        platform::setTunePlayer(nullptr);
    }

    // FluidSynth itself tells a var.idu that is not MIDI, also on a machine without a sound device.
    void notAMidiFileIsToldByTheRealPlayer() {
        testsupport::ProgramFolder folder;
        QFile file(folder.file(QStringLiteral("var.idu")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is a text file");
        file.close();
        Form1 form;
        QCOMPARE(form.Form_Load(), Form1::LoadResult::Loaded);
        QCOMPARE(folder.messages.size(), 1);
        QVERIFY(folder.messages.first().text.contains(QStringLiteral("MIDI")));
        QCOMPARE(folder.messages.first().icon, platform::MsgIcon::Critical);
        form.Form_Unload();
    }
};

RERAVI_TEST_MAIN(OpeningMusicTest)
#include "OpeningMusicTest.moc"
