// Backups made at start and at exit, and a backup put back, on real files in a program folder of its own.
#include "MainWindowFixture.h"
#include "Probe.h"

#include "backup/Backups.h"
#include "backup/RestoreDialog.h"
#include "store/Backup.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>

namespace {

QStringList backupNames(const ProgramFolder& folder) {
    return QDir(folder.file(QStringLiteral("バックアップ")))
        .entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden);
}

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
        QCOMPARE(s.folder.messages.size(), 1);
        QCOMPARE(s.folder.messages[0].buttons, platform::MsgButtons::YesNo);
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

    // A damaged backup is refused and the records stay as they are; so does a No.
    void aDamagedBackupOrANoChangesNothing() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(6), QStringLiteral("kept"));
        const QString damaged = s.folder.file(QStringLiteral("broken.mdb"));
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
        f.close();
        s.folder.answers << platform::MsgAnswer::Yes;
        QVERIFY(!s.form.restoreBackup(damaged));
        QCOMPARE(s.folder.messages.size(), 2);
        QVERIFY(s.folder.messages[1].text.contains(QStringLiteral("壊れているため")));
        s.folder.answers << platform::MsgAnswer::No;
        QVERIFY(!s.form.restoreBackup(backup::Backups(s.folder.path()).list().front().path));
        QCOMPARE(s.box(6)->text(), QStringLiteral("kept"));
        QVERIFY(s.form.close());
        QCOMPARE(s.dayRow(2004, 9, 15)[0][8].toString(), QStringLiteral("kept"));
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
