// The export of the five tables: CSV files in VovUdid and the workbook VovUdid.xls, read back with real readers
// (python3's csv module and openpyxl), the old files they replace, and what a failed write leaves.
#include "export/Export.h"
#include "StoreFixture.h"
#include "export/Csv.h"
#include "store/TableStream.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using exporting::ExportError;
using exporting::Format;

namespace {

const QString Memo = QStringLiteral("昼から雨, 「聖書」の\"話\"\r\n二行目");

// A database with a row in every table but 区域, and a folder to export into.
struct ExportFixture : StoreFixture {
    QString out = folder.file(QStringLiteral("出力"));
    QStringList errors;

    ExportFixture() {
        QDir().mkpath(out);
        addDay(2004, 9, 16, 90, Memo);
        store::insertRow(path, store::VisitTable,
                         {{QStringLiteral("年月日"), QStringLiteral("2004/09/16")},
                          {QStringLiteral("時間"), QStringLiteral("10:00")},
                          {QStringLiteral("氏名"), QStringLiteral("山田 花子")},
                          {QStringLiteral("記録"), QStringLiteral("再訪問")},
                          {QStringLiteral("奉仕年度"), 2005}});
        store::insertRow(
            path, store::PersonTable,
            {{QStringLiteral("氏名"), QStringLiteral("山田 花子")}, {QStringLiteral("番号1"), QStringLiteral("12")}});
        store::insertRow(path, store::QuoteTable,
                         {{QStringLiteral("主題キー"), QStringLiteral("愛")}, {QStringLiteral("名句・名言"), Memo}});
    }

    exporting::ExportResult run(Format format, const QString& folder = QString()) {
        return exporting::exportAll(format, folder.isEmpty() ? out : folder, path,
                                    [this](const ExportError& e) { errors << e.display(); });
    }
    QString csvFolder() const { return out + QStringLiteral("/VovUdid"); }
    QString workbook() const { return out + QStringLiteral("/VovUdid.xls"); }
};

QStringList fiveFileNames() {
    QStringList names;
    for (const exporting::ExportedTable& t : exporting::exportedTables())
        names << t.fileName;
    names.sort();
    return names;
}

QStringList fiveTables() {
    QStringList names;
    for (const exporting::ExportedTable& t : exporting::exportedTables())
        names << t.table;
    return names;
}

QStringList filesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// Runs a python3 program on a file and returns what it prints as JSON.
QJsonDocument python(const char* program, const QString& file) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(program), file});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning("python3: %s", process.readAllStandardError().constData());
    return QJsonDocument::fromJson(process.readAllStandardOutput());
}

// The rows of a CSV file as python's csv module reads them (utf-8-sig: the BOM is the encoding's mark).
QJsonArray csvRows(const QString& file) {
    return python("import csv, json, sys\n"
                  "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                  "    print(json.dumps(list(csv.reader(f))))\n",
                  file)
        .array();
}

// The sheets of a workbook as openpyxl reads them: [[name, [[cell, ...], ...]], ...], numbers kept as numbers.
QJsonArray workbookSheets(const QString& file) {
    return python("import json, sys, openpyxl\n"
                  "book = openpyxl.load_workbook(open(sys.argv[1], 'rb'), read_only=True)\n"
                  "print(json.dumps([[s.title, [list(r) for r in s.iter_rows(values_only=True)]] for s in book]))\n",
                  file)
        .array();
}

// While it lives, no file of this process may grow past a few bytes: writes fail as on a full disk.
struct FullDisk {
    rlimit old{};
    FullDisk() {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tiny = old;
        tiny.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &old); }
};

} // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void csvFields_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("field");
        // clang-format off
        QTest::newRow("null") << int(store::StreamedValue::Null) << QByteArray() << QByteArray();
        QTest::newRow("integer bare") << int(store::StreamedValue::Integer) << QByteArray("-120") << QByteArray("-120");
        QTest::newRow("empty text") << int(store::StreamedValue::Text) << QByteArray() << QByteArray("\"\"");
        QTest::newRow("digits as text") << int(store::StreamedValue::Text) << QByteArray("2004") << QByteArray("\"2004\"");
        QTest::newRow("quotes doubled") << int(store::StreamedValue::Text) << QByteArray("a\"b\"\"") << QByteArray("\"a\"\"b\"\"\"\"\"");
        QTest::newRow("comma and line break kept") << int(store::StreamedValue::Text) << QByteArray("a,b\r\nc") << QByteArray("\"a,b\r\nc\"");
        // clang-format on
    }
    void csvFields() {
        QFETCH(int, kind);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, field);
        store::StreamedValue v;
        v.kind = store::StreamedValue::Kind(kind);
        v.integer = value.toLongLong();
        v.text = std::string_view(value.constData(), size_t(value.size()));
        QByteArray out;
        exporting::appendCsvValue(out, v);
        QCOMPARE(out, field);
    }

    // One table byte for byte: BOM, the names, numbers bare, text quoted, null empty, CR LF.
    void csvFileBytes() {
        ExportFixture f;
        store::insertRow(f.path, store::TerritoryTable,
                         {{QStringLiteral("番号1"), QStringLiteral("A,1")},
                          {QStringLiteral("ファイル"), QStringLiteral("地図\"1\".jpg")},
                          {QStringLiteral("X1"), 10},
                          {QStringLiteral("Y1"), -20},
                          {QStringLiteral("X2"), 30},
                          {QStringLiteral("Y2"), 40}});
        QCOMPARE(f.run(Format::Csv).notWritten, QStringList());
        QCOMPARE(testsupport::readFile(f.csvFolder() + QStringLiteral("/区域.txt")),
                 QByteArray("\xEF\xBB\xBF\"ID\",\"番号1\",\"番号2\",\"ファイル\",\"X1\",\"Y1\",\"X2\",\"Y2\"\r\n"
                            "1,\"A,1\",,\"地図\"\"1\"\".jpg\",10,-20,30,40\r\n"));
    }

    void csvReplacesAnOldFolderWhole() {
        ExportFixture f;
        QDir().mkpath(f.csvFolder());
        for (const char* name : {"old.txt", "schema.ini", ".hidden", "奉仕の記録.txt"}) {
            QFile old(f.csvFolder() + QLatin1Char('/') + QString::fromUtf8(name));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QCOMPARE(f.run(Format::Csv).notWritten, QStringList());
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(filesIn(f.csvFolder()), fiveFileNames());
        QVERIFY(
            testsupport::readFile(f.csvFolder() + QStringLiteral("/奉仕の記録.txt")).startsWith("\xEF\xBB\xBF\"ID\""));
    }

    void csvCreatesTheFolder() {
        ExportFixture f;
        QVERIFY(!QFileInfo::exists(f.csvFolder()));
        QCOMPARE(f.run(Format::Csv).notWritten, QStringList());
        QCOMPARE(filesIn(f.csvFolder()), fiveFileNames());
    }

    // The memo with a comma, quotes, a line break and Japanese comes back whole through a real CSV reader; an
    // empty table gives its line of names.
    void csvRoundTripsThroughAReader() {
        ExportFixture f;
        f.run(Format::Csv);
        const QJsonArray days = csvRows(f.csvFolder() + QStringLiteral("/奉仕の記録.txt"));
        QCOMPARE(days.size(), 3); // names, the fixture's first day, 16 September
        QCOMPARE(days[0].toArray().at(9).toString(), QStringLiteral("メモ"));
        const QJsonArray day = days[2].toArray();
        QCOMPARE(day.at(1).toString(), QStringLiteral("2004"));
        QCOMPARE(day.at(4).toString(), QStringLiteral("90"));
        QCOMPARE(day.at(9).toString(), Memo);
        const QJsonArray quotes = csvRows(f.csvFolder() + QStringLiteral("/きらきらノート.txt"));
        QCOMPARE(quotes[1].toArray().at(4).toString(), Memo);
        QCOMPARE(quotes[1].toArray().at(3).toString(), QString()); // null
        const QJsonArray territories = csvRows(f.csvFolder() + QStringLiteral("/区域.txt"));
        QCOMPARE(territories.size(), 1);
        QCOMPARE(territories[0].toArray().size(), 8);
    }

    void workbookReplacedWithFiveSheets() {
        ExportFixture f;
        {
            QFile old(f.workbook());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an old workbook");
        }
        QCOMPARE(f.run(Format::Workbook).notWritten, QStringList());
        QCOMPARE(f.errors, QStringList());
        const QJsonArray sheets = workbookSheets(f.workbook());
        QStringList names;
        for (const QJsonValue& sheet : sheets)
            names << sheet.toArray().at(0).toString();
        QCOMPARE(names, fiveTables());
        const QJsonArray days = sheets[0].toArray().at(1).toArray();
        QCOMPARE(days[0].toArray().at(0).toString(), QStringLiteral("ID"));
        const QJsonArray day = days[2].toArray();
        QVERIFY(day.at(4).isDouble()); // minutes as a number
        QCOMPARE(day.at(4).toInt(), 90);
        QCOMPARE(day.at(1).toString(), QStringLiteral("2004")); // a text field stays text
        QCOMPARE(day.at(9).toString(), QString(Memo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        const QJsonArray territories = sheets[4].toArray().at(1).toArray();
        QCOMPARE(territories.size(), 1); // the names alone
        QCOMPARE(filesIn(f.out), QStringList{QStringLiteral("VovUdid.xls")});
        QVERIFY(QFileInfo(f.workbook()).permissions().testFlag(QFileDevice::ReadOther));
    }

    // A write that fails (the disk is full) reports every table and leaves the old files as they were.
    void failedWriteLeavesTheOldFiles_data() {
        QTest::addColumn<bool>("workbook");
        QTest::newRow("workbook") << true;
        QTest::newRow("csv") << false;
    }
    void failedWriteLeavesTheOldFiles() {
        QFETCH(bool, workbook);
        ExportFixture f;
        QDir().mkpath(f.csvFolder());
        const QString old = workbook ? f.workbook() : f.csvFolder() + QStringLiteral("/再訪問の記録.txt");
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        exporting::ExportResult result;
        {
            FullDisk full;
            result = f.run(workbook ? Format::Workbook : Format::Csv);
        }
        QCOMPARE(result.notWritten, fiveTables());
        QVERIFY(!f.errors.isEmpty());
        QVERIFY(f.errors.first().startsWith(QLatin1Char('<')));
        QCOMPARE(testsupport::readFile(old), QByteArray("old"));
        if (workbook)
            QCOMPARE(filesIn(f.out), QStringList{QStringLiteral("VovUdid.xls")}); // no temporary file left
        else
            QCOMPARE(filesIn(f.csvFolder()), QStringList{QStringLiteral("再訪問の記録.txt")});
    }

    void missingOutputFolderWritesNothing() {
        ExportFixture f;
        const QString missing = f.out + QStringLiteral("/なし");
        QCOMPARE(f.run(Format::Csv, missing).notWritten, fiveTables());
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(f.errors.first().startsWith(QStringLiteral("<76>")));
        QVERIFY(!QFileInfo::exists(missing));
    }

    // The main window keeps the file open and another program holds its write lock: the export reads all the same.
    void exportsWhileTheFileIsOpenAndLocked() {
        ExportFixture f;
        auto data1 = f.open(store::ServiceTable);
        Probe other(f.path);
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        other.exec(QStringLiteral("DELETE FROM 奉仕の記録"));
        QCOMPARE(f.run(Format::Csv).notWritten, QStringList());
        QCOMPARE(csvRows(f.csvFolder() + QStringLiteral("/奉仕の記録.txt")).size(), 3); // the committed rows
        other.exec(QStringLiteral("ROLLBACK"));
    }

    // A table missing from the file is told and skipped; the other four are written.
    void aTableThatFailsIsToldAndTheRestGoOn() {
        ExportFixture f;
        {
            Probe other(f.path);
            other.exec(QStringLiteral("DROP TABLE 区域"));
        }
        const exporting::ExportResult result = f.run(Format::Workbook);
        QCOMPARE(result.notWritten, QStringList{QStringLiteral("区域")});
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors.first().startsWith(QStringLiteral("<3078>")), qPrintable(f.errors.first()));
        QCOMPARE(workbookSheets(f.workbook()).size(), 4);
    }

    void formatFromCaption() {
        QCOMPARE(exporting::formatFromCaption(QStringLiteral("Excel形式")), Format::Workbook);
        QCOMPARE(exporting::formatFromCaption(QStringLiteral("CSV形式")), Format::Csv);
        QCOMPARE(exporting::formatFromCaption(QString()), Format::Csv);
        QCOMPARE(exporting::formatFromCaption(QStringLiteral("excel形式")), Format::Csv);
    }
};

RERAVI_TEST_MAIN(ExportTest)
#include "ExportTest.moc"
