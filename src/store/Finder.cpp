#include "store/Finder.h"

#include "store/Database.h"
#include "store/FieldValues.h"
#include "store/RowSet.h"
#include "store/SqlNames.h"
#include "store/StoreError.h"

#include <algorithm>
#include <optional>

namespace store {

namespace {

// One find term, prepared once for a scan over all rows.
struct Matcher {
    enum Kind { Never, Number, Text, Either } kind = Never;
    int column = -1;
    double number = 0;
    bool hasNumber = false;
    QString text;

    bool matches(const QVariant& v) const {
        if (!v.isValid())
            return false; // null equals nothing, as in SQL
        const bool isString = v.typeId() == QMetaType::QString;
        switch (kind) {
        case Never:
            return false;
        case Number:
            if (v.typeId() == QMetaType::LongLong)
                return double(*static_cast<const qlonglong*>(v.constData())) == number;
            if (isString) {
                const std::optional<double> n = parseNumber(*static_cast<const QString*>(v.constData()));
                return n && *n == number;
            }
            return v.toDouble() == number;
        case Text:
            if (isString)
                return equalsNoCase(*static_cast<const QString*>(v.constData()), text);
            return equalsNoCase(displayText(v), text);
        case Either:
            if (!isString && hasNumber && isNumber(v))
                return v.toDouble() == number;
            return equalsNoCase(isString ? *static_cast<const QString*>(v.constData()) : displayText(v), text);
        }
        return false;
    }
};

std::vector<Matcher> prepareMatchers(const RowSet& rows, const Criteria& criteria) {
    std::vector<Matcher> matchers;
    for (const Criterion& c : criteria) {
        Matcher m;
        m.column = rows.column(c.field);
        if (m.column < 0)
            throw StoreError(ErrNoSuchField, QStringLiteral("フィールド '%1' が見つかりません。").arg(c.field));
        if (!c.value.isValid() || c.value.isNull()) {
            m.kind = Matcher::Never;
        } else if (const FieldDef* f = rows.fields[m.column];
                   f && f->type != FieldType::Text && f->type != FieldType::Memo) {
            m.kind = Matcher::Number;
            const std::optional<double> n =
                isNumber(c.value) ? std::optional<double>(c.value.toDouble()) : parseNumber(c.value.toString());
            if (!n)
                throw StoreError(ErrCriteriaType,
                                 QStringLiteral("抽出条件でデータ型が一致しません。フィールド '%1' に '%2'。")
                                     .arg(c.field, displayText(c.value)));
            m.number = *n;
        } else {
            m.kind = f ? Matcher::Text : Matcher::Either;
            m.text = displayText(c.value);
            if (!f) {
                const std::optional<double> n =
                    isNumber(c.value) ? std::optional<double>(c.value.toDouble()) : parseNumber(m.text);
                m.hasNumber = n.has_value();
                m.number = n.value_or(0);
            }
        }
        matchers.push_back(std::move(m));
    }
    return matchers;
}

// The first find of a row set (the start's find of today) is answered by SQLite, which scans the table once;
// later ones read the keys of the compared columns for every row (a little more than one scan) and compare in
// memory, so no find, the first included, costs much more than one scan.
constexpr int FileFindLimit = 1;

qlonglong idAt(const RowSet& rows, int row) {
    return rows.cell(row, rows.idColumn).toLongLong();
}

// A find answered by the file, or nothing when it cannot be: only for a whole table whose rows still are what
// the file holds, so that row positions follow IDs. SQLite picks every row that may match: a value equal as
// SQLite compares (ASCII letters without case, numbers as numbers, as the matchers do), or stored as another
// type than the field's (a number in a text field, a text in an Integer field, a blob); the matchers decide on
// those few.
std::optional<int> findInFile(RowSet& rows, Database& db, int start, const std::vector<Matcher>& matchers) {
    if (!rows.wholeTable || rows.fileFinds >= FileFindLimit || rows.generation != db.generation())
        return std::nullopt;
    bool inHand = true; // the values or the keys of every compared column
    QStringList terms{QStringLiteral("\"ID\" >= ?")};
    for (const Matcher& m : matchers) {
        inHand = inHand && (rows.hasColumn(m.column) || rows.hasTextKeys(m.column));
        const QString name = quotedName(rows.names[m.column]);
        // SQLite orders values null < numbers < texts < blobs, so "< ''" picks the numbers, ">= x''" the blobs
        // and ">= ''" texts and blobs; no function is called per row.
        if (m.kind == Matcher::Text)
            terms << QStringLiteral("(%1 = ? COLLATE NOCASE OR %1 < '' OR %1 >= x'')").arg(name);
        else if (m.kind == Matcher::Number)
            terms << QStringLiteral("(%1 = ? OR %1 >= '')").arg(name);
        else
            return std::nullopt;
    }
    if (inHand)
        return std::nullopt; // memory is faster
    const int count = rows.count();
    if (start >= count)
        return -1;
    ++rows.fileFinds;
    QStringList selected{QStringLiteral("\"ID\"")};
    QVariantList values{idAt(rows, start)};
    for (const Matcher& m : matchers) {
        selected << quotedName(rows.names[m.column]);
        values << (m.kind == Matcher::Text ? QVariant(m.text) : QVariant(m.number));
    }
    Database::Rows found = db.read(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY \"ID\"")
            .arg(selected.join(QLatin1Char(',')), quotedName(rows.table->name), terms.join(QStringLiteral(" AND "))),
        values);
    int row = start;
    while (found.next()) {
        // Rows stand in ID order: the next candidate is at or after the last one.
        const qlonglong id = found.integer(0);
        for (int high = count; row < high;) {
            const int middle = row + (high - row) / 2;
            if (idAt(rows, middle) < id)
                row = middle + 1;
            else
                high = middle;
        }
        if (row >= count)
            break;
        if (idAt(rows, row) != id)
            continue;
        bool all = true;
        for (size_t k = 0; k < matchers.size() && all; ++k)
            all = matchers[k].matches(found.value(int(k) + 1));
        if (all)
            return row;
    }
    return -1;
}

} // namespace

int findRow(RowSet& rows, Database& db, int start, const Criteria& criteria) {
    const std::vector<Matcher> matchers = prepareMatchers(rows, criteria);
    for (const Matcher& m : matchers)
        if (m.kind == Matcher::Never)
            return -1;
    start = std::max(start, 0);
    if (const std::optional<int> found = findInFile(rows, db, start, matchers))
        return *found;
    // Text terms compare the folded-text keys first, which are small and lie together, and look at a row's
    // values only where every key matches: only the keys of a text column are read for all rows. Other terms
    // read the values of their column.
    std::vector<int> keyed, valued;
    for (const Matcher& m : matchers)
        (m.kind == Matcher::Text ? keyed : valued).push_back(m.column);
    rows.needTextKeys(db, keyed);
    rows.needColumns(db, valued);
    struct Key {
        const quint32* keys;
        quint32 key;
    };
    std::vector<Key> keys;
    for (const Matcher& m : matchers)
        if (m.kind == Matcher::Text)
            keys.push_back({rows.textKeys(m.column).data(), RowSet::textKey(QStringView(m.text))});
    for (int i = start, n = rows.count(); i < n; ++i) {
        const int slot = rows.slotOf(i);
        bool all = true;
        for (const Key& k : keys)
            if (k.keys[slot] != k.key) {
                all = false;
                break;
            }
        if (!all)
            continue;
        for (const Matcher& m : matchers)
            if (!m.matches(rows.value(db, i, m.column))) {
                all = false;
                break;
            }
        if (all)
            return i;
    }
    return -1;
}

} // namespace store
