#include "store/Finder.h"

#include "store/FieldValues.h"
#include "store/RowSet.h"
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

} // namespace

int findRow(RowSet& rows, Database& db, int start, const Criteria& criteria) {
    const std::vector<Matcher> matchers = prepareMatchers(rows, criteria);
    std::vector<int> columns;
    for (const Matcher& m : matchers)
        columns.push_back(m.column);
    rows.needColumns(db, columns);
    // Text terms first compare the folded-text keys, which are small and lie together; a text is looked at
    // only where every key matches.
    struct Key {
        const quint32* keys;
        quint32 key;
    };
    std::vector<Key> keys;
    for (const Matcher& m : matchers) {
        if (m.kind == Matcher::Never)
            return -1;
        if (m.kind == Matcher::Text)
            keys.push_back({rows.textKeys(m.column).data(), RowSet::textKey(QStringView(m.text))});
    }
    for (int i = std::max(start, 0), n = rows.count(); i < n; ++i) {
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
            if (!m.matches(rows.cell(i, m.column))) {
                all = false;
                break;
            }
        if (all)
            return i;
    }
    return -1;
}

} // namespace store
