/*
 * Starts the real main window, Form1, against a ProgramFolder pinned to a given today, and gives
 * tests ways to drive it and read the database back. load runs Form_Load and shows and activates
 * the window only when it reports Loaded. clickDay turns a day number into a mouse click inside
 * the calendar pane that draws it. rows and dayRow read the service table straight from the file,
 * and addDay writes days there before the start, creating the database when the folder has none.
 */
#pragma once

// The main window started in a program folder of its own, with the ways a user drives it.
#include "TestSupport.h"

#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "service/CalendarRules.h"
#include "service/ServiceRecordPage.h"
#include "shell/Form1.h"
#include "store/CreateDataBase.h"
#include "store/DirectUse.h"
#include "store/Schema.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using shell::Form1;
using testsupport::ProgramFolder;

// One program folder and the main window started in it.
struct Started {
    // folder is declared before form, so it is built first and destroyed after the window.
    explicit Started(const QDate& today = QDate(2004, 9, 15)) : folder(today) {}
    ProgramFolder folder;
    Form1 form;

    Form1::LoadResult load() {
        const auto result = form.Form_Load();
        // Any other result leaves the window hidden, so tests of a refused start see no shown
        // form.
        if (result == Form1::LoadResult::Loaded) {
            form.show();
            form.activateWindow();
            QApplication::setActiveWindow(&form);
        }
        return result;
    }
    service::ServiceRecordPage* page() { return form.servicePage(); }
    QLineEdit* box(int i) { return page()->Text1[i]; }
    QString label(const char* name) { return form.findChild<QLabel*>(QString::fromLatin1(name))->text(); }

    // Clicks a day number as drawn in a pane: 0 the current month, -1 the previous, +1 the next.
    void clickDay(int day, int pane = 0) {
        service::ServiceRecordPage* p = page();
        // selectedMonth plus pane may step past either end of the year, so normaliseMonth is given
        // year and month to adjust before FirstWeekday uses them.
        int year = form.state().selectedYear, month = form.state().selectedMonth + pane;
        service::normaliseMonth(year, month);
        const service::Cell cell = service::dayCell(day, service::FirstWeekday(year, month));
        const service::CellGeometry& g = p->cells();
        // The point lies 0.3 of a cell past the half offset from the cell's corner: column 2 with
        // cellWidth 400 and halfWidth 200 gives 800 + 200 + 120 = 1120 before px.
        const QPoint at(platform::px(cell.column * g.cellWidth + g.halfWidth + 0.3 * g.cellWidth),
                        platform::px(cell.row * g.cellHeight + g.halfHeight + 0.3 * g.cellHeight));
        // Pane 0 is Picture1, any negative pane is Picture2 and any positive pane is Picture4.
        QWidget* target = pane == 0 ? p->Picture1 : pane < 0 ? p->Picture2 : p->Picture4;
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }

    // where is pasted into the SQL text, and values are bound to its placeholders in order; the
    // results come back ordered by ID.
    std::vector<QVariantList> rows(const QString& where = QString(), const QVariantList& values = {}) {
        return store::selectRows(
            folder.databasePath(),
            QStringLiteral("SELECT 年, 月, 日, 時間, 書籍, ブロシュアー, 雑誌, 再訪問, メモ, 奉仕年度, 記号 "
                           "FROM 奉仕の記録 ") +
                where + QStringLiteral(" ORDER BY ID"),
            values);
    }
    // A stored day before the start (the database is made first when there is none yet).
    void addDay(int year, int month, int day, int minutes, const QString& memo = QStringLiteral(" ")) {
        if (!QFile::exists(folder.databasePath()))
            store::CreateDataBase(folder.databasePath(), 2004, 9, 15);
        // 日 goes in as text while 記号 gets the same day as an integer, and 奉仕年度 comes from
        // serviceYearOf for the given year and month.
        store::insertRow(folder.databasePath(), store::ServiceTable,
                         {{QStringLiteral("年"), QString::number(year)},
                          {QStringLiteral("月"), QString::number(month)},
                          {QStringLiteral("日"), QString::number(day)},
                          {QStringLiteral("記号"), day},
                          {QStringLiteral("奉仕年度"), QString::number(store::serviceYearOf(year, month))},
                          {QStringLiteral("時間"), minutes},
                          {QStringLiteral("書籍"), 0},
                          {QStringLiteral("ブロシュアー"), 0},
                          {QStringLiteral("雑誌"), 0},
                          {QStringLiteral("再訪問"), 0},
                          {QStringLiteral("メモ"), memo}});
    }

    std::vector<QVariantList> dayRow(int year, int month, int day) {
        // Year, month and day are bound as text, matching how addDay stores them.
        return rows(QStringLiteral("WHERE 年 = ? AND 月 = ? AND 日 = ?"),
                    {QString::number(year), QString::number(month), QString::number(day)});
    }
};
