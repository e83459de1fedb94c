#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace visits {

// The notebook's reads and its one write, on the database file at path. Every value is bound, so names,
// dates and texts with quotes are found and stored as typed. Errors throw StoreError.

struct VisitRow {
    qint64 id = 0;
    QVariant date; // 年月日
    QVariant time; // 時間
    QVariant name; // 氏名
    QVariant text; // 記録
};

struct PersonRow {
    qint64 id = 0;
    QVariant name;    // 氏名
    QVariant address; // 住所
    QVariant map;     // 番号1
    QVariant region;  // 番号2
    QVariant info;    // 情報
};

// Every name that has a visit, once each, as the list shows them (a null name as a single blank).
QStringList visitedNames(const QString& path);

// Each name's last stored visit (the highest ID), one per name in the order the names were first met, which is
// the order of visitedNames(): the name as that last row spells it and its date. Names are told apart as the
// store compares them; rows without a name are left out.
struct LastVisit {
    QString name;
    QVariant date;
};
std::vector<LastVisit> lastVisits(const QString& path);

// A person's visits in stored order.
std::vector<VisitRow> visitsOf(const QString& path, const QString& name);
// The first stored visit of a date, time and name.
std::optional<VisitRow> visitAt(const QString& path, const QString& date, const QString& time, const QString& name);
// The first stored person row of a name.
std::optional<PersonRow> personOf(const QString& path, const QString& name);

// The names of the person rows, once each (a null name as a single blank), and the map numbers of the
// territory table in stored order (a null as a single blank, duplicates kept).
QStringList personNames(const QString& path);
QStringList territoryNumbers(const QString& path);

// What the write form holds.
struct VisitEntry {
    QString date; // "yyyy/mm/dd"
    QString time;
    QString name;
    QString text;
    QString address;
    QString map;
    QString region;
    QString info;
};
// Writes a visit and its person in one transaction. A visit of the same date, time and name gets the new text
// (nothing else of it changes); a person of the same name gets the new address, territory and information.
// Otherwise a row is added, but only when addRows is true. Either both rows are written or, on a store
// error, neither.
void writeVisit(const QString& path, const VisitEntry& entry, bool addRows);

} // namespace visits
