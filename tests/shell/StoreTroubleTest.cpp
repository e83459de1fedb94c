// The main window when the database file is in trouble: locked by another program while the user works,
// damaged, incomplete, read-only, or locked at start. Nothing typed is lost, nothing ends the program, and
// every cause gets a message that says what it is.
#include "MainWindowFixture.h"
#include "Probe.h"

#include "platform/ImageBox.h"
#include "platform/ListBox.h"
#include "review/ReviewPage.h"
#include "shell/StartupMessages.h"
#include "store/Database.h"
#include "store/StartupCheck.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList sideFiles(const QString& path) {
    QStringList found;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFile::exists(path + QLatin1String(suffix)))
            found << QString::fromLatin1(suffix);
    return found;
}

} // namespace

class StoreTroubleTest : public QObject {
    Q_OBJECT
private slots:
    void init() { store::Database::setBusyTimeout(200); }
    void cleanup() { store::Database::setBusyTimeout(5000); }

    // With the file locked by another program, every user action that must write says so and keeps what was
    // typed; once the lock is gone, the same action saves it.
    void aLockedFileNeverEndsTheProgramNorDropsTheTyping_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("day click") << "day";
        QTest::newRow("day in the next month's pane") << "next pane";
        QTest::newRow("month arrow, then a day") << "arrow";
        QTest::newRow("palette key, then a day") << "palette";
        QTest::newRow("calculator 入力, then a day") << "calculator";
        QTest::newRow("review totals") << "review";
    }
    void aLockedFileNeverEndsTheProgramNorDropsTheTyping() {
        QFETCH(QString, action);
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(2), QStringLiteral("3"));
        testsupport::typeOver(s.box(6), QStringLiteral("it's \"typed\""));
        testsupport::typeOver(s.box(0), QStringLiteral("2"));
        const auto act = [&] {
            if (action == QLatin1String("arrow"))
                s.page()->Image5->clicked();
            if (action == QLatin1String("palette")) {
                s.box(3)->setFocus();
                s.page()->Command1[7]->click();
            }
            if (action == QLatin1String("calculator")) {
                s.page()->Text2[1]->setText(QStringLiteral("30"));
                s.page()->Command2->click();
            }
            if (action == QLatin1String("review"))
                s.form.Image1_Click(2);
            else if (action == QLatin1String("next pane"))
                s.clickDay(2, +1);
            else
                s.clickDay(20);
        };
        {
            HeldLock lock(s.folder.databasePath());
            act();
            QVERIFY(!s.folder.messages.isEmpty());
            QCOMPARE(s.folder.messages.last().title, QStringLiteral("ご確認"));
            QVERIFY2(s.folder.messages.last().text.contains(QStringLiteral("他のプログラムが使用中")),
                     qPrintable(s.folder.messages.last().text));
            if (action != QLatin1String("review")) {
                QCOMPARE(s.label("Label2"), QStringLiteral("2004年9月15日（水）の奉仕記録"));
                QCOMPARE(s.box(6)->text(), QStringLiteral("it's \"typed\""));
                QCOMPARE(s.box(2)->text(), QStringLiteral("3"));
            }
        }
        if (action == QLatin1String("review"))
            s.form.Image1_Click(0);
        s.folder.messages.clear();
        act();
        QVERIFY(s.folder.messages.isEmpty());
        const auto row = s.dayRow(2004, 9, 15);
        QCOMPARE(row.size(), size_t(1));
        QCOMPARE(row[0][4].toInt(), 3);
        QCOMPARE(row[0][8].toString(), QStringLiteral("it's \"typed\""));
        QVERIFY(s.form.close());
    }

    // A save that fails at close is not taken as done: answering No keeps the window and the typing, and the
    // next close saves it.
    void aFailedSaveAtCloseStaysPending() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(6), QStringLiteral("メモ"));
        {
            HeldLock lock(s.folder.databasePath());
            s.folder.answers << platform::MsgAnswer::No;
            QVERIFY(!s.form.close());
            QCOMPARE(s.folder.messages.size(), 1);
            // The cause in words, as every other store error box gives it, not the engine's English alone.
            QCOMPARE(s.folder.messages[0].text,
                     QStringLiteral("入力した内容を保存できませんでした。\r\n"
                                    "VovUdid.mdb は他のプログラムが使用中のため、書き込めませんでした。\r\n"
                                    "保存しないで終了しますか・・・"));
            QCOMPARE(s.box(6)->text(), QStringLiteral("メモ"));
        }
        s.folder.messages.clear();
        QVERIFY(s.form.close());
        QVERIFY(s.folder.messages.isEmpty());
        const auto row = s.dayRow(2004, 9, 15);
        QCOMPARE(row.size(), size_t(1));
        QCOMPARE(row[0][8].toString(), QStringLiteral("メモ"));
    }

    // Answering Yes ends the program without the day, and without an error on the way out.
    void quittingWithoutSavingEndsCleanly() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(6), QStringLiteral("given up"));
        HeldLock lock(s.folder.databasePath());
        s.folder.answers << platform::MsgAnswer::Yes;
        QVERIFY(s.form.close());
        QCOMPARE(s.folder.messages.size(), 1);
        lock.release();
        QCOMPARE(s.dayRow(2004, 9, 15)[0][8].toString(), QStringLiteral(" "));
    }

    // Files that fail a check at start are named for what is wrong with them and left as they were.
    // clang-format off
    void troubleAtStartIsToldAndTheFileLeftAsItWas_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a damaged page") << "page" << "データが壊れているようです。";
        QTest::newRow("two tables missing") << "tables" << "データが壊れているようです。";
        QTest::newRow("a field missing") << "field" << "データが壊れているようです。";
        QTest::newRow("locked by another program") << "lock" << "他のプログラムが使用しているため";
    }
    // clang-format on
    void troubleAtStartIsToldAndTheFileLeftAsItWas() {
        QFETCH(QString, trouble);
        QFETCH(QString, expected);
        Started s;
        const QString path = s.folder.databasePath();
        store::CreateDataBase(path, 2004, 9, 15);
        {
            Probe probe(path);
            // Four hundred days with long memos, so that the file has many pages; written in one transaction
            // (one by one, each waits for the disk).
            probe.exec(QStringLiteral("BEGIN"));
            for (int i = 0; i < 400; ++i)
                probe.exec(QStringLiteral(
                               "INSERT INTO 奉仕の記録 (年, 月, 日, 記号, 奉仕年度, 時間, 書籍, ブロシュアー, 雑誌, "
                               "再訪問, メモ) VALUES ('2003', ?, ?, ?, ?, ?, 0, 0, 0, 0, ?)"),
                           {QString::number(1 + i % 12), QString::number(1 + i % 28), 1 + i % 28,
                            QString::number(store::serviceYearOf(2003, 1 + i % 12)), i,
                            QString(300, QLatin1Char('m'))});
            probe.exec(QStringLiteral("COMMIT"));
            probe.exec(QStringLiteral("PRAGMA journal_mode = DELETE")); // as a file made elsewhere may be
            if (trouble == QLatin1String("tables")) {
                probe.exec(QStringLiteral("DROP TABLE 再訪問の記録2"));
                probe.exec(QStringLiteral("DROP TABLE 区域"));
            }
            if (trouble == QLatin1String("field"))
                probe.exec(QStringLiteral("ALTER TABLE 区域 DROP COLUMN Y2"));
        }
        if (trouble == QLatin1String("page")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(4096 * (file.size() / 4096 / 2));
            file.write(QByteArray(4096, '\xff'));
        }
        std::unique_ptr<HeldLock> lock;
        if (trouble == QLatin1String("lock"))
            lock = std::make_unique<HeldLock>(path);
        const QByteArray before = testsupport::readFile(path);

        QVERIFY(s.form.Form_Load() != Form1::LoadResult::Loaded);
        QCOMPARE(s.folder.messages.size(), 1);
        QVERIFY2(s.folder.messages[0].text.contains(expected), qPrintable(s.folder.messages[0].text));
        QCOMPARE(testsupport::readFile(path), before);
        lock.reset();
        QCOMPARE(sideFiles(path), QStringList());
    }

    // A read-only file or folder is called what it is, and the start leaves nothing behind that would stop
    // the next one once the permission is back.
    void aReadOnlyFileOrFolderIsToldAsSuch_data() {
        QTest::addColumn<bool>("folderOnly");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void aReadOnlyFileOrFolderIsToldAsSuch() {
        QFETCH(bool, folderOnly);
        testsupport::ProgramFolder folder;
        const QString path = folder.databasePath();
        store::CreateDataBase(path, 2004, 9, 15);
        const QByteArray before = testsupport::readFile(path);
        const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        const auto readOnly =
            QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QFile::setPermissions(path, folderOnly ? (all & ~(QFileDevice::ExeOwner | QFileDevice::ExeOther))
                                               : (QFileDevice::ReadOwner | QFileDevice::ReadOther));
        QFile::setPermissions(folder.path(), folderOnly ? readOnly : all);

        const int problem = testsupport::asOrdinaryUser([&] { return int(store::checkDatabaseAtStart(path).problem); });
        QCOMPARE(problem,
                 int(folderOnly ? store::StartupProblem::ReadOnlyFolder : store::StartupProblem::ReadOnlyFile));
        QCOMPARE(sideFiles(path), QStringList());
        QCOMPARE(testsupport::readFile(path), before);

        const shell::StartupMessage message = shell::startupMessage(store::StartupProblem(problem), path, QString());
        QCOMPARE(message.title, QStringLiteral("ご確認"));
        QVERIFY(message.text.contains(QDir::toNativeSeparators(folderOnly ? folder.path() : path)));
        QVERIFY(!message.text.contains(QStringLiteral("削除")));

        QFile::setPermissions(folder.path(), all);
        QFile::setPermissions(path, all);
        QCOMPARE(testsupport::asOrdinaryUser([&] { return int(store::checkDatabaseAtStart(path).problem); }),
                 int(store::StartupProblem::None));
    }

    // With no settings file in a read-only folder, the start says only what happens: the folder cannot be
    // written and the program ends. No notice first promises to go on with the standard settings.
    void aReadOnlyFolderWithoutSettingsIsToldOnce() {
        Started s;
        const QString path = s.folder.databasePath();
        store::CreateDataBase(path, 2004, 9, 15);
        QVERIFY(!QFile::exists(s.folder.file(QStringLiteral("dar.udu"))));
        const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QFile::setPermissions(path, all);
        QFile::setPermissions(s.folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther);
        // Told back from the child as digits: messages shown, settings notices among them, the start refused.
        const int told = testsupport::asOrdinaryUser([&] {
            const bool refused = s.form.Form_Load() == Form1::LoadResult::FileProblem;
            int notices = 0;
            for (const platform::MsgRequest& m : s.folder.messages)
                notices += m.text.contains(QStringLiteral("dar.udu")) ? 1 : 0;
            const bool named = !s.folder.messages.isEmpty() &&
                               s.folder.messages.last().text.contains(QDir::toNativeSeparators(s.folder.path()));
            return int(s.folder.messages.size()) + 10 * notices + 100 * (refused && named ? 1 : 0);
        });
        QFile::setPermissions(s.folder.path(), all);
        QCOMPARE(told, 101);
    }
};

RERAVI_TEST_MAIN(StoreTroubleTest)
#include "StoreTroubleTest.moc"
