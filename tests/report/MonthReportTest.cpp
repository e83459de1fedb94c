// The month's report: its figures read from a real database file, the window opened from the menu on the
// month shown, and the card printed and kept as a PDF file, also when the file cannot be written.
#include "MainWindowFixture.h"
#include "Probe.h"

#include "platform/PrintDialog.h"
#include "platform/SaveFileChooser.h"
#include "report/MonthFigures.h"
#include "report/MonthReport.h"
#include "report/ReportCard.h"
#include "store/Database.h"
#include "store/RecordSource.h"
#include "store/SharedState.h"

#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Day {
    int year, month, day, minutes, books, brochures, magazines, visits;
};

void addDays(const QString& path, const QList<Day>& days) {
    for (const Day& d : days)
        store::insertRow(path, store::ServiceTable,
                         {{QStringLiteral("年"), QString::number(d.year)},
                          {QStringLiteral("月"), QString::number(d.month)},
                          {QStringLiteral("日"), QString::number(d.day)},
                          {QStringLiteral("記号"), d.day},
                          {QStringLiteral("奉仕年度"), QString::number(store::serviceYearOf(d.year, d.month))},
                          {QStringLiteral("時間"), d.minutes},
                          {QStringLiteral("書籍"), d.books},
                          {QStringLiteral("ブロシュアー"), d.brochures},
                          {QStringLiteral("雑誌"), d.magazines},
                          {QStringLiteral("再訪問"), d.visits},
                          {QStringLiteral("メモ"), QStringLiteral(" ")}});
}

// The rows behind the figures: service year 2005 with February's rows, a day holding a memo alone, September
// 2004 and August 2005 at its two ends and September 2005 beyond them; a month of 2007 whose minutes do not
// fit in 16 bits.
void addTheYear(const QString& path) {
    store::CreateDataBase(path, 2004, 9, 15); // today's row: zeros, not a day of service
    addDays(path, {{2005, 2, 3, 130, 2, 1, 6, 3},
                   {2005, 2, 10, 55, 0, 0, 4, 1},
                   {2005, 2, 11, 0, 0, 0, 0, 0},
                   {2005, 2, 12, 0, 1, 0, 0, 0},
                   {2004, 9, 1, 600, 0, 0, 0, 0},
                   {2005, 1, 31, 120, 0, 0, 0, 0},
                   {2005, 8, 31, 45, 0, 0, 0, 0},
                   {2005, 9, 1, 90, 0, 0, 0, 0}});
    QList<Day> heavy;
    for (int day = 1; day <= 30; ++day)
        heavy << Day{2007, 1, day, 1200, 0, 0, 0, 0};
    addDays(path, heavy);
}

// Writes to files of this process fail past a size, as on a disk that fills up, while it lives.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

// The text a PDF file shows, as pdftotext reads it; empty when poppler-utils is not installed.
QString pdfText(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The state a report window reads, on a database file, without the main window.
struct ReportOnFile {
    explicit ReportOnFile(const QString& path) {
        state.selectedYear = 2004;
        state.selectedMonth = 9;
        state.selectedDay = 15;
        data1.setDatabaseName(path);
        data1.setRecordSource(store::ServiceTable);
        data1.Refresh();
        state.Data1 = &data1;
    }
    store::RecordSource data1{QStringLiteral("Data1")};
    store::SharedState state;
};

const QString Pad = QStringLiteral("　");

} // namespace

class MonthReportTest : public QObject {
    Q_OBJECT
private slots:
    void init() { store::Database::setBusyTimeout(200); }
    void cleanup() {
        store::Database::setBusyTimeout(5000);
        platform::setSaveFileResponder({});
        platform::setPrintDialogResponder({});
    }

    // The sums are the review's totals of the month; the service year runs from September up to the month.
    // clang-format off
    void theFiguresOfAMonth_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QList<qint64>>("counts"); // books, brochures, magazines, visits, days
        QTest::addColumn<QString>("yearHeading");
        QTest::addColumn<qint64>("yearHours");
        QTest::addColumn<qint64>("hoursLeft");
        QTest::newRow("a month with rows") << 2005 << 2 << 840 << "3:05" << QList<qint64>{3, 1, 10, 4, 3}
            << "2005奉仕年度（2004年9月～2005年2月）" << qint64(15) << qint64(825);
        QTest::newRow("an empty month") << 2005 << 3 << 840 << "0:00" << QList<qint64>{0, 0, 0, 0, 0}
            << "2005奉仕年度（2004年9月～2005年3月）" << qint64(15) << qint64(825);
        QTest::newRow("the last month of a service year") << 2005 << 8 << 10 << "0:45" << QList<qint64>{0, 0, 0, 0, 1}
            << "2005奉仕年度（2004年9月～2005年8月）" << qint64(15) << qint64(-5);
        QTest::newRow("the first month of the next") << 2005 << 9 << 840 << "1:30" << QList<qint64>{0, 0, 0, 0, 1}
            << "2006奉仕年度（2005年9月～2005年9月）" << qint64(1) << qint64(839);
        QTest::newRow("minutes beyond 16 bits") << 2007 << 1 << 0 << "600:00" << QList<qint64>{0, 0, 0, 0, 30}
            << "2007奉仕年度（2006年9月～2007年1月）" << qint64(600) << qint64(0);
    }
    // clang-format on
    void theFiguresOfAMonth() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, goal);
        QFETCH(QString, time);
        QFETCH(QList<qint64>, counts);
        QFETCH(QString, yearHeading);
        QFETCH(qint64, yearHours);
        QFETCH(qint64, hoursLeft);
        testsupport::ProgramFolder folder;
        addTheYear(folder.databasePath());

        const report::MonthFigures f = report::readMonthFigures(folder.databasePath(), year, month, goal);
        // The month's sums are the review notebook's, to the minute.
        const auto review = service::sumServiceRows(folder.databasePath(), store::serviceYearOf(year, month), month);
        QCOMPARE(f.totals.minutes, review ? review->minutes : 0);

        const QStringList lines = report::reportText(f).split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("%1年%2月の奉仕報告").arg(year).arg(month));
        QCOMPARE(lines[1], QStringLiteral("時間") + Pad.repeated(5) + time);
        QCOMPARE(lines[2], QStringLiteral("書籍") + Pad.repeated(5) + QString::number(counts[0]));
        QCOMPARE(lines[3], QStringLiteral("ブロシュアー") + Pad + QString::number(counts[1]));
        QCOMPARE(lines[4], QStringLiteral("雑誌") + Pad.repeated(5) + QString::number(counts[2]));
        QCOMPARE(lines[5], QStringLiteral("再訪問") + Pad.repeated(4) + QString::number(counts[3]));
        QCOMPARE(lines[6], QStringLiteral("奉仕した日数") + Pad + QString::number(counts[4]) + QStringLiteral("日"));
        QCOMPARE(lines[7], QString());
        QCOMPARE(lines[8], yearHeading);
        QCOMPARE(lines[9],
                 QStringLiteral("時間") + Pad.repeated(5) + QString::number(yearHours) + QStringLiteral("時間"));
        if (goal != 0) {
            QCOMPARE(lines[10],
                     QStringLiteral("目標まであと") + Pad + QString::number(hoursLeft) + QStringLiteral("時間"));
            QCOMPARE(lines.size(), 12);
        } else {
            QCOMPARE(lines.size(), 11); // no goal, no goal line
        }
        QCOMPARE(lines.last(), QString());
    }

    void monthStepsAndFileNames() {
        int year = 2005, month = 1;
        report::stepMonth(year, month, -1);
        QCOMPARE(QPoint(year, month), QPoint(2004, 12));
        report::stepMonth(year, month, +1);
        report::stepMonth(year, month, +11);
        QCOMPARE(QPoint(year, month), QPoint(2005, 12));
        QCOMPARE(report::reportFileName(2005, 2), QStringLiteral("奉仕報告-2005-02.pdf"));
    }

    // The menu item sits above the separator before the exit and opens the month shown, counting what was
    // typed for the day; the arrows move a month and the copy is the text shown.
    void theMenuOpensTheMonthShownWithWhatWasTyped() {
        Started s;
        addTheYear(s.folder.databasePath());
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        const QList<QAction*> items = s.form.a100->actions();
        const qsizetype at = items.indexOf(s.form.a109);
        QVERIFY(at > 0);
        QCOMPARE(items[at + 1]->objectName(), QStringLiteral("a111"));
        QCOMPARE(items[at + 2]->objectName(), QStringLiteral("a107"));
        QCOMPARE(s.form.a109->text(), QStringLiteral("月の報告…"));
        QCOMPARE(s.form.a109->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));

        testsupport::typeOver(s.box(0), QStringLiteral("2"));
        testsupport::typeOver(s.box(1), QStringLiteral("5"));
        testsupport::typeOver(s.box(2), QStringLiteral("3"));
        QTest::keyClick(s.box(6), Qt::Key_R, Qt::ControlModifier);
        auto* report = s.form.findChild<report::MonthReport*>(QStringLiteral("MonthReport"));
        QVERIFY(report);
        QVERIFY(report->isVisible());
        QVERIFY(s.folder.messages.isEmpty());
        auto* text = report->findChild<QPlainTextEdit*>(QStringLiteral("ReportText"));
        QVERIFY(text->isReadOnly());
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("2004年9月の奉仕報告\n時間") + Pad.repeated(5) +
                                               QStringLiteral("12:05\n書籍") + Pad.repeated(5) +
                                               QStringLiteral("3\n")));
        const auto row = s.dayRow(2004, 9, 15);
        QCOMPARE(row.size(), size_t(1));
        QCOMPARE(row[0][3].toInt(), 125); // written, as the totals write it

        QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("CopyButton")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), text->toPlainText());
        QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("PrevMonth")), Qt::LeftButton);
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("2004年8月の奉仕報告\n")));
        QVERIFY(text->toPlainText().contains(QStringLiteral("2004奉仕年度（2003年9月～2004年8月）")));
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("NextMonth")), Qt::LeftButton);
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("2005年2月の奉仕報告\n時間") + Pad.repeated(5) +
                                               QStringLiteral("3:05\n")));
        QVERIFY(s.folder.messages.isEmpty());

        QPointer<report::MonthReport> closed(report);
        QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
        QTRY_VERIFY(closed.isNull());
        QVERIFY(s.form.close());
    }

    // What was typed cannot be written while another program holds the file: the error is shown as every
    // store error is, no report opens on figures without it, and the typing stays to be written later.
    void aLockedFileIsToldAndTheTypingKept() {
        Started s;
        QCOMPARE(s.load(), Form1::LoadResult::Loaded);
        testsupport::typeOver(s.box(0), QStringLiteral("4"));
        testsupport::typeOver(s.box(6), QStringLiteral("typed"));
        {
            HeldLock lock(s.folder.databasePath());
            s.form.a109->trigger();
            QCOMPARE(s.folder.messages.size(), 1);
            QCOMPARE(s.folder.messages[0].title, QStringLiteral("ご確認"));
            QVERIFY2(s.folder.messages[0].text.contains(QStringLiteral("他のプログラムが使用中")),
                     qPrintable(s.folder.messages[0].text));
            QVERIFY(!s.form.findChild<report::MonthReport*>(QStringLiteral("MonthReport")));
            QCOMPARE(s.box(6)->text(), QStringLiteral("typed"));
        }
        s.folder.messages.clear();
        s.form.a109->trigger();
        QVERIFY(s.folder.messages.isEmpty());
        auto* report = s.form.findChild<report::MonthReport*>(QStringLiteral("MonthReport"));
        QVERIFY(report);
        QVERIFY(report->ReportText->toPlainText().contains(QStringLiteral("4:00")));
        QCOMPARE(s.dayRow(2004, 9, 15)[0][8].toString(), QStringLiteral("typed"));
        report->close();
        QVERIFY(s.form.close());
    }

    // The PDF is written under the name offered, replacing a file of that name whole; it is a PDF whose text
    // holds the heading, in embedded fonts.
    void thePdfIsWrittenUnderTheNameOffered() {
        testsupport::ProgramFolder folder;
        addTheYear(folder.databasePath());
        ReportOnFile on(folder.databasePath());
        report::MonthReport report(on.state);
        QVERIFY(report.showMonth(2005, 2));
        QTemporaryDir out;
        const QString path = QDir(out.path()).filePath(QStringLiteral("奉仕報告-2005-02.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older file");
        }
        QString offered;
        platform::setSaveFileResponder([&](const QString&, const QString& suggested) {
            offered = suggested;
            return QDir(out.path()).filePath(QFileInfo(suggested).fileName());
        });
        QTest::mouseClick(report.PdfButton, Qt::LeftButton);
        QVERIFY2(folder.messages.isEmpty(), qPrintable(folder.messages.value(0).text));
        QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral("奉仕報告-2005-02.pdf"));
        QCOMPARE(filesIn(out.path()), QStringList{QStringLiteral("奉仕報告-2005-02.pdf")});
        const QByteArray pdf = testsupport::readFile(path);
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        const QString text = pdfText(path);
        if (text.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The text reads as the ideographs drawn: 月, 日 and 目 are not taken for the radicals that share their
        // glyphs in the font (⽉, ⽇, ⽬), so searching and copying from the file find them.
        for (const char16_t* words :
             {u"2005年2月の奉仕報告", u"ブロシュアー", u"奉仕した日数", u"目標まであと", u"3:05"})
            QVERIFY2(text.contains(QString::fromUtf16(words)), qPrintable(text));
        // Every font is embedded in the file.
        QProcess fonts;
        fonts.start(QStandardPaths::findExecutable(QStringLiteral("pdffonts")), {path});
        QVERIFY(fonts.waitForFinished(30000));
        const QStringList rows = QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2);
        int listed = 0;
        for (const QString& row : rows) {
            if (row.trimmed().isEmpty())
                continue;
            ++listed;
            QVERIFY2(row.contains(QStringLiteral(" yes ")), qPrintable(row));
        }
        QVERIFY(listed > 0);
    }

    // A file that cannot be written is told in Japanese with its cause, and leaves nothing behind: neither
    // the file nor its temporary, and a file of that name as it was.
    void aFailedPdfIsToldAndLeavesNoFile_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("cause");
        QTest::newRow("read-only folder") << "read-only"
                                          << "このフォルダーには書き込めません";
        QTest::newRow("disk full") << "full"
                                   << "書き込みの途中で失敗しました";
        QTest::newRow("no such folder") << "missing"
                                        << "保存先のフォルダーが見つかりません";
    }
    void aFailedPdfIsToldAndLeavesNoFile() {
        QFETCH(QString, trouble);
        QFETCH(QString, cause);
        testsupport::ProgramFolder folder;
        addTheYear(folder.databasePath());
        ReportOnFile on(folder.databasePath());
        report::MonthReport report(on.state);
        QVERIFY(report.showMonth(2005, 2));
        QTemporaryDir out;
        const QString target = trouble == QLatin1String("missing")
                                   ? QDir(out.path()).filePath(QStringLiteral("gone/奉仕報告-2005-02.pdf"))
                                   : QDir(out.path()).filePath(QStringLiteral("奉仕報告-2005-02.pdf"));
        if (trouble == QLatin1String("full")) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("kept");
        }
        platform::setSaveFileResponder([&](const QString&, const QString&) { return target; });
        const auto saveAndCheck = [&] {
            QTest::mouseClick(report.PdfButton, Qt::LeftButton);
            if (folder.messages.size() != 1)
                return 1;
            const QString text = folder.messages[0].text;
            if (!text.contains(QStringLiteral("奉仕報告のPDFを保存できませんでした。")) || !text.contains(cause) ||
                !text.contains(QDir::toNativeSeparators(target)) ||
                folder.messages[0].title != QStringLiteral("ご確認"))
                return 2;
            return 0;
        };
        if (trouble == QLatin1String("read-only")) {
            QFile::setPermissions(out.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther);
            QCOMPARE(testsupport::asOrdinaryUser(saveAndCheck), 0);
            QFile::setPermissions(out.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QCOMPARE(filesIn(out.path()), QStringList());
        } else if (trouble == QLatin1String("full")) {
            {
                FileSizeLimit limit(2048);
                QCOMPARE(saveAndCheck(), 0);
            }
            QCOMPARE(filesIn(out.path()), QStringList{QStringLiteral("奉仕報告-2005-02.pdf")});
            QCOMPARE(testsupport::readFile(target), QByteArray("kept"));
        } else {
            QCOMPARE(saveAndCheck(), 0);
            QCOMPARE(filesIn(out.path()), QStringList());
        }
    }

    // Printing goes through the print dialog, on A5 paper unless the user chooses otherwise; cancelling it
    // prints nothing and says nothing.
    void printingGoesThroughThePrintDialog() {
        testsupport::ProgramFolder folder;
        addTheYear(folder.databasePath());
        ReportOnFile on(folder.databasePath());
        report::MonthReport report(on.state);
        QVERIFY(report.showMonth(2005, 2));
        QTemporaryDir out;
        const QString path = QDir(out.path()).filePath(QStringLiteral("printed.pdf"));
        platform::setPrintDialogResponder([](QPrinter&) { return false; });
        QTest::mouseClick(report.PrintButton, Qt::LeftButton);
        QVERIFY(folder.messages.isEmpty());
        QCOMPARE(filesIn(out.path()), QStringList());

        QPageSize::PageSizeId offered = QPageSize::Custom;
        platform::setPrintDialogResponder([&](QPrinter& printer) {
            offered = printer.pageLayout().pageSize().id();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        QTest::mouseClick(report.PrintButton, Qt::LeftButton);
        QVERIFY(folder.messages.isEmpty());
        QCOMPARE(offered, QPageSize::A5);
        QVERIFY(testsupport::readFile(path).startsWith("%PDF"));
        // A print into a file is the printing system's PDF: its text layer may name 月 by its radical.
        const QString text = pdfText(path).normalized(QString::NormalizationForm_KC);
        if (!text.isEmpty())
            QVERIFY2(text.contains(QStringLiteral("2005年2月の奉仕報告")), qPrintable(text));

        // Printing into a file that cannot be made is told, not taken as printed.
        platform::setPrintDialogResponder([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QDir(out.path()).filePath(QStringLiteral("gone/printed.pdf")));
            return true;
        });
        QTest::mouseClick(report.PrintButton, Qt::LeftButton);
        QCOMPARE(folder.messages.size(), 1);
        QVERIFY(folder.messages[0].text.startsWith(QStringLiteral("奉仕報告を印刷できませんでした。")));
        QCOMPARE(filesIn(out.path()), QStringList{QStringLiteral("printed.pdf")});
    }

    // Before start-up has set the selected date there is no month to report.
    void nothingOpensBeforeTheDateIsSet() {
        store::SharedState state;
        QWidget owner;
        QVERIFY(!report::MonthReport::open(state, 2005, 2, &owner));
        QVERIFY(!owner.findChild<report::MonthReport*>());
    }
};

RERAVI_TEST_MAIN(MonthReportTest)
#include "MonthReportTest.moc"
