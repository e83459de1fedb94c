// storebench <VovUdid.mdb> [rounds]
//
// Times the record store on a copy of the given database (made by makedb): the first load of the service
// record, and the day click of the daily entry as it uses Data1 with its bound boxes: write back the day being
// left, refresh, find the new day, and add its row when it has none or delete the row left empty. Prints the
// median and the 90th percentile of each, in microseconds.

#include "binding/BoundControls.h"
#include "store/CreateDataBase.h"
#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Timing {
    const char* what;
    std::vector<double> micros;
};

void report(Timing& t) {
    std::sort(t.micros.begin(), t.micros.end());
    const auto at = [&t](double q) { return t.micros[size_t(q * double(t.micros.size() - 1))]; };
    std::printf("  %-58s median %8.1f us   p90 %8.1f us   (%zu runs)\n", t.what, at(0.5), at(0.9), t.micros.size());
}

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1000.0;
}

store::Criteria dayCriteria(const QDate& d) {
    return {{QStringLiteral("年"), QString::number(d.year())},
            {QStringLiteral("月"), QString::number(d.month())},
            {QStringLiteral("日"), QString::number(d.day())}};
}

// Data1 and the boxes of the daily entry bound to it.
struct DailyEntry {
    store::RecordSource data1{QStringLiteral("Data1")};
    std::array<QLineEdit, 5> counts; // books, brochures, magazines, return visits, memo
    QLabel minutes;

    explicit DailyEntry(const QString& path) {
        data1.setDatabaseName(path);
        data1.setRecordSource(store::ServiceTable);
        data1.Refresh();
        const char* fields[] = {"書籍", "ブロシュアー", "雑誌", "再訪問", "メモ"};
        for (int i = 0; i < 5; ++i)
            binding::bind(data1, &counts[i], QString::fromUtf8(fields[i]));
        binding::bind(data1, &minutes, QStringLiteral("時間"));
    }

    // Loads the day's row, adding it with default values when the day has none.
    void load(const QDate& d) {
        data1.Refresh();
        data1.FindFirst(dayCriteria(d));
        if (!data1.NoMatch())
            return;
        data1.AddNew();
        data1.setField(QStringLiteral("年"), QString::number(d.year()));
        data1.setField(QStringLiteral("月"), QString::number(d.month()));
        data1.setField(QStringLiteral("日"), QString::number(d.day()));
        data1.setField(QStringLiteral("記号"), d.day());
        data1.setField(QStringLiteral("奉仕年度"), QString::number(store::serviceYearOf(d.year(), d.month())));
        // The new row's values go in through its boxes, as typed values do.
        for (int i = 0; i < 4; ++i)
            counts[i].setText(QStringLiteral("0"));
        counts[4].setText(QStringLiteral(" "));
        minutes.setText(QStringLiteral("0"));
        for (QLineEdit& box : counts)
            binding::BoundControls::markEdited(&box);
        binding::BoundControls::markEdited(&minutes);
        data1.Update();
        data1.MoveLast();
    }

    // Leaving a day: deletes its row when it holds only default values.
    void leave() {
        bool empty = minutes.text() == QLatin1String("0") && counts[4].text() == QLatin1String(" ");
        for (int i = 0; i < 4; ++i)
            empty = empty && counts[i].text() == QLatin1String("0");
        if (empty && data1.AbsolutePosition() >= 0 && data1.AbsolutePosition() < data1.RecordCount())
            data1.Delete();
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: storebench <VovUdid.mdb> [rounds]\n");
        return 2;
    }
    const int rounds = args.size() > 2 ? std::max(10, args[2].toInt()) : 2000;
    QTemporaryDir dir;
    const QString path = dir.filePath(store::DatabaseFileName);
    if (!QFile::copy(args[1], path)) {
        std::fprintf(stderr, "storebench: cannot copy %s\n", qPrintable(args[1]));
        return 1;
    }

    try {
        std::printf("%s\n", qPrintable(args[1]));
        Timing openAndLoad{"first load of the service record (opening the file)", {}};
        Timing load{"first load of the service record (file already open)", {}};
        Timing firstFind{"first load and first FindFirst (file already open)", {}};
        for (int i = 0; i < 30; ++i) {
            openAndLoad.micros.push_back(timed([&] {
                store::RecordSource s(QStringLiteral("Data2"));
                s.setDatabaseName(path);
                s.setRecordSource(store::ServiceTable);
                s.Refresh();
            }));
        }
        DailyEntry entry(path);
        std::printf("  %d rows in %s\n", entry.data1.RecordCount(), qPrintable(store::ServiceTable));
        for (int i = 0; i < 30; ++i) {
            load.micros.push_back(timed([&] {
                store::RecordSource s(QStringLiteral("Data2"));
                s.setDatabaseName(path);
                s.setRecordSource(store::ServiceTable);
                s.Refresh();
            }));
        }

        for (int i = 0; i < 30; ++i) {
            firstFind.micros.push_back(timed([&] {
                store::RecordSource s(QStringLiteral("Data2"));
                s.setDatabaseName(path);
                s.setRecordSource(store::ServiceTable);
                s.Refresh();
                s.FindFirst(dayCriteria(QDate(2016, 6, 1)));
            }));
        }

        // The days present: the rows of the file; the days absent: the days after the last one.
        entry.data1.MoveFirst();
        const QDate firstDay(entry.data1.field(QStringLiteral("年")).toInt(),
                             entry.data1.field(QStringLiteral("月")).toInt(),
                             entry.data1.field(QStringLiteral("日")).toInt());
        const int span = entry.data1.RecordCount();
        QRandomGenerator rng(42);
        const auto presentDay = [&] { return firstDay.addDays(rng.bounded(span)); };

        Timing refreshOnly{"Refresh, nothing written since", {}};
        Timing findOnly{"FindFirst of a day present (year, month, day)", {}};
        Timing refreshFind{"Refresh + FindFirst of a day present", {}};
        Timing clickUnchanged{"day click, nothing changed (write back, refresh, find)", {}};
        Timing clickChanged{"day click, minutes changed (save, refresh, find)", {}};
        Timing clickNew{"day click to a day without a row (refresh, find, add)", {}};
        Timing leaveEmpty{"leaving that day untouched (delete its row)", {}};
        for (int i = 0; i < rounds; ++i) {
            const QDate day = presentDay();
            refreshOnly.micros.push_back(timed([&] { entry.data1.Refresh(); }));
            findOnly.micros.push_back(timed([&] { entry.data1.FindFirst(dayCriteria(presentDay())); }));
            refreshFind.micros.push_back(timed([&] {
                entry.data1.Refresh();
                entry.data1.FindFirst(dayCriteria(day));
            }));
            const QDate next = presentDay();
            clickUnchanged.micros.push_back(timed([&] {
                entry.leave();
                entry.load(next);
            }));
            entry.minutes.setText(QString::number(entry.minutes.text().toInt() + 5));
            binding::BoundControls::markEdited(&entry.minutes); // typed: the next click writes it
            const QDate other = presentDay();
            clickChanged.micros.push_back(timed([&] {
                entry.leave();
                entry.load(other);
            }));
            const QDate absent = firstDay.addDays(span + 1 + rng.bounded(3000));
            clickNew.micros.push_back(timed([&] { entry.load(absent); }));
            leaveEmpty.micros.push_back(timed([&] { entry.leave(); }));
        }
        for (Timing* t : {&openAndLoad, &load, &firstFind, &refreshOnly, &findOnly, &refreshFind, &clickUnchanged,
                          &clickChanged, &clickNew, &leaveEmpty})
            report(*t);
        std::printf("  %d rows in %s afterwards\n", entry.data1.RecordCount(), qPrintable(store::ServiceTable));
    } catch (const store::StoreError& e) {
        std::fprintf(stderr, "storebench: <%d>%s\n", e.number(), qPrintable(e.text()));
        return 1;
    }
    return 0;
}
