/*
 * Reads the visit log (再訪問の記録), the person table (再訪問の記録2) and the territory table through
 * store::selectRows and store::forEachRow, and turns their rows into VisitRow and PersonRow values
 * or list texts. writeVisit looks up the visit and the person first, turns each into an update, an
 * insert or nothing, and hands all of them to store::writeRows in one call. Names are compared
 * either by the engine's equality in a WHERE clause or, in lastVisits and personNames, through
 * noCaseKey, which folds only ASCII capitals.
 */
#include "visits/VisitQueries.h"

#include "store/DirectUse.h"
#include "store/RowBatch.h"
#include "store/Schema.h"
#include "visits/VisitRules.h"

#include <QHash>
#include <QSet>
#include <utility>

namespace visits {

namespace {

const QString VisitColumns = QStringLiteral("ID, 年月日, 時間, 氏名, 記録");
const QString PersonColumns = QStringLiteral("ID, 氏名, 住所, 番号1, 番号2, 情報");

// The indexes follow VisitColumns, so the two must change together; QList::value gives an invalid
// QVariant past the end, so a missing column becomes an empty field.
VisitRow visitRow(const QVariantList& r) {
    return {r.value(0).toLongLong(), r.value(1), r.value(2), r.value(3), r.value(4)};
}

PersonRow personRow(const QVariantList& r) {
    return {r.value(0).toLongLong(), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5)};
}

// Each row's first column becomes one entry through listEntry, so every null shows as a single
// blank and duplicates are kept.
QStringList entries(const std::vector<QVariantList>& rows) {
    QStringList list;
    list.reserve(qsizetype(rows.size()));
    for (const QVariantList& r : rows)
        list << listEntry(r.value(0));
    return list;
}

} // namespace

QStringList visitedNames(const QString& path) {
    return entries(store::selectRows(path, QStringLiteral("SELECT DISTINCT 氏名 FROM 再訪問の記録")));
}

std::vector<LastVisit> lastVisits(const QString& path) {
    // One pass over the log in stored order: a name's first row fixes its place, its last row its date. Reading
    // the two columns costs less than having the engine group 15,000 rows by name.
    std::vector<LastVisit> last;
    // Maps a name's noCaseKey to its index in last. For rows "Sato 2024/01/05" then "sato
    // 2024/02/01", both keys are "sato", so one entry stays at index 0 and ends as "sato" with
    // 2024/02/01.
    QHash<QString, size_t> place;
    store::forEachRow(path, QStringLiteral("SELECT 氏名, 年月日 FROM 再訪問の記録 ORDER BY ID"), {},
                      [&](const QVariantList& r) {
                          const QVariant& name = r[0];
                          // A row whose name variant is invalid gets no place in the list.
                          if (!name.isValid())
                              return;
                          LastVisit visit{name.toString(), r[1]};
                          const QString key = noCaseKey(visit.name);
                          if (const auto found = place.constFind(key); found != place.constEnd()) {
                              last[*found] = std::move(visit);
                          } else {
                              place.insert(key, last.size());
                              last.push_back(std::move(visit));
                          }
                      });
    return last;
}

std::vector<VisitRow> visitsOf(const QString& path, const QString& name) {
    // The name is matched by the engine's own equality on 氏名, not by noCaseKey.
    const auto rows = store::selectRows(
        path, QStringLiteral("SELECT %1 FROM 再訪問の記録 WHERE 氏名 = ? ORDER BY ID").arg(VisitColumns), {name});
    std::vector<VisitRow> visits;
    visits.reserve(rows.size());
    for (const QVariantList& r : rows)
        visits.push_back(visitRow(r));
    return visits;
}

std::optional<VisitRow> visitAt(const QString& path, const QString& date, const QString& time, const QString& name) {
    const auto rows = store::selectRows(
        path,
        QStringLiteral("SELECT %1 FROM 再訪問の記録 WHERE 年月日 = ? AND 時間 = ? AND 氏名 = ? ORDER BY ID LIMIT 1")
            .arg(VisitColumns),
        {date, time, name});
    // With ORDER BY ID and LIMIT 1, duplicates of the same date, time and name resolve to the
    // lowest ID.
    if (rows.empty())
        return std::nullopt;
    return visitRow(rows.front());
}

std::optional<PersonRow> personOf(const QString& path, const QString& name) {
    const auto rows = store::selectRows(
        path, QStringLiteral("SELECT %1 FROM 再訪問の記録2 WHERE 氏名 = ? ORDER BY ID LIMIT 1").arg(PersonColumns),
        {name});
    if (rows.empty())
        return std::nullopt;
    return personRow(rows.front());
}

QStringList personNames(const QString& path) {
    // What "SELECT DISTINCT 氏名 FROM 再訪問の記録2" lists, in its order: each name at its first row, names told
    // apart as the store compares them. Nearly every person row has a name of its own, so leaving out the
    // repeats here costs less than the engine's sorting them out; the write button refills this list.
    const auto rows = store::selectRows(path, QStringLiteral("SELECT 氏名 FROM 再訪問の記録2 ORDER BY ID"));
    QStringList names;
    QSet<QString> seen;
    // Every null or invalid name folds into one blank entry, placed where the first one appears;
    // std::exchange returns the old flag, so only that first one adds it.
    bool nullSeen = false;
    for (const QVariantList& r : rows) {
        const QVariant& name = r.value(0);
        if (!name.isValid() || name.isNull()) {
            if (!std::exchange(nullSeen, true))
                names << listEntry(name);
        } else if (const QString text = name.toString(); !seen.contains(noCaseKey(text))) {
            seen.insert(noCaseKey(text));
            names << text;
        }
    }
    return names;
}

QStringList territoryNumbers(const QString& path) {
    return entries(store::selectRows(path, QStringLiteral("SELECT 番号1 FROM 区域 ORDER BY ID")));
}

void writeVisit(const QString& path, const VisitEntry& e, bool addRows) {
    std::vector<store::RowChange> changes;
    // An existing visit has only its 記録 changed; a new one also gets 奉仕年度 from the date text, for
    // example 2024 for "2023/10/01".
    if (const auto visit = visitAt(path, e.date, e.time, e.name))
        changes.push_back({store::VisitTable, visit->id, {{QStringLiteral("記録"), e.text}}});
    else if (addRows)
        changes.push_back({store::VisitTable,
                           0,
                           {{QStringLiteral("年月日"), e.date},
                            {QStringLiteral("時間"), e.time},
                            {QStringLiteral("氏名"), e.name},
                            {QStringLiteral("記録"), e.text},
                            {QStringLiteral("奉仕年度"), serviceYearOfLabel(e.date)}}});
    // These four fields are shared by the update and the insert, so both write the same columns.
    const std::vector<std::pair<QString, QVariant>> person{{QStringLiteral("住所"), e.address},
                                                           {QStringLiteral("番号1"), e.map},
                                                           {QStringLiteral("番号2"), e.region},
                                                           {QStringLiteral("情報"), e.info}};
    if (const auto row = personOf(path, e.name)) {
        // The form has no way to choose a region number: one stored (in the correction grid) is kept.
        std::vector<std::pair<QString, QVariant>> update = person;
        // trimmed() makes a region of blanks count as empty too.
        if (e.region.trimmed().isEmpty())
            std::erase_if(update, [](const auto& field) { return field.first == QStringLiteral("番号2"); });
        changes.push_back({store::PersonTable, row->id, update});
    } else if (addRows) {
        // An insert starts with 氏名 and then appends the shared fields.
        store::RowChange add{store::PersonTable, 0, {{QStringLiteral("氏名"), e.name}}};
        add.fields.insert(add.fields.end(), person.begin(), person.end());
        changes.push_back(std::move(add));
    }
    // When neither row exists and addRows is false, nothing is written and writeRows is not
    // called.
    if (!changes.empty())
        store::writeRows(path, changes);
}

} // namespace visits
