#include "StoreFixture.h"
#include "binding/BoundControls.h"
#include "store/Database.h"
#include "store/DirectUse.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using store::RecordSource;

namespace {

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString writerMemo(int i) {
    return QStringLiteral("row %1 it's ").arg(i) + QString(3000, QLatin1Char('x'));
}

// The child process of the crash test: saves rows as fast as it can and reports each commit on fd.
[[noreturn]] void runWriter(const QString& path, int fd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives a test run that died
    try {
        RecordSource s(QStringLiteral("writer"));
        s.setDatabaseName(path);
        s.setRecordSource(store::ServiceTable);
        s.Refresh();
        QLineEdit minutes;
        binding::bind(s, &minutes, QStringLiteral("時間"));
        for (int i = 1; i < 20000; ++i) {
            s.AddNew();
            s.setField(QStringLiteral("年"), "w");
            s.setField(QStringLiteral("記号"), i % 30000);
            s.setField(QStringLiteral("メモ"), writerMemo(i));
            s.Update();
            // and an edit of the first row through its bound control, as a day click does
            minutes.setText(QString::number(i % 30000));
            binding::BoundControls::markEdited(&minutes);
            s.MoveFirst();
            if (::write(fd, &i, sizeof i) != sizeof i)
                break;
        }
    } catch (...) {
    }
    ::_exit(0);
}

// The child of the random-kill test: day edits as the daily entry makes them, each edit reported once
// committed. Day d of the month gets the memo "edit n" for edit n.
[[noreturn]] void runDayEditor(const QString& path, int fd, int firstEdit) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        RecordSource s(QStringLiteral("Data1"));
        s.setDatabaseName(path);
        s.setRecordSource(store::ServiceTable);
        s.Refresh();
        QLineEdit memo;
        QLineEdit books;
        binding::bind(s, &memo, QStringLiteral("メモ"));
        binding::bind(s, &books, QStringLiteral("書籍"));
        for (int n = firstEdit;; ++n) {
            const QString day = QString::number(n % 28 + 1);
            s.FindFirst({{QStringLiteral("年"), "2004"}, {QStringLiteral("月"), "9"}, {QStringLiteral("日"), day}});
            if (s.NoMatch()) {
                s.AddNew();
                s.setField(QStringLiteral("年"), "2004");
                s.setField(QStringLiteral("月"), "9");
                s.setField(QStringLiteral("日"), day);
                s.Update();
                s.MoveLast();
            }
            testsupport::typeOver(&memo, QStringLiteral("edit %1").arg(n));
            testsupport::typeOver(&books, QString::number(n % 100));
            s.UpdateRecord();
            if (::write(fd, &n, sizeof n) != sizeof n)
                break;
        }
    } catch (...) {
    }
    ::_exit(0);
}

} // namespace

// The file itself: what opening, failing, sharing, other writers and a killed process do to it.
class StoreFileTest : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void refreshFailsWithoutTouchingTheFile_data() {
        QTest::addColumn<QByteArray>("content"); // of the file before the refresh; "partial" makes one table
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("error"); // -1: any engine error
        QTest::newRow("table missing from a partly made file") << QByteArray("partial") << "区域" << int(store::ErrNoSuchTable);
        QTest::newRow("query of a missing table") << QByteArray("partial") << "SELECT * FROM 区域 WHERE 番号1 = ?" << int(store::ErrNoSuchTable);
        QTest::newRow("name of no table") << QByteArray("partial") << "存在しない表" << int(store::ErrNoSuchTable);
        QTest::newRow("broken query") << QByteArray("partial") << "SELECT * FROM 奉仕の記録 WHERE" << -1;
        QTest::newRow("empty file") << QByteArray() << "奉仕の記録" << int(store::ErrNoSuchTable);
        QTest::newRow("not a database") << QByteArray(8192, 'z') << "奉仕の記録" << -1;
        QTest::newRow("missing file") << QByteArray("none") << "奉仕の記録" << int(store::ErrFileNotFound);
    }
    // clang-format on
    void refreshFailsWithoutTouchingTheFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, source);
        QFETCH(int, error);
        testsupport::ProgramFolder folder;
        const QString path = folder.databasePath();
        if (content == "partial") {
            Probe probe(path);
            probe.exec("PRAGMA journal_mode = WAL");
            probe.exec("CREATE TABLE 奉仕の記録 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 年 TEXT)");
        } else if (content != "none") {
            writeFile(path, content);
        }
        const QByteArray before = testsupport::readFile(path);
        const QStringList filesBefore = filesIn(folder.path());

        RecordSource s(QStringLiteral("Data2"));
        s.setDatabaseName(path);
        s.setRecordSource(source, {"1"});
        const int thrown = errorNumberOf([&] { s.Refresh(); });
        if (error == -1)
            QVERIFY(thrown != 0);
        else
            QCOMPARE(thrown, error);
        QVERIFY(!s.isOpen());
        QCOMPARE(errorNumberOf([&] { s.MoveNext(); }), int(store::ErrNotOpen));

        QCOMPARE(testsupport::readFile(path), before);
        QCOMPARE(filesIn(folder.path()), filesBefore);
    }

    void readingLeavesTheFileAsItWas() {
        StoreFixture db;
        db.addDay(2004, 9, 16, 30, QStringLiteral("a memo"));
        const QByteArray before = testsupport::readFile(db.path);
        {
            auto a = db.open(store::ServiceTable, {}, QStringLiteral("Data1"));
            auto b = db.open(QStringLiteral("SELECT * FROM 奉仕の記録 WHERE 奉仕年度 = ? ORDER BY 記号"), {"2005"},
                             QStringLiteral("Data2"));
            QLineEdit memo;
            binding::bind(*a, &memo, QStringLiteral("メモ"));
            a->FindFirst({{QStringLiteral("日"), "16"}});
            a->MoveFirst();
            a->Refresh();
            b->MoveLast();
            QCOMPARE(store::selectRows(db.path, "SELECT count(*) FROM 奉仕の記録")[0][0].toInt(), 2);
        }
        QCOMPARE(testsupport::readFile(db.path), before);
        QCOMPARE(filesIn(db.folder.path()), QStringList{QStringLiteral("VovUdid.mdb")});
    }

    // All sources on a file share one connection; the last to close folds the journal into the file.
    void lastCloseLeavesOnlyTheFile() {
        StoreFixture db;
        auto a = db.open(store::ServiceTable, {}, QStringLiteral("Data1"));
        auto b = db.open(store::QuoteTable, {}, QStringLiteral("Data3"));
        b->AddNew();
        b->setField(QStringLiteral("主題キー"), "愛");
        b->Update();
        QVERIFY(QFile::exists(db.path + "-wal"));
        // direct use goes through the same connection and sees the row at once
        QCOMPARE(store::selectRows(db.path, "SELECT count(*) FROM きらきらノート")[0][0].toInt(), 1);
        b->Close();
        QCOMPARE(a->RecordCount(), 1);
        a->MoveFirst();
        a.reset();
        QCOMPARE(filesIn(db.folder.path()), QStringList{QStringLiteral("VovUdid.mdb")});
        Probe probe(db.path);
        QCOMPARE(probe.value("SELECT 主題キー FROM きらきらノート").toString(), QStringLiteral("愛"));
    }

    void refreshShowsWhatOthersWrote() {
        StoreFixture db;
        auto a = db.open(store::ServiceTable, {}, QStringLiteral("Data1"));
        auto b = db.open(store::ServiceTable, {}, QStringLiteral("Data2"));

        b->AddNew();
        b->setField(QStringLiteral("日"), "16");
        b->Update();
        QCOMPARE(b->RecordCount(), 2);
        QCOMPARE(a->RecordCount(), 1); // the rows of a's last refresh
        a->Refresh();
        QCOMPARE(a->RecordCount(), 2);

        QLineEdit memo;
        binding::bind(*b, &memo, QStringLiteral("メモ"));
        testsupport::typeOver(&memo, QStringLiteral("from b"));
        b->MoveLast();
        a->Refresh();
        QCOMPARE(a->field(QStringLiteral("メモ")).toString(), QStringLiteral("from b"));

        b->MoveFirst();
        b->Delete();
        QCOMPARE(a->RecordCount(), 2);
        a->Refresh();
        QCOMPARE(a->RecordCount(), 1);

        // another program's commit, seen at the next refresh
        Probe(db.path).exec("INSERT INTO 奉仕の記録 (日) VALUES ('17')");
        a->Refresh();
        QCOMPARE(a->RecordCount(), 2);

        // a's own save does not hide a commit made elsewhere just before it
        Probe(db.path).exec("INSERT INTO 奉仕の記録 (日) VALUES ('18')");
        a->AddNew();
        a->setField(QStringLiteral("日"), "19");
        a->Update();
        a->Refresh();
        QStringList days;
        for (; !a->isEOF(); a->MoveNext())
            days << a->field(QStringLiteral("日")).toString();
        QCOMPARE(days, (QStringList{"16", "17", "18", "19"}));
    }

    // Two sources on one table read at the same moment share the reading, yet each keeps rows of its own, and
    // neither is handed rows older than the file.
    void twoSourcesOnOneTableKeepRowsOfTheirOwn() {
        StoreFixture db;
        for (int day = 1; day <= 3; ++day)
            db.addDay(2005, 1, day, day * 10);
        auto a = db.open(store::ServiceTable, {}, QStringLiteral("Data1"));
        auto b = db.open(store::ServiceTable, {}, QStringLiteral("Data2"));
        a->FindFirst({{QStringLiteral("日"), "2"}});
        b->FindFirst({{QStringLiteral("日"), "3"}});
        QCOMPARE(a->field(QStringLiteral("時間")).toInt(), 20);
        QCOMPARE(b->field(QStringLiteral("時間")).toInt(), 30);
        a->Delete(); // the file's own row of its first day is there too: four rows in all
        QCOMPARE(a->RecordCount(), 3);
        QCOMPARE(b->RecordCount(), 4);
        b->Refresh();
        QCOMPARE(b->RecordCount(), 3);

        Probe(db.path).exec("INSERT INTO 奉仕の記録 (年, 月, 日, 時間) VALUES ('2005', '1', '9', 90)");
        a->Refresh();
        b->Refresh();
        for (store::RecordSource* s : {a.get(), b.get()}) {
            QCOMPARE(s->RecordCount(), 4);
            s->FindFirst({{QStringLiteral("日"), "9"}});
            QCOMPARE(s->field(QStringLiteral("時間")).toInt(), 90);
        }
    }

    // A process killed while saving leaves a whole file holding every row it had committed.
    void killedWriterLeavesAWholeFile_data() {
        QTest::addColumn<int>("commits");
        QTest::newRow("after a few saves") << 5;
        QTest::newRow("after many saves") << 300;
    }
    void killedWriterLeavesAWholeFile() {
        QFETCH(int, commits);
        StoreFixture db;
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            ::close(fds[0]);
            runWriter(db.path, fds[1]);
        }
        ::close(fds[1]);
        int committed = 0;
        int n = 0;
        while (committed < commits && ::read(fds[0], &n, sizeof n) == sizeof n)
            committed = n;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &n, sizeof n) == sizeof n) // reported before it died: committed as well
            committed = n;
        ::close(fds[0]);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(committed >= commits);

        auto s = db.open(store::ServiceTable);
        QVERIFY(s->RecordCount() >= committed + 1);
        {
            Probe probe(db.path);
            QCOMPARE(probe.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            const auto rows = probe.rows("SELECT 記号, メモ FROM 奉仕の記録 WHERE 年 = 'w' ORDER BY ID");
            QVERIFY(int(rows.size()) >= committed);
            for (int i = 0; i < committed; ++i) {
                QCOMPARE(rows[i][0].toInt(), i + 1);
                QCOMPARE(rows[i][1].toString(), writerMemo(i + 1));
            }
            QVERIFY(probe.value("SELECT 時間 FROM 奉仕の記録 WHERE ID = 1").toInt() >= committed);
        }
        // and it takes new rows again
        s->AddNew();
        s->setField(QStringLiteral("年"), "after");
        s->Update();
        QCOMPARE(Probe(db.path).value("SELECT count(*) FROM 奉仕の記録 WHERE 年 = 'after'").toInt(), 1);
    }

    // Killed at random moments, two hundred times over: every time the file is whole, and every edit that was
    // reported saved is there; at most the edit in progress is lost.
    void killedAtRandomMomentsLosesAtMostTheEditInProgress() {
        StoreFixture db;
        QRandomGenerator random(20041015);
        int reported = 0;
        for (int cycle = 0; cycle < 200; ++cycle) {
            int fds[2];
            QCOMPARE(::pipe(fds), 0);
            const pid_t pid = ::fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                ::close(fds[0]);
                runDayEditor(db.path, fds[1], reported + 1);
            }
            ::close(fds[1]);
            // Killed a random while after a random number of saved edits, however slow the machine is.
            int n = 0;
            for (int edits = int(random.bounded(1, 6)); edits > 0 && ::read(fds[0], &n, sizeof n) == sizeof n; --edits)
                reported = n;
            ::usleep(random.bounded(0, 3000));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            while (::read(fds[0], &n, sizeof n) == sizeof n)
                reported = n;
            ::close(fds[0]);

            Probe probe(db.path);
            QCOMPARE(probe.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            if (reported > 0) {
                const QVariant memo =
                    probe.value("SELECT メモ FROM 奉仕の記録 WHERE 年 = '2004' AND 月 = '9' AND 日 = ?",
                                {QString::number(reported % 28 + 1)});
                QCOMPARE(memo.toString(), QStringLiteral("edit %1").arg(reported));
            }
            QCOMPARE(probe
                         .value("SELECT count(*) FROM 奉仕の記録 WHERE 年 = '2004' AND 月 = '9' "
                                "GROUP BY 日 ORDER BY count(*) DESC LIMIT 1")
                         .toInt(),
                     1);
        }
        QVERIFY(reported > 200);
    }

    // Long reads go to SQLite directly. They give what Qt's driver gives, value for value and type for type;
    // a read may run inside the same read; a read that failed under another program's lock works again once
    // the lock is gone; parameters are bound, never spliced into the SQL.
    void directReadsGiveWhatTheDriverGives() {
        StoreFixture db;
        Probe probe(db.path);
        // A file in rollback-journal mode: another program's exclusive lock keeps readers out.
        probe.exec("PRAGMA journal_mode = DELETE");
        probe.exec("CREATE TABLE t (ID INTEGER PRIMARY KEY, a, b)");
        const QVariantList values{
            42,     2.5, QString(),     QByteArray("\0\xff", 2),     QStringLiteral("0012"),
            -1e300, "",  "日本語 it's", QStringLiteral("a\"b\r\nc"), qlonglong(-9223372036854775807LL - 1)};
        for (const QVariant& v : values)
            probe.exec("INSERT INTO t (a, b) VALUES (?, ?)", {v, v});
        const QString sql = QStringLiteral("SELECT * FROM t WHERE ID >= ? ORDER BY ID");
        const std::vector<QVariantList> expected = probe.rows(sql, {1});
        QCOMPARE(expected.size(), size_t(values.size()));
        const auto same = [&](const std::vector<QVariantList>& rows) {
            QCOMPARE(rows.size(), expected.size());
            for (size_t r = 0; r < rows.size(); ++r)
                for (int c = 0; c < 3; ++c) {
                    QCOMPARE(rows[r][c].typeId(), expected[r][c].typeId());
                    QCOMPARE(rows[r][c], expected[r][c]);
                }
        };
        same(store::selectRows(db.path, sql, {1}));

        std::vector<QVariantList> outer, inner;
        store::forEachRow(db.path, sql, {1}, [&](const QVariantList& row) {
            outer.push_back(row);
            if (outer.size() == 2)
                inner = store::selectRows(db.path, sql, {1});
        });
        same(outer);
        same(inner);

        // One connection kept open across the reads, so the failed read's statement is the one used again.
        store::Database::setBusyTimeout(100);
        const std::shared_ptr<store::Database> kept = store::Database::open(db.path);
        same(store::selectRows(db.path, sql, {1}));
        {
            HeldLock lock(db.path);
            QCOMPARE(errorNumberOf([&] { store::selectRows(db.path, sql, {1}); }), 5); // SQLITE_BUSY
        }
        store::Database::setBusyTimeout(5000);
        same(store::selectRows(db.path, sql, {1}));
        QCOMPARE(store::selectRows(db.path, sql, {"'1' OR 1=1"}).size(), size_t(0));
        // A null string is bound as null, as the driver binds it: it equals nothing, not the empty text.
        const QString nullEquals = QStringLiteral("SELECT count(*) FROM t WHERE b = ?");
        QCOMPARE(store::selectRows(db.path, nullEquals, {QString()})[0][0], probe.value(nullEquals, {QString()}));
        QCOMPARE(store::selectRows(db.path, nullEquals, {QString("")})[0][0].toInt(), 1);
    }

    // Damage inside the file is never taken for the end of the data, and a damaged file is not written to.
    void aDamagedPageIsAnErrorNotTheEndOfTheRows() {
        StoreFixture db;
        for (int i = 0; i < 600; ++i)
            db.addDay(2005, 1 + i % 12, 1 + i % 28, i, QString(200, QLatin1Char('m')));
        const qint64 pageSize = Probe(db.path).value("PRAGMA page_size").toLongLong();
        {
            QFile file(db.path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 pages = file.size() / pageSize;
            QVERIFY(pages > 20);
            file.seek(pageSize * (pages / 2)); // a leaf of the service record, in the middle of its rows
            file.write(QByteArray(int(pageSize), '\xff'));
        }
        const QByteArray damaged = testsupport::readFile(db.path);

        RecordSource s(QStringLiteral("Data1"));
        s.setDatabaseName(db.path);
        s.setRecordSource(store::ServiceTable);
        store::StoreError caught(0, QString());
        try {
            s.Refresh();
            for (s.MoveFirst(); !s.isEOF(); s.MoveNext())
                s.field(QStringLiteral("メモ"));
            QFAIL("the damaged rows were read as if the table ended there");
        } catch (const store::StoreError& e) {
            caught = e;
        }
        QCOMPARE(caught.trouble(), store::FileTrouble::Damaged);
        QVERIFY(!s.isOpen() || errorNumberOf([&] {
                                   s.AddNew();
                                   s.setField(QStringLiteral("年"), "2006");
                                   s.Update();
                               }) != 0);
        s.Discard();
        QCOMPARE(testsupport::readFile(db.path), damaged);
    }
};

RERAVI_TEST_MAIN(StoreFileTest)
#include "StoreFileTest.moc"
