// The export of the five tables: CSV files in VovUdid and the workbook VovUdid.xls, read back with real readers
// (python3's csv module and openpyxl), the old files they replace, and what a failed write leaves.
#include "export/Export.h"
#include "SmallDisk.h"
#include "StoreFixture.h"
#include "export/Csv.h"
#include "store/TableStream.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// While it lives, no file of this process may grow past bytes: a write beyond fails with EFBIG.
struct FileSizeLimit {
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

// A message that names its cause in words: it ends its sentence in Japanese, and apart from the paths it
// quotes holds no English system text ("Permission denied", "Unknown error", "ZIP_ERRNO" ...).
void checkPlainWords(const QString& message) {
    QVERIFY2(message.endsWith(QStringLiteral("。")), qPrintable(message));
    QString words = message;
    words.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(message));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An export into a folder on a small disk of its own (a 512 kB tmpfs) that is full, read-only, or not ours to
// write; or ("full temporary folder") into the test's own output folder while that small disk, full, is the
// temporary folder. The old file of the export is there before it runs. The outcome: "skip" when this machine
// mounts nothing, else the messages, the tables not written, the old file's bytes and the names in the output
// folder.
QJsonObject exportOnASmallDisk(const StoreFixture& f, const QString& trouble, bool workbook) {
    const QString disk = f.folder.file(QStringLiteral("disk"));
    return testsupport::onSmallDisk(disk, "512k", [&]() -> QJsonObject {
        const bool tempOnDisk = trouble == QLatin1String("full temporary folder");
        const QString out = tempOnDisk ? f.folder.file(QStringLiteral("出力")) : disk + QStringLiteral("/出力");
        QDir().mkpath(out + QStringLiteral("/VovUdid"));
        const QString old =
            workbook ? out + QStringLiteral("/VovUdid.xls") : out + QStringLiteral("/VovUdid/再訪問の記録.txt");
        writeFile(old, "old");
        QString source = f.path;
        if (tempOnDisk)
            ::setenv("TMPDIR", QFile::encodeName(disk).constData(), 1);
        if (trouble == QLatin1String("full") || tempOnDisk) {
            testsupport::fillDisk(disk);
        } else if (trouble == QLatin1String("read-only disk")) {
            testsupport::makeDiskReadOnly(disk);
        } else if (trouble == QLatin1String("folder not ours")) {
            // An ordinary user, for whom permissions count, before a folder that is not theirs to write.
            ::chmod(QFile::encodeName(f.folder.path()).constData(), 0711);
            source = disk + QStringLiteral("/VovUdid.mdb");
            QFile::copy(f.path, source);
            ::chmod(QFile::encodeName(source).constData(), 0644);
            ::chmod(QFile::encodeName(out + QStringLiteral("/VovUdid")).constData(), 0555);
            ::chmod(QFile::encodeName(out).constData(), 0555);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                return {{QStringLiteral("skip"), QStringLiteral("cannot become an ordinary user")}};
        }
        QJsonArray errors;
        const exporting::ExportResult result =
            exporting::exportAll(workbook ? Format::Workbook : Format::Csv, out, source,
                                 [&](const ExportError& e) { errors.append(e.display()); });
        QFile oldFile(old);
        oldFile.open(QIODevice::ReadOnly);
        QStringList names = QDir(out).entryList(QDir::Files | QDir::Hidden);
        names += QDir(out + QStringLiteral("/VovUdid")).entryList(QDir::Files | QDir::Hidden);
        return {{QStringLiteral("errors"), errors},
                {QStringLiteral("notWritten"), QJsonArray::fromStringList(result.notWritten)},
                {QStringLiteral("old"), QString::fromUtf8(oldFile.readAll())},
                {QStringLiteral("files"), QJsonArray::fromStringList(names)}};
    });
}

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

    // A file that grows past what may be written (a file-size limit, as a FAT disk's 4 GB) fails alone: the cause
    // is told in words, the old file stays as it was, and no temporary file is left. Only the one big table is
    // too large for its file; the other four are written.
    void aFileTooLargeLeavesTheOldFile() {
        ExportFixture f;
        for (int row = 0; row < 10; ++row)
            store::insertRow(f.path, store::VisitTable,
                             {{QStringLiteral("氏名"), QStringLiteral("山田 花子")},
                              {QStringLiteral("記録"), QString(10000, QChar(u'記'))}});
        QDir().mkpath(f.csvFolder());
        const QString old = f.csvFolder() + QStringLiteral("/再訪問の記録.txt");
        writeFile(old, "old");
        exporting::ExportResult result;
        {
            FileSizeLimit limit(64 * 1024);
            result = f.run(Format::Csv);
        }
        QCOMPARE(result.notWritten, QStringList{QStringLiteral("再訪問の記録")});
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors.first().startsWith(QStringLiteral("<61>")), qPrintable(f.errors.first()));
        QVERIFY(f.errors.first().contains(QDir::toNativeSeparators(old)));
        QVERIFY(f.errors.first().contains(QStringLiteral("大きさを超える")));
        checkPlainWords(f.errors.first());
        QCOMPARE(testsupport::readFile(old), QByteArray("old"));
        QCOMPARE(filesIn(f.csvFolder()), fiveFileNames());
    }

    // A table that cannot be read is named with the database and the cause in words; the engine's own text
    // comes only inside the sentence.
    void aReadThatFailsIsToldInWords() {
        ExportFixture f;
        {
            FileSizeLimit limit(16); // the reader cannot even size its shared-memory file
            QCOMPARE(f.run(Format::Csv).notWritten, fiveTables());
        }
        QCOMPARE(f.errors.size(), 5);
        for (const QString& error : f.errors) {
            QVERIFY2(error.contains(QStringLiteral("VovUdid.mdb")), qPrintable(error));
            QVERIFY2(error.endsWith(QStringLiteral("。")), qPrintable(error));
        }
        QVERIFY2(f.errors[0].contains(QStringLiteral("'奉仕の記録'")), qPrintable(f.errors[0]));
    }

    // A write-protected old file is the user's to keep: the table is refused, the cause told in words, the file
    // left as it was (also for root, whom permissions do not stop).
    void aReadOnlyOldFileIsKept_data() {
        QTest::addColumn<bool>("workbook");
        QTest::newRow("workbook") << true;
        QTest::newRow("csv") << false;
    }
    void aReadOnlyOldFileIsKept() {
        QFETCH(bool, workbook);
        ExportFixture f;
        QDir().mkpath(f.csvFolder());
        const QString old = workbook ? f.workbook() : f.csvFolder() + QStringLiteral("/再訪問の記録.txt");
        writeFile(old, "old");
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(old, readOnly));
        const exporting::ExportResult result = f.run(workbook ? Format::Workbook : Format::Csv);
        QCOMPARE(result.notWritten, workbook ? fiveTables() : QStringList{QStringLiteral("再訪問の記録")});
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors.first().startsWith(QStringLiteral("<70>")), qPrintable(f.errors.first()));
        QVERIFY(f.errors.first().contains(QDir::toNativeSeparators(old)));
        QVERIFY(f.errors.first().contains(QStringLiteral("読み取り専用")));
        checkPlainWords(f.errors.first());
        QCOMPARE(testsupport::readFile(old), QByteArray("old"));
        QCOMPARE(QFileInfo(old).permissions() & ~QFileDevice::Permissions(0x0F00), readOnly);
        if (workbook)
            QCOMPARE(filesIn(f.out), QStringList{QStringLiteral("VovUdid.xls")});
        else
            QCOMPARE(filesIn(f.csvFolder()), fiveFileNames());
    }

    // The temporary workbooks of exports that were killed half-way are removed by the next export into that
    // folder; files of other shapes stay.
    void leftoverTemporaryWorkbooksAreSwept_data() {
        QTest::addColumn<bool>("workbook");
        QTest::newRow("workbook") << true;
        QTest::newRow("csv") << false;
    }
    void leftoverTemporaryWorkbooksAreSwept() {
        QFETCH(bool, workbook);
        ExportFixture f;
        const QStringList leftovers{QStringLiteral(".VovUdid.xls.AbC123"), QStringLiteral(".VovUdid.xls.x9Y8z7")};
        const QStringList others{QStringLiteral(".VovUdid.xls.notes"), QStringLiteral("VovUdid.xls.AbC123"),
                                 QStringLiteral("メモ.txt")};
        for (const QString& name : leftovers + others)
            writeFile(f.out + QLatin1Char('/') + name, "PK half a workbook");
        QCOMPARE(f.run(workbook ? Format::Workbook : Format::Csv).notWritten, QStringList());
        QStringList expected = others;
        if (workbook)
            expected << QStringLiteral("VovUdid.xls");
        expected.sort();
        QCOMPARE(filesIn(f.out), expected);
    }

    // A full disk, a read-only disk and a folder that is not the user's to write are each called what they are,
    // in Japanese, and the old file stays.
    void aWriteTroubleIsNamed_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("workbook");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("words");
        const QString full = QStringLiteral("ディスクの空き容量が足りない");
        const QString readOnlyDisk = QStringLiteral("読み取り専用のディスク");
        const QString notOurs = QStringLiteral("書き込む権限がありません");
        QTest::newRow("full disk, workbook") << "full" << true << 61 << full;
        QTest::newRow("full disk, csv") << "full" << false << 61 << full;
        QTest::newRow("read-only disk, workbook") << "read-only disk" << true << 70 << readOnlyDisk;
        QTest::newRow("read-only disk, csv") << "read-only disk" << false << 70 << readOnlyDisk;
        QTest::newRow("folder not ours, workbook") << "folder not ours" << true << 70 << notOurs;
        QTest::newRow("folder not ours, csv") << "folder not ours" << false << 70 << notOurs;
    }
    void aWriteTroubleIsNamed() {
        QFETCH(QString, trouble);
        QFETCH(bool, workbook);
        QFETCH(int, number);
        QFETCH(QString, words);
        ExportFixture f;
        const QJsonObject outcome = exportOnASmallDisk(f, trouble, workbook);
        if (outcome.contains(QStringLiteral("skip")))
            QSKIP(qPrintable(outcome[QStringLiteral("skip")].toString()));
        QVERIFY2(!outcome.contains(QStringLiteral("failed")), qPrintable(outcome[QStringLiteral("failed")].toString()));
        QCOMPARE(outcome[QStringLiteral("notWritten")].toVariant().toStringList(), fiveTables());
        const QStringList errors = outcome[QStringLiteral("errors")].toVariant().toStringList();
        QVERIFY(!errors.isEmpty());
        for (const QString& error : errors) {
            QVERIFY2(error.startsWith(QStringLiteral("<%1>").arg(number)), qPrintable(error));
            QVERIFY2(error.contains(words), qPrintable(error));
            checkPlainWords(error);
        }
        QCOMPARE(outcome[QStringLiteral("old")].toString(), QStringLiteral("old"));
        QStringList files = outcome[QStringLiteral("files")].toVariant().toStringList();
        QCOMPARE(files, QStringList{workbook ? QStringLiteral("VovUdid.xls") : QStringLiteral("再訪問の記録.txt")});
    }

    // A full temporary folder does not reach the workbook: it is whole, or not written at all.
    void aFullTemporaryFolderLeavesTheWorkbookWhole() {
        ExportFixture f;
        const QJsonObject outcome = exportOnASmallDisk(f, QStringLiteral("full temporary folder"), true);
        if (outcome.contains(QStringLiteral("skip")))
            QSKIP(qPrintable(outcome[QStringLiteral("skip")].toString()));
        QVERIFY2(!outcome.contains(QStringLiteral("failed")), qPrintable(outcome[QStringLiteral("failed")].toString()));
        QCOMPARE(outcome[QStringLiteral("errors")].toArray(), QJsonArray());
        QCOMPARE(outcome[QStringLiteral("notWritten")].toArray(), QJsonArray());
        const QJsonArray sheets = workbookSheets(f.workbook());
        QCOMPARE(sheets.size(), 5);
        QCOMPARE(sheets[3].toArray().at(1).toArray()[1].toArray().at(4).toString(),
                 QString(Memo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    // A cell holds at most 32,767 characters: a longer text is cut there in the workbook and the cell named in the
    // result; the CSV keeps it whole. Line breaks count as the one LF the cell holds.
    void aCellOverTheLimitIsCutAndNamed() {
        ExportFixture f;
        QString longQuote;
        for (int i = 0; i < 40000; ++i)
            longQuote += QChar(u'あ' + i % 80);
        store::insertRow(
            f.path, store::QuoteTable,
            {{QStringLiteral("主題キー"), QStringLiteral("長い")}, {QStringLiteral("名句・名言"), longQuote}});
        // 32,767 characters once CR LF is the cell's LF: kept whole.
        const QString fits = QString(32765, QLatin1Char('x')) + QStringLiteral("\r\n") + QStringLiteral("y");
        f.addDay(2004, 9, 17, 0, fits);

        const exporting::ExportResult result = f.run(Format::Workbook);
        QCOMPARE(result.notWritten, QStringList());
        QCOMPARE(result.cutCells.size(), 1);
        const QString named = result.cutCells.first();
        QVERIFY2(named.contains(QStringLiteral("きらきらノート")), qPrintable(named));
        QVERIFY2(named.contains(QStringLiteral("名句・名言")), qPrintable(named));
        QVERIFY2(named.contains(QStringLiteral("ID 2")), qPrintable(named));
        QVERIFY2(named.contains(QStringLiteral("E3")), qPrintable(named)); // the sheet's cell
        const QString notice = exporting::cutCellsNotice(result);
        QVERIFY(notice.contains(named));
        QVERIFY(notice.contains(QStringLiteral("32,767")));

        const QJsonArray sheets = workbookSheets(f.workbook());
        QCOMPARE(sheets[3].toArray().at(1).toArray()[2].toArray().at(4).toString(), longQuote.left(32767));
        QCOMPARE(sheets[0].toArray().at(1).toArray()[3].toArray().at(9).toString(),
                 QString(fits).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

        const exporting::ExportResult csv = f.run(Format::Csv);
        QCOMPARE(csv.cutCells, QStringList());
        QCOMPARE(exporting::cutCellsNotice(csv), QString());
        QCOMPARE(csvRows(f.csvFolder() + QStringLiteral("/きらきらノート.txt"))[2].toArray().at(4).toString(),
                 longQuote);
    }

    void missingOutputFolderWritesNothing() {
        ExportFixture f;
        const QString missing = f.out + QStringLiteral("/なし");
        QCOMPARE(f.run(Format::Csv, missing).notWritten, fiveTables());
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(f.errors.first().startsWith(QStringLiteral("<76>")));
        checkPlainWords(f.errors.first());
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
