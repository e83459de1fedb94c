/*
 * Checks store::CreateDataBase on a fresh ProgramFolder by reading the result through Probe, a
 * second connection to the file. It covers the tables' layout and key, the journal mode, how text
 * compares, the one row made for the given date, replacing whatever already sits at the path, and
 * what a failed or killed creation leaves. Each test also requires that the folder's shown
 * messages stay empty and, where it checks, that only the database file remains beside the tests'
 * own files.
 */
#include "Probe.h"
#include "TestSupport.h"

#include "store/CreateDataBase.h"
#include "store/StoreError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::ProgramFolder;

namespace {

struct Field {
    const char* name;
    const char* type;
};
struct Table {
    const char* name;
    std::vector<Field> fields;
};

// The file every copy of the program reads: tables in creation order, fields in stored order.
const std::vector<Table>& expectedTables() {
    // Built once on first call; the order is significant because it is compared against
    // sqlite_master rowid order and column cid order.
    static const std::vector<Table> tables{
        {"奉仕の記録",
         {{"ID", "INTEGER"},
          {"年", "TEXT"},
          {"月", "TEXT"},
          {"日", "TEXT"},
          {"時間", "INTEGER"},
          {"書籍", "INTEGER"},
          {"ブロシュアー", "INTEGER"},
          {"雑誌", "INTEGER"},
          {"再訪問", "INTEGER"},
          {"メモ", "TEXT"},
          {"奉仕年度", "TEXT"},
          {"記号", "INTEGER"}}},
        {"きらきらノート",
         {{"ID", "INTEGER"}, {"主題キー", "TEXT"}, {"副題キー", "TEXT"}, {"出所", "TEXT"}, {"名句・名言", "TEXT"}}},
        {"再訪問の記録",
         {{"ID", "INTEGER"},
          {"年月日", "TEXT"},
          {"時間", "TEXT"},
          {"氏名", "TEXT"},
          {"記録", "TEXT"},
          {"奉仕年度", "INTEGER"}}},
        {"再訪問の記録2",
         {{"ID", "INTEGER"},
          {"氏名", "TEXT"},
          {"住所", "TEXT"},
          {"番号1", "TEXT"},
          {"番号2", "TEXT"},
          {"情報", "TEXT"}}},
        {"区域",
         {{"ID", "INTEGER"},
          {"番号1", "TEXT"},
          {"番号2", "TEXT"},
          {"ファイル", "TEXT"},
          {"X1", "INTEGER"},
          {"Y1", "INTEGER"},
          {"X2", "INTEGER"},
          {"Y2", "INTEGER"}}},
    };
    return tables;
}

// Hidden files are listed too, so a leftover journal, shared-memory or temporary file beside the
// database makes the comparison fail.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class CreateDataBaseTest : public QObject {
    Q_OBJECT
private slots:
    void createsTheFiveTablesWithTheirFields() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        QVERIFY(folder.messages.isEmpty());
        // A clean close folds the journal back into the file: nothing but the file is left beside it.
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("VovUdid.mdb")});

        Probe probe(folder.databasePath());
        QStringList tables;
        // sqlite_sequence is SQLite's own table for AUTOINCREMENT keys and is skipped; ordering by
        // rowid gives the order the tables were created in.
        for (const QVariantList& row : probe.rows(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid"))
            tables << row[0].toString();
        QStringList expectedNames;
        for (const Table& t : expectedTables())
            expectedNames << QString::fromUtf8(t.name);
        QCOMPARE(tables, expectedNames);

        for (const Table& t : expectedTables()) {
            const std::vector<QVariantList> info =
                probe.rows("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid", {QString::fromUtf8(t.name)});
            QCOMPARE(info.size(), t.fields.size());
            for (size_t i = 0; i < info.size(); ++i) {
                QCOMPARE(info[i][0].toString(), QString::fromUtf8(t.fields[i].name));
                QCOMPARE(info[i][1].toString(), QString::fromUtf8(t.fields[i].type));
                // pk is the column's position in the primary key, 0 for columns outside it, so
                // this also proves the key has the single column ID.
                QCOMPARE(info[i][2].toInt(), i == 0 ? 1 : 0); // only ID is a key
            }
        }
        // No indexes of the program's own, and the journal that keeps a killed process from harming the file.
        QCOMPARE(probe.value("SELECT count(*) FROM sqlite_master WHERE type = 'index'").toInt(), 0);
        // A WAL journal mode is kept in the file itself, so a fresh connection reads back the mode
        // the creator set.
        QCOMPARE(probe.value("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    }

    void textFieldsCompareWithoutLetterCase() {
        ProgramFolder folder;
        store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        Probe probe(folder.databasePath());
        probe.exec("INSERT INTO きらきらノート (主題キー) VALUES ('Love')");
        probe.exec("INSERT INTO きらきらノート (主題キー) VALUES ('LOVE')");
        // The full-width form is not matched by 'love' and stays distinct from the other two, so
        // only ASCII letters are folded.
        probe.exec("INSERT INTO きらきらノート (主題キー) VALUES ('Ｌｏｖｅ')");
        QCOMPARE(probe.value("SELECT count(*) FROM きらきらノート WHERE 主題キー = 'love'").toInt(), 2);
        QCOMPARE(probe.value("SELECT count(DISTINCT 主題キー) FROM きらきらノート").toInt(), 2);
    }

    void todaysRow_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("serviceYear");
        // September through December belong to the next service year: 2004-12-31 gives "2005",
        // while 2004-08-31 still gives "2004".
        QTest::newRow("September starts the next service year") << QDate(2004, 9, 15) << "2005";
        QTest::newRow("December") << QDate(2004, 12, 31) << "2005";
        QTest::newRow("January") << QDate(2005, 1, 1) << "2005";
        QTest::newRow("August ends the service year") << QDate(2004, 8, 31) << "2004";
    }
    void todaysRow() {
        QFETCH(QDate, today);
        QFETCH(QString, serviceYear);
        // The folder is given the same date so the program's own notion of today matches the row
        // being created.
        ProgramFolder folder(today);
        store::CreateDataBase(folder.databasePath(), today.year(), today.month(), today.day());
        QVERIFY(folder.messages.isEmpty());

        Probe probe(folder.databasePath());
        const std::vector<QVariantList> rows = probe.rows(
            "SELECT ID, 年, 月, 日, 時間, 書籍, ブロシュアー, 雑誌, 再訪問, メモ, 奉仕年度, 記号, typeof(記号) "
            "FROM 奉仕の記録");
        QCOMPARE(rows.size(), size_t(1));
        const QVariantList& r = rows[0];
        QCOMPARE(r[0].toInt(), 1);
        QCOMPARE(r[1].toString(), QString::number(today.year()));
        // Month and day are stored as text without zero padding.
        QCOMPARE(r[2].toString(), QString::number(today.month())); // "9", never "09"
        QCOMPARE(r[3].toString(), QString::number(today.day()));
        for (int i = 4; i <= 8; ++i)
            QCOMPARE(r[i], QVariant(qlonglong(0)));
        QCOMPARE(r[9].toString(), QStringLiteral(" "));
        QCOMPARE(r[10].toString(), serviceYear);
        // 記号 holds the day of the month, and typeof below proves it is stored as an integer, not
        // as text.
        QCOMPARE(r[11].toInt(), today.day());
        QCOMPARE(r[12].toString(), QStringLiteral("integer"));
        for (const char* other : {"きらきらノート", "再訪問の記録", "再訪問の記録2", "区域"})
            QCOMPARE(probe.value(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromUtf8(other))).toInt(),
                     0);
    }

    void replacesAFileAlreadyThere_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("an older database with rows") << 0;
        QTest::newRow("a file that is no database") << 1;
        QTest::newRow("a stale journal beside a missing file") << 2;
    }
    void replacesAFileAlreadyThere() {
        QFETCH(int, kind);
        ProgramFolder folder;
        const QString path = folder.databasePath();
        // Five thousand 'x' bytes carry no SQLite header, so the creator cannot open this as a
        // database and must replace it.
        if (kind == 1) {
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(5000, 'x'));
        } else {
            store::CreateDataBase(path, 2001, 1, 1);
            {
                Probe probe(path);
                probe.exec("INSERT INTO 奉仕の記録 (年, 月, 日) VALUES ('2001', '1', '2')");
                probe.exec("INSERT INTO 区域 (番号1) VALUES ('7')");
                if (kind == 2)
                    QVERIFY(QFile::copy(path + "-wal", folder.file("saved-wal")));
            }
            if (kind == 2) {
                // The journal of a process that died with commits not yet in its file, the file since deleted:
                // the new file must not take those pages in.
                QVERIFY(QFile::remove(path));
                // The saved journal now sits beside a path with no file, as if its process had
                // died and the file had been deleted since.
                QVERIFY(QFile::rename(folder.file("saved-wal"), path + "-wal"));
            }
        }
        // The date differs from the old one, so a row for 2001 surviving in any kind would show
        // that old content leaked into the new file.
        store::CreateDataBase(path, 2004, 9, 15);
        QVERIFY(folder.messages.isEmpty());
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("VovUdid.mdb")});
        Probe probe(path);
        QCOMPARE(probe.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        const std::vector<QVariantList> rows = probe.rows("SELECT 年, 月, 日 FROM 奉仕の記録");
        QCOMPARE(rows.size(), size_t(1));
        // Only the new date's row exists; the old inserts and the 区域 row below must all be gone.
        QCOMPARE(rows[0], (QVariantList{"2004", "9", "15"}));
        QCOMPARE(probe.value("SELECT count(*) FROM 区域").toInt(), 0);
    }

    // A creation that fails leaves nothing behind: no half-made file, no temporary one.
    void failureThrowsAndLeavesNothing_data() {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("missing folder") << "no such folder/VovUdid.mdb";
        QTest::newRow("folder is a file") << "plain file/VovUdid.mdb";
    }
    void failureThrowsAndLeavesNothing() {
        QFETCH(QString, relativePath);
        ProgramFolder folder;
        QFile plain(folder.file("plain file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString path = folder.file(relativePath);

        QString shown;
        try {
            store::CreateDataBase(path, 2004, 9, 15);
        } catch (const store::StoreError& e) {
            shown = e.display();
        }
        // The display text must begin with a number in angle brackets followed directly by a
        // non-space character.
        QVERIFY2(QRegularExpression(QStringLiteral("^<\\d+>\\S")).match(shown).hasMatch(), qPrintable(shown));
        QVERIFY(folder.messages.isEmpty());
        QVERIFY(!QFile::exists(path));
        // The plain file made above is the only entry left, so no temporary file survives the
        // failed attempt.
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("plain file")});
    }

    // A first start killed at any moment leaves no file, or a whole one: never a part-made file that every
    // later start would call damaged. What a killed start left is cleared by the next creation.
    void aKilledCreationLeavesNoFileOrAWholeOne() {
        ProgramFolder folder;
        const QString path = folder.databasePath();
        QRandomGenerator random(20040915);
        // Kills are spread over the time a whole creation takes here, and a little beyond it.
        QElapsedTimer timer;
        timer.start();
        store::CreateDataBase(path, 2004, 9, 15);
        // Microseconds: the measured creation time plus half, plus one millisecond; a creation
        // timed at 4,000 µs gives a span of 7,000 µs.
        int span = int(timer.nsecsElapsed() / 1000) * 3 / 2 + 1000;
        QVERIFY(QFile::remove(path));
        int whole = 0;
        // At least forty attempts; up to eighty only while no attempt has yet found a finished
        // file.
        for (int attempt = 0; attempt < 40 || (whole == 0 && attempt < 80); ++attempt) {
            // Forty kills and not one after a creation had ended: the machine is busier than when one was timed
            // (other tests run beside this one). Up to forty more, each ten spread twice as wide as the ten before.
            if (attempt >= 40 && attempt % 10 == 0)
                span *= 2;
            const pid_t pid = ::fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                try {
                    store::CreateDataBase(path, 2004, 9, 15);
                } catch (...) {
                }
                ::_exit(0);
            }
            ::usleep(random.bounded(0, span));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            // A file at the path must be a finished one: sound, with all five tables and today's
            // single row.
            if (QFile::exists(path)) {
                ++whole;
                {
                    Probe probe(path);
                    QCOMPARE(probe.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
                    QCOMPARE(probe
                                 .value("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> "
                                        "'sqlite_sequence'")
                                 .toInt(),
                             5);
                    QCOMPARE(probe.value("SELECT count(*) FROM 奉仕の記録").toInt(), 1);
                }
                // Only the database file is removed, so any journal a killed attempt left stays
                // for the next creation to deal with.
                QVERIFY(QFile::remove(path));
            }
        }
        // Without at least one kill after a creation finished, the finished-file branch was never
        // checked.
        QVERIFY(whole > 0);
        // This last creation must clear whatever the killed attempts left, so that only the
        // database file remains.
        store::CreateDataBase(path, 2004, 9, 15);
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("VovUdid.mdb")});
    }
};

RERAVI_TEST_MAIN(CreateDataBaseTest)
#include "CreateDataBaseTest.moc"
