#pragma once

#include "Probe.h"
#include "TestSupport.h"

#include "store/CreateDataBase.h"
#include "store/DirectUse.h"
#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <QTest>
#include <functional>

// A fresh program folder with a database created on 15 September 2004 (its one row is that day).
struct StoreFixture {
    testsupport::ProgramFolder folder;
    QString path = folder.databasePath();

    StoreFixture() { store::CreateDataBase(path, 2004, 9, 15); }

    // A service-record row, as the daily entry writes it.
    qint64 addDay(int year, int month, int day, int minutes = 0, const QString& memo = QStringLiteral(" ")) {
        return store::insertRow(path, store::ServiceTable,
                                {{QStringLiteral("年"), QString::number(year)},
                                 {QStringLiteral("月"), QString::number(month)},
                                 {QStringLiteral("日"), QString::number(day)},
                                 {QStringLiteral("記号"), day},
                                 {QStringLiteral("奉仕年度"), QString::number(store::serviceYearOf(year, month))},
                                 {QStringLiteral("時間"), minutes},
                                 {QStringLiteral("書籍"), 0},
                                 {QStringLiteral("メモ"), memo}});
    }

    // A source opened on a table or a query of this file.
    std::unique_ptr<store::RecordSource> open(const QString& source, const QVariantList& parameters = {},
                                              const QString& name = QStringLiteral("Data1")) {
        auto s = std::make_unique<store::RecordSource>(name);
        s->setDatabaseName(path);
        s->setRecordSource(source, parameters);
        s->Refresh();
        return s;
    }
};

// The error number a call throws, or 0 when it throws nothing.
inline int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const store::StoreError& e) {
        return e.number();
    }
    return 0;
}
