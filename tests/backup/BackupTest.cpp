// Backups made at start and at exit, and a backup put back, on real files in a program folder of its own.
#include "MainWindowFixture.h"
#include "Probe.h"

#include "backup/Backups.h"
#include "backup/RestoreDialog.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "store/StartupCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableWidget>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The files of the backup folder, hidden leftovers included; the note naming the backup last checked aside.
QStringList backupNames(const ProgramFolder& folder) {
    QStringList names =
        QDir(folder.file(QStringLiteral("バックアップ"))).entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral(".checked"));
    return names;
}

QString backupFolder(const ProgramFolder& folder) {
    return folder.file(QStringLiteral("バックアップ"));
}

// A stand-in backup under the name of a moment: a copy of the database as it is.
void copyAsBackup(const ProgramFolder& folder, const QDateTime& when) {
    QDir().mkpath(backupFolder(folder));
    QVERIFY(QFile::copy(
        folder.databasePath(),
        QDir(backupFolder(folder)).filePath(when.toString(QStringLiteral("'VovUdid-'yyyyMMdd-HHmmss'.mdb'")))));
}

// Overwrites one page in the middle of a file with 0xff: damage SQLite finds in its checks.
void damagePage(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() >= 4 * 4096);
    file.seek(4096 * (file.size() / 4096 / 2));
    file.write(QByteArray(4096, '\xff'));
}

// A database of some size, in rollback-journal mode as a file made elsewhere may be.
void fillDatabase(Started& s) {
    store::CreateDataBase(s.folder.databasePath(), 2004, 9, 15);
    Probe probe(s.folder.databasePath());
    probe.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    probe.exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 200; ++i)
        probe.exec(QStringLiteral("INSERT INTO 奉仕の記録 (年, 月, 日, 時間, メモ) VALUES ('2003', ?, ?, ?, ?)"),
                   {QString::number(1 + i % 12), QString::number(1 + i % 28), i, QString(300, QLatin1Char('m'))});
    probe.exec(QStringLiteral("COMMIT"));
}

// Whether a message holds English words, file names (VovUdid.mdb, broken.mdb) aside.
bool holdsLatinWords(const QString& text) {
    static const QRegularExpression fileName(QStringLiteral("[A-Za-z0-9_.-]*\\.mdb"));
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    return english.match(QString(text).remove(fileName)).hasMatch();
}

// Lock waits are kept short in these tests.
struct ShortWaits {
    ShortWaits() { store::Database::setBusyTimeout(200); }
    ~ShortWaits() { store::Database::setBusyTimeout(5000); }
};

} // namespace

class BackupTest : public QObject {
    Q_OBJECT
private slots:
    // A copy is made when the records changed since the newest one, and only then.
    void aBackupIsMadeOnlyWhenSomethingChanged() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        backup::Backups backups(folder.path());
        const QDateTime now(QDate(2004, 9, 15), QTime(8, 0));
        const QString first = backups.backUpIfChanged(folder.databasePath(), now);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("VovUdid-20040915-080000.mdb"));
        QCOMPARE(backups.backUpIfChanged(folder.databasePath(), now.addSecs(60)), QString());
        store::insertRow(folder.databasePath(), store::QuoteTable, {{QStringLiteral("主題キー"), "愛"}});
        const QString second = backups.backUpIfChanged(folder.databasePath(), now.addSecs(120));
        QVERIFY(!second.isEmpty());
        QCOMPARE(store::countRows(second).quotes, 1);
        QCOMPARE(store::countRows(first).quotes, 0);
        {
            Probe probe(second);
            QCOMPARE(probe.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            QCOMPARE(probe.value("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
        }
        QCOMPARE(backupNames(folder).size(), 2); // no temporary file and no log left
    }

    // The program backs up the checked file at start, and what a run wrote at exit.
    void theProgramBacksUpAtStartAndAtExit() {
        Started s;
        s.addDay(2004, 9, 1, 90);
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QCOMPARE(backupNames(s.folder).size(), 1);
        testsupport::typeOver(s.box(6), QStringLiteral("written during the run"));
        QVERIFY(s.form.close());
        QVERIFY(!QFile::exists(s.folder.databasePath() + "-wal")); // nothing is left beside the file
        const auto backups = backup::Backups(s.folder.path()).list();
        QCOMPARE(backups.size(), size_t(2));
        Probe probe(backups.front().path);
        QCOMPARE(probe.value("SELECT メモ FROM 奉仕の記録 WHERE 日 = '15'").toString(),
                 QStringLiteral("written during the run"));
    }

    // A backup that cannot be written is told once a run and stops nothing.
    void aBackupThatCannotBeWrittenIsToldOnce() {
        Started s;
        s.addDay(2004, 9, 1, 90);
        QFile blocker(s.folder.file(QStringLiteral("バックアップ"))); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QCOMPARE(s.folder.messages.size(), 1);
        QVERIFY(s.folder.messages[0].text.contains(QStringLiteral("バックアップを作れませんでした")));
        testsupport::typeOver(s.box(2), QStringLiteral("4"));
        QVERIFY(s.form.close());
        QCOMPARE(s.folder.messages.size(), 1);
        QCOMPARE(s.dayRow(2004, 9, 15)[0][4].toInt(), 4);
    }

    // Restoring puts the chosen backup in place, after backing up the records as they were, and shows today.
    void aBackupIsPutBack() {
        Started s;
        s.addDay(2004, 9, 1, 90, QStringLiteral("before"));
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        const QString old = backup::Backups(s.folder.path()).list().front().path;
        store::insertRow(s.folder.databasePath(), store::QuoteTable, {{QStringLiteral("主題キー"), "後で書いた"}});
        testsupport::typeOver(s.box(6), QStringLiteral("typed today"));
        s.form.Image1_Click(2);

        s.folder.answers << platform::MsgAnswer::Yes;
        QVERIFY(s.form.restoreBackup(old));
        QCOMPARE(s.folder.messages.size(), 2);
        QCOMPARE(s.folder.messages[0].buttons, platform::MsgButtons::YesNo);
        // A restore that worked says so.
        QCOMPARE(s.folder.messages[1].title, QStringLiteral("ご確認"));
        QVERIFY2(s.folder.messages[1].text.contains(QStringLiteral("のバックアップに戻しました")),
                 qPrintable(s.folder.messages[1].text));
        QVERIFY(s.folder.messages[1].text.endsWith(QStringLiteral("・・・")));
        QVERIFY(s.form.Frame3[0]->isVisible());
        QCOMPARE(s.label("Label2"), QStringLiteral("2004年9月15日（水）の奉仕記録"));
        QCOMPARE(Probe(s.folder.databasePath()).value("SELECT count(*) FROM きらきらノート").toInt(), 0);
        QCOMPARE(s.dayRow(2004, 9, 1)[0][8].toString(), QStringLiteral("before"));
        // The records as they were before the restore are the newest backup.
        const auto backups = backup::Backups(s.folder.path()).list();
        QCOMPARE(store::countRows(backups.front().path).quotes, 1);
        Probe before(backups.front().path);
        QCOMPARE(before.value("SELECT メモ FROM 奉仕の記録 WHERE 日 = '15'").toString(), QStringLiteral("typed today"));
        QVERIFY(s.form.close());
    }

    // A damaged backup is refused in Japanese words alone, before anything is asked, and the records stay as
    // they are; so does a No.
    void aDamagedBackupOrANoChangesNothing() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(6), QStringLiteral("kept"));
        const QString damaged = s.folder.file(QStringLiteral("broken.mdb"));
        QVERIFY(QFile::copy(s.folder.databasePath(), damaged));
        damagePage(damaged);
        QVERIFY(!s.form.restoreBackup(damaged));
        QCOMPARE(s.folder.messages.size(), 1);
        QVERIFY(s.folder.messages[0].text.contains(QStringLiteral("壊れているため")));
        QVERIFY2(!holdsLatinWords(s.folder.messages[0].text), qPrintable(s.folder.messages[0].text));
        s.folder.answers << platform::MsgAnswer::No;
        QVERIFY(!s.form.restoreBackup(backup::Backups(s.folder.path()).list().front().path));
        QCOMPARE(s.box(6)->text(), QStringLiteral("kept"));
        QVERIFY(s.form.close());
        QCOMPARE(s.dayRow(2004, 9, 15)[0][8].toString(), QStringLiteral("kept"));
    }

    // What the program wrote while its connection is still open is in the write-ahead log, not yet in the
    // file: the check reads it through SQLite and backs it up.
    void theBackupHoldsWhatTheLogHolds() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        backup::Backups backups(folder.path());
        const QDateTime now(QDate(2004, 9, 15), QTime(8, 0));
        QVERIFY(!backups.backUpIfChanged(folder.databasePath(), now).isEmpty());
        const std::shared_ptr<store::Database> open = store::Database::open(folder.databasePath());
        store::insertRow(folder.databasePath(), store::QuoteTable, {{QStringLiteral("主題キー"), "愛"}});
        QVERIFY(QFileInfo(folder.databasePath() + "-wal").size() > 0);
        const QString made = backups.backUpIfChanged(folder.databasePath(), now.addSecs(60));
        QVERIFY(!made.isEmpty());
        QCOMPARE(store::countRows(made).quotes, 1);
    }

    // While another program has the file open (a viewer in the middle of a read, or one that has read it and
    // stays open), nothing is put back: the message says why, and what was typed stays in the file.
    void aRestoreWaitsUntilNoOtherProgramHasTheFileOpen_data() {
        QTest::addColumn<bool>("reading");
        QTest::newRow("an open read") << true;
        QTest::newRow("open after a read") << false;
    }
    void aRestoreWaitsUntilNoOtherProgramHasTheFileOpen() {
        QFETCH(bool, reading);
        ShortWaits shortWaits;
        Started s;
        s.addDay(2004, 9, 1, 90, QStringLiteral("before"));
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        const QString old = backup::Backups(s.folder.path()).list().front().path;
        std::optional<Probe> viewer(std::in_place, s.folder.databasePath());
        if (reading)
            viewer->exec(QStringLiteral("BEGIN"));
        QCOMPARE(viewer->value(QStringLiteral("SELECT count(*) FROM 奉仕の記録")).toInt(), 2);
        testsupport::typeOver(s.box(6), QStringLiteral("typed today"));
        s.folder.answers << platform::MsgAnswer::Yes;
        QVERIFY(!s.form.restoreBackup(old));
        QCOMPARE(s.folder.messages.size(), 2);
        const platform::MsgRequest& told = s.folder.messages[1];
        QVERIFY2(told.text.contains(QStringLiteral("他のプログラムが開いているため")), qPrintable(told.text));
        QVERIFY(told.text.endsWith(QStringLiteral("・・・")));
        QCOMPARE(told.title, QStringLiteral("ご確認"));
        QVERIFY(!holdsLatinWords(told.text));
        viewer.reset();
        QCOMPARE(Probe(s.folder.databasePath()).value("SELECT メモ FROM 奉仕の記録 WHERE 日 = '15'").toString(),
                 QStringLiteral("typed today"));
        QCOMPARE(s.dayRow(2004, 9, 1)[0][8].toString(), QStringLiteral("before"));
        QCOMPARE(s.box(6)->text(), QStringLiteral("typed today"));
        QVERIFY(s.form.close());
        QCOMPARE(s.dayRow(2004, 9, 15)[0][8].toString(), QStringLiteral("typed today"));
    }

    // Held alone, the file can be read by no other connection; let go, it is in write-ahead mode again.
    void aFileHeldAloneShutsOthersOutUntilLetGo() {
        ShortWaits shortWaits;
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        {
            store::SoleUse held(folder.databasePath());
            QVERIFY(!QFile::exists(folder.databasePath() + "-wal"));
            QVERIFY_THROWS_EXCEPTION(store::StoreError, store::selectRows(folder.databasePath(),
                                                                          QStringLiteral("SELECT * FROM 奉仕の記録")));
            QVERIFY_THROWS_EXCEPTION(store::StoreError, store::SoleUse(folder.databasePath()));
        }
        Probe probe(folder.databasePath());
        QCOMPARE(probe.value("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(probe.value("SELECT count(*) FROM 奉仕の記録").toInt(), 1);
    }

    // When the records as they are cannot be backed up, nothing is put back.
    void noRestoreWithoutABackupOfTheRecordsAsTheyAre() {
        Started s;
        s.addDay(2004, 9, 1, 90, QStringLiteral("now"));
        const QString elsewhere = s.folder.file(QStringLiteral("elsewhere.mdb"));
        QVERIFY(QFile::copy(s.folder.databasePath(), elsewhere));
        Probe(elsewhere).exec(QStringLiteral("UPDATE 奉仕の記録 SET メモ = 'elsewhere'"));
        QFile blocker(backupFolder(s.folder)); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        QCOMPARE(s.folder.messages.size(), 1); // the backup at start, told
        s.folder.answers << platform::MsgAnswer::Yes;
        QVERIFY(!s.form.restoreBackup(elsewhere));
        QCOMPARE(s.folder.messages.size(), 3);
        QVERIFY2(s.folder.messages[2].text.contains(QStringLiteral("書き込めないため")),
                 qPrintable(s.folder.messages[2].text));
        QVERIFY(!holdsLatinWords(s.folder.messages[2].text));
        QCOMPARE(s.dayRow(2004, 9, 1)[0][8].toString(), QStringLiteral("now"));
        QVERIFY(s.form.close());
    }

    // Starts that add today's empty row and delete it again at close write no backup after the first.
    void startsThatChangeNothingAddNoBackup() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        const auto run = [&] {
            Form1 form;
            QCOMPARE(form.Form_Load(), Form1::LoadResult::Loaded);
            form.show();
            QVERIFY(form.close());
        };
        run(); // today's row, made with the file, goes: a change
        const size_t after = backup::Backups(folder.path()).list().size();
        for (int i = 0; i < 3; ++i)
            run();
        QCOMPARE(store::selectRows(folder.databasePath(), QStringLiteral("SELECT * FROM 奉仕の記録")).size(),
                 size_t(0));
        const auto backups = backup::Backups(folder.path()).list();
        QCOMPARE(backups.size(), after);
        // The newest backup holds the records as they are.
        QCOMPARE(store::countRows(backups.front().path).days, 0);
    }

    // Many backups in one day push no backup of an earlier day out: every backup of today stays, and the
    // newest of each of the 14 days before.
    void manyBackupsTodayKeepTheDaysBefore() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        for (int day = 20; day >= 1; --day) {
            copyAsBackup(folder, QDateTime(QDate(2004, 9, 15).addDays(-day), QTime(9, 0)));
            copyAsBackup(folder, QDateTime(QDate(2004, 9, 15).addDays(-day), QTime(21, 0)));
        }
        backup::Backups backups(folder.path());
        for (int run = 0; run < 15; ++run) {
            store::insertRow(folder.databasePath(), store::QuoteTable, {{QStringLiteral("主題キー"), run}});
            QVERIFY(!backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2004, 9, 15), QTime(8, run)))
                         .isEmpty());
        }
        QStringList kept;
        for (const auto& entry : backups.list())
            kept << entry.when.toString(QStringLiteral("MM-dd HH:mm"));
        QStringList expected;
        for (int run = 14; run >= 0; --run)
            expected << QStringLiteral("09-15 08:%1").arg(run, 2, 10, QLatin1Char('0'));
        for (int day = 1; day <= 14; ++day)
            expected << QDate(2004, 9, 15).addDays(-day).toString(QStringLiteral("MM-dd 21:00"));
        expected << QStringLiteral("08-31 21:00"); // the newest of August
        QCOMPARE(kept, expected);
    }

    // A clock set back deletes no backup dated after it; a clock set ahead once does not date every later
    // backup after that one. A backup is named for the moment it is made.
    void aWrongClockCostsNoBackup() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        backup::Backups backups(folder.path());
        const auto change = [&](int n) {
            store::insertRow(folder.databasePath(), store::QuoteTable, {{QStringLiteral("主題キー"), n}});
        };
        // Years, months and days of history up to 2026-12-12.
        QStringList history;
        for (int year = 2018; year <= 2025; ++year)
            copyAsBackup(folder, QDateTime(QDate(year, 12, 31), QTime(20, 0)));
        for (int month = 1; month <= 11; ++month)
            copyAsBackup(folder, QDateTime(QDate(2026, month, 28), QTime(20, 0)));
        for (const auto& entry : backups.list())
            history << QFileInfo(entry.path).fileName();
        // The clock stands in 2024: everything after it stays.
        change(1);
        const QString back = backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2024, 3, 1), QTime(7, 0)));
        QCOMPARE(QFileInfo(back).fileName(), QStringLiteral("VovUdid-20240301-070000.mdb"));
        for (const QString& name : history)
            QVERIFY2(QFileInfo::exists(QDir(backupFolder(folder)).filePath(name)), qPrintable(name));
        // The clock stood in 2030 once; the backups made after it was put right carry their own moments.
        change(2);
        QVERIFY(!backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2030, 1, 1), QTime(7, 0))).isEmpty());
        for (int day = 1; day <= 3; ++day) {
            change(10 + day);
            const QString made =
                backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2026, 12, 12 + day), QTime(7, 0)));
            QCOMPARE(QFileInfo(made).fileName(), QStringLiteral("VovUdid-202612%1-070000.mdb").arg(12 + day));
        }
        QVERIFY(QFileInfo::exists(QDir(backupFolder(folder)).filePath(QStringLiteral("VovUdid-20300101-070000.mdb"))));
        // Nothing changed since the last of them: no backup, also with the one from 2030 newest by its name.
        QCOMPARE(backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2026, 12, 16), QTime(7, 0))),
                 QString());
    }

    // A lock that keeps the backup from reading is waited for as long as any write waits, then reported.
    void aLockedFileIsWaitedForAndReported() {
        ShortWaits shortWaits;
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        Probe other(folder.databasePath());
        other.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        backup::Backups backups(folder.path());
        try {
            backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2004, 9, 15), QTime(8, 0)));
            QFAIL("a backup was made under the lock");
        } catch (const store::StoreError& e) {
            QCOMPARE(e.trouble(), store::FileTrouble::Locked);
        }
        QCOMPARE(backupNames(folder), QStringList());
        other.exec(QStringLiteral("COMMIT"));
    }

    // What a killed backup or a killed putting back left behind goes at the next start; nothing else does.
    void leftoversOfKilledBackupsGoAtTheNextStart() {
        Started s;
        s.addDay(2004, 9, 1, 90);
        QDir().mkpath(backupFolder(s.folder));
        const QDir backups(backupFolder(s.folder));
        const QStringList leftovers = {QStringLiteral(".VovUdid-20040914-080000.mdb.0a1b2c.new"),
                                       QStringLiteral(".VovUdid-20040914-080000.mdb.0a1b2c.new-journal")};
        const QStringList others = {QStringLiteral("メモ.txt"), QStringLiteral("VovUdid-20040914-080000.mdb.new")};
        for (const QString& name : leftovers + others) {
            QFile f(backups.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        QFile beside(s.folder.file(QStringLiteral(".VovUdid.mdb.0a1b2c.new")));
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.close();
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        for (const QString& name : leftovers)
            QVERIFY2(!backups.exists(name), qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(backups.exists(name), qPrintable(name));
        QVERIFY(!beside.exists());
        QVERIFY(s.form.close());
    }

    // A backup noted as checked spares the start its whole-file check only while the database holds that
    // backup's pages, byte for byte, and nothing else beside it.
    // The note vouches for the records only as long as they are what was checked. Noted at once, it names the
    // backup and the pages are compared; noted once the file system's clock has moved on, it also holds both
    // files' stamps, and a file whose stamp is unchanged is taken as unchanged. Either way a change is seen,
    // even one that puts the modification time back, and such a change is backed up.
    void aCheckedBackupVouchesOnlyForItsOwnPages_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("vouched");
        QTest::addColumn<bool>("stamped");
        for (const bool stamped : {false, true}) {
            const char* how = stamped ? ", stamped" : "";
            QTest::addRow("nothing changed%s", how) << "" << true << stamped;
            QTest::addRow("one byte of a page%s", how) << "byte" << false << stamped;
            QTest::addRow("one byte, the time put back%s", how) << "byte, time" << false << stamped;
            QTest::addRow("a log beside the file%s", how) << "log" << false << stamped;
            QTest::addRow("the checked backup gone%s", how) << "gone" << false << stamped;
            QTest::addRow("a note naming a file elsewhere%s", how) << "elsewhere" << false << stamped;
            QTest::addRow("no note%s", how) << "no note" << false << stamped;
        }
    }
    void aCheckedBackupVouchesOnlyForItsOwnPages() {
        QFETCH(QString, change);
        QFETCH(bool, vouched);
        QFETCH(bool, stamped);
        Started s;
        fillDatabase(s);
        const QString path = s.folder.databasePath();
        backup::Backups backups(s.folder.path());
        const QString made = backups.backUpIfChanged(path, QDateTime(QDate(2004, 9, 15), QTime(8, 0)));
        if (stamped)
            QTest::qSleep(50); // the file system's clock moves past the last writes
        if (change != "no note")
            backups.noteChecked(path);
        const QString note = QDir(backupFolder(s.folder)).filePath(QStringLiteral(".checked"));
        if (stamped && change != "no note") {
            QFile written(note);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll().count('\n'), 3); // the name and two stamps
        }
        if (change.startsWith("byte")) {
            struct stat before {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(file.size() / 2 + 1000);
            const char old = file.peek(1).at(0);
            file.write(QByteArray(1, char(old ^ 0x01)));
            file.close();
            // Put back to the nanosecond, as a copying tool keeping times would: only the change time tells.
            const timespec times[2] = {before.st_atim, before.st_mtim};
            if (change.endsWith("time"))
                QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        } else if (change == "log") {
            QFile log(path + QStringLiteral("-wal"));
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(QByteArray(32, 'x'));
        } else if (change == "gone") {
            QVERIFY(QFile::remove(made));
        } else if (change == "elsewhere") {
            QVERIFY(QFile::copy(path, s.folder.file(QStringLiteral("VovUdid-20040915-090000.mdb"))));
            QFile written(note);
            QVERIFY(written.open(QIODevice::WriteOnly));
            written.write("../VovUdid-20040915-090000.mdb");
        }
        QCOMPARE(backups.unchangedSinceChecked(path), vouched);
        if (change.startsWith("byte")) // changed records are copied aside, whatever the note says
            QVERIFY(!backups.backUpIfChanged(path, QDateTime(QDate(2004, 9, 16), QTime(8, 0))).isEmpty());
    }

    // Another program that opens the file while the program runs and closes it again leaves the program's log
    // alone: the start compares and copies the records without giving up the locks that tell that program it is
    // not the last one using the file (it would then take the log away and what is typed next would be lost).
    void anotherProgramClosingTheFileLeavesTheLogAlone() {
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite3.isEmpty())
            QSKIP("the sqlite3 program is not installed");
        Started s; // a first start: no backup yet, so the start copies the records and notes them as checked
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        const QString path = s.folder.databasePath();
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")));
        QProcess other;
        other.start(sqlite3, {path, QStringLiteral("SELECT count(*) FROM 奉仕の記録;")});
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")));
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-shm")));
        // What is typed next reaches the file that program sees.
        testsupport::typeOver(s.box(6), QStringLiteral("after the other program"));
        s.clickDay(16);
        other.start(sqlite3, {path, QStringLiteral("SELECT メモ FROM 奉仕の記録 WHERE 日 = '15';")});
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()).trimmed(), QStringLiteral("after the other program"));
    }

    // The records held alone for a restore are backed up without this program reading the file itself, which
    // would give up the hold: another program still cannot write until the restore lets go.
    void aHeldFileStaysHeldThroughItsBackup() {
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite3.isEmpty())
            QSKIP("the sqlite3 program is not installed");
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        backup::Backups backups(folder.path());
        QVERIFY(!backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2004, 9, 15), QTime(8, 0))).isEmpty());
        store::SoleUse held(folder.databasePath());
        QVERIFY(backups.backUpIfChanged(held, QDateTime(QDate(2004, 9, 15), QTime(9, 0))).isEmpty()); // unchanged
        QProcess other;
        other.start(sqlite3, {folder.databasePath(), QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;")});
        QVERIFY(other.waitForFinished(10000));
        QVERIFY(other.exitCode() != 0);
        QVERIFY(QString::fromUtf8(other.readAllStandardError()).contains(QStringLiteral("locked")));
    }

    // The records a run leaves are checked before they are copied aside: a file the next start would refuse
    // as damaged never becomes a backup, and a sound one is noted as checked.
    void onlyAFileThatPassesTheCheckAtExitBecomesABackup() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        const backup::Backups backups(folder.path());
        // One run typing a memo, and another program taking a table away from the file during it.
        const auto run = [&](const QString& memo, bool dropTable) {
            Form1 form;
            QCOMPARE(form.Form_Load(), Form1::LoadResult::Loaded);
            form.show();
            testsupport::typeOver(form.findChild<QWidget*>(QStringLiteral("Text1(6)")), memo);
            if (dropTable)
                Probe(folder.databasePath()).exec(QStringLiteral("DROP TABLE 区域"));
            QVERIFY(form.close());
        };
        run(QStringLiteral("written during the run"), false);
        QCOMPARE(backups.list().size(), size_t(2)); // at start and at exit
        QVERIFY(backups.unchangedSinceChecked(folder.databasePath()));

        run(QStringLiteral("written before the table went"), true);
        QCOMPARE(backups.list().size(), size_t(2)); // the start found nothing new to copy; the exit copies nothing
        for (const backup::Backups::Entry& entry : backups.list())
            store::checkBackupContents(entry.path);
        QVERIFY(!backups.unchangedSinceChecked(folder.databasePath()));
    }

    // A damaged database at start: when a readable backup exists, the user may put the newest readable one
    // back; the damaged file is kept aside under a new name. Without one, the classic message stays.
    void aDamagedDatabaseAtStartOffersTheNewestReadableBackup_data() {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("yes");
        QTest::newRow("a readable backup, put back") << true << true;
        QTest::newRow("a readable backup, declined") << true << false;
        QTest::newRow("only an unreadable backup") << false << true;
    }
    void aDamagedDatabaseAtStartOffersTheNewestReadableBackup() {
        QFETCH(bool, readable);
        QFETCH(bool, yes);
        Started s;
        fillDatabase(s);
        s.addDay(2004, 9, 1, 90, QStringLiteral("in the backup"));
        backup::Backups backups(s.folder.path());
        backups.backUpIfChanged(s.folder.databasePath(), QDateTime(QDate(2004, 9, 10), QTime(8, 0)));
        Probe(s.folder.databasePath()).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        // A newer backup that cannot be read, and an older one that can when the test wants it.
        copyAsBackup(s.folder, QDateTime(QDate(2004, 9, 12), QTime(8, 0)));
        damagePage(backups.list().front().path);
        if (!readable)
            damagePage(backups.list().back().path);
        damagePage(s.folder.databasePath());
        const QByteArray damaged = testsupport::readFile(s.folder.databasePath());
        s.folder.answers << (yes ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);

        const Form1::LoadResult result = s.load();
        QCOMPARE(s.folder.messages.size(), 1);
        const platform::MsgRequest& asked = s.folder.messages[0];
        const QStringList aside = QDir(s.folder.path()).entryList({QStringLiteral("VovUdid-*.mdb")}, QDir::Files);
        if (!readable) {
            QCOMPARE(result, Form1::LoadResult::DamagedData);
            QVERIFY(asked.text.startsWith(QStringLiteral("データが壊れているようです。VovUdidを修正するか")));
            QCOMPARE(testsupport::readFile(s.folder.databasePath()), damaged);
            QCOMPARE(aside, QStringList());
            return;
        }
        QCOMPARE(asked.title, QStringLiteral("ご確認"));
        QCOMPARE(asked.buttons, platform::MsgButtons::YesNo);
        QVERIFY2(asked.text.contains(QStringLiteral("2004/09/10 08:00:00 のバックアップは読める")),
                 qPrintable(asked.text));
        QVERIFY(asked.text.endsWith(QStringLiteral("・・・")));
        if (!yes) {
            QCOMPARE(result, Form1::LoadResult::DamagedData);
            QCOMPARE(testsupport::readFile(s.folder.databasePath()), damaged);
            QCOMPARE(aside, QStringList());
            return;
        }
        QCOMPARE(result, Form1::LoadResult::Loaded);
        QCOMPARE(aside.size(), 1);
        QVERIFY(asked.text.contains(aside[0]));
        QCOMPARE(testsupport::readFile(s.folder.file(aside[0])), damaged);
        QCOMPARE(s.dayRow(2004, 9, 1)[0][8].toString(), QStringLiteral("in the backup"));
        QVERIFY(s.form.close());
    }

    // Backups that cannot be read are marked, cannot be chosen, and are only read: no log file appears
    // beside one, even beside a damaged file in write-ahead mode put there by someone else.
    void theDialogLetsNoUnreadableBackupBeChosen() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        backup::Backups backups(folder.path());
        backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2004, 9, 14), QTime(8, 0)));
        // A foreign file in write-ahead mode, damaged, newest by its name.
        const QString foreign = QDir(backupFolder(folder)).filePath(QStringLiteral("VovUdid-20040915-080000.mdb"));
        {
            Probe probe(foreign);
            probe.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            probe.exec(QStringLiteral("CREATE TABLE 奉仕の記録 (x)"));
            for (int i = 0; i < 200; ++i)
                probe.exec(QStringLiteral("INSERT INTO 奉仕の記録 VALUES (?)"), {QString(300, QLatin1Char('x'))});
        }
        QVERIFY(!QFile::exists(foreign + "-wal"));
        damagePage(foreign);
        backup::RestoreDialog dialog(backups.list());
        QCOMPARE(dialog.BackupList->item(0, 1)->text(), QStringLiteral("読めません"));
        QCOMPARE(dialog.BackupList->item(1, 3)->text(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(foreign + "-wal"));
        QVERIFY(!QFile::exists(foreign + "-shm"));
        // The readable one is chosen at first; the unreadable one cannot be restored.
        QCOMPARE(dialog.chosenBackup(), backups.list().back().path);
        QVERIFY(dialog.RestoreButton->isEnabled());
        dialog.BackupList->selectRow(0);
        QVERIFY(!dialog.RestoreButton->isEnabled());
        emit dialog.BackupList->cellDoubleClicked(0, 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        dialog.BackupList->selectRow(1);
        QVERIFY(dialog.RestoreButton->isEnabled());
    }

    void theDialogListsTheBackupsNewestFirstWithTheirRows() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        backup::Backups backups(folder.path());
        backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2004, 9, 15), QTime(8, 0)));
        store::insertRow(folder.databasePath(), store::PersonTable, {{QStringLiteral("氏名"), "O'Brien"}});
        backups.backUpIfChanged(folder.databasePath(), QDateTime(QDate(2004, 9, 16), QTime(21, 5, 7)));
        backup::RestoreDialog dialog(backups.list());
        QCOMPARE(dialog.BackupList->rowCount(), 2);
        QCOMPARE(dialog.BackupList->item(0, 0)->text(), QStringLiteral("2004/09/16 21:05:07"));
        QCOMPARE(dialog.BackupList->item(0, 3)->text(), QStringLiteral("1"));
        QCOMPARE(dialog.BackupList->item(1, 3)->text(), QStringLiteral("0"));
        QCOMPARE(dialog.BackupList->item(1, 1)->text(), QStringLiteral("1"));
        QCOMPARE(dialog.chosenBackup(), backups.list().front().path);
        QVERIFY(dialog.NoBackups->isHidden());
    }
};

RERAVI_TEST_MAIN(BackupTest)
#include "BackupTest.moc"
