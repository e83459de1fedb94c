#pragma once

#include "Probe.h"
#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/ListBox.h"
#include "platform/MultiLineText.h"
#include "shell/Form1.h"
#include "store/CreateDataBase.h"
#include "store/DirectUse.h"
#include "store/Schema.h"
#include "visits/ReturnVisitPage.h"

#include <QComboBox>
#include <QTest>
#include <memory>

// A program folder with a database made on its "today", rows put in before start-up, and the main window
// started there with the return-visit notebook at hand.
struct VisitsStarted {
    explicit VisitsStarted(const QDate& today = QDate(2004, 9, 15)) : folder(today) {
        store::CreateDataBase(path(), today.year(), today.month(), today.day());
    }
    testsupport::ProgramFolder folder;
    std::unique_ptr<shell::Form1> window = std::make_unique<shell::Form1>();

    shell::Form1& form() const { return *window; }
    QString path() const { return folder.databasePath(); }
    visits::ReturnVisitPage* page() const { return window->visitsPage(); }

    qint64 addVisit(const QVariant& date, const QString& time, const QVariant& name, const QString& text = QString()) {
        return store::insertRow(path(), store::VisitTable,
                                {{QStringLiteral("年月日"), date},
                                 {QStringLiteral("時間"), time},
                                 {QStringLiteral("氏名"), name},
                                 {QStringLiteral("記録"), text},
                                 {QStringLiteral("奉仕年度"), 2005}});
    }
    qint64 addPerson(const QString& name, const QString& address = QString(), const QString& map = QString(),
                     const QString& region = QString(), const QString& info = QString()) {
        return store::insertRow(path(), store::PersonTable,
                                {{QStringLiteral("氏名"), name},
                                 {QStringLiteral("住所"), address},
                                 {QStringLiteral("番号1"), map},
                                 {QStringLiteral("番号2"), region},
                                 {QStringLiteral("情報"), info}});
    }
    void addMap(const QString& number) {
        store::insertRow(path(), store::TerritoryTable, {{QStringLiteral("番号1"), number}});
    }
    // A visit date this many days before today, as the log stores it.
    QString daysAgo(int days) const { return platform::today().addDays(-days).toString(QStringLiteral("yyyy/MM/dd")); }

    // Starts the program and opens the return-visit notebook.
    void open() {
        QVERIFY(window->Form_Load() == shell::Form1::LoadResult::Loaded);
        window->show();
        window->Image1_Click(1);
    }
    // Ends the program and starts it again on the same folder.
    void restart() {
        QVERIFY(window->close());
        window = std::make_unique<shell::Form1>();
        open();
    }
    QStringList names() const { return items(page()->List6); }
    static QStringList items(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Chooses a name in the person list as a click would.
    void choose(const QString& name) {
        const QList<QListWidgetItem*> found = page()->List6->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        page()->List6->choose(page()->List6->row(found.front()));
    }

    std::vector<QVariantList> visitRows() {
        return store::selectRows(
            path(), QStringLiteral("SELECT 年月日, 時間, 氏名, 記録, 奉仕年度 FROM 再訪問の記録 ORDER BY ID"));
    }
    std::vector<QVariantList> personRows() {
        return store::selectRows(
            path(), QStringLiteral("SELECT 氏名, 住所, 番号1, 番号2, 情報 FROM 再訪問の記録2 ORDER BY ID"));
    }
};
