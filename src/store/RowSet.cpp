#include "store/RowSet.h"

#include "store/Database.h"
#include "store/FieldValues.h"
#include "store/SqlNames.h"
#include "store/StoreError.h"

#include <QRegularExpression>
#include <algorithm>
#include <type_traits>

namespace store {

namespace {

// How many single rows may be read between refreshes before the remaining columns are read whole.
constexpr int SingleRowReadLimit = 64;

// A table name as a row source may spell it: bare, "quoted" or [bracketed].
QString bareName(const QString& name) {
    const QString t = name.trimmed();
    if (t.size() >= 2 && ((t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) ||
                          (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))))
        return t.mid(1, t.size() - 2);
    return t;
}

// What a row source reads and whether its rows can be written.
struct SourceShape {
    QString sql;
    const TableDef* table = nullptr; // the table the columns come from, when known
    bool updatable = false;          // a whole table or SELECT * of one table
    bool wholeTable = false;
};

SourceShape shapeOf(const QString& source) {
    SourceShape shape;
    if (!isSelect(source)) {
        // A table: only names of the schema reach the SQL text.
        shape.table = findTable(bareName(source));
        if (!shape.table)
            throw StoreError(ErrNoSuchTable,
                             QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(source.trimmed()));
        shape.updatable = true;
        shape.wholeTable = true;
        return shape;
    }
    shape.sql = source;
    static const QRegularExpression selectAll(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|[^\\s\"\\[\\];,()]+)\\s*"
                       "(?:(?:WHERE|ORDER\\s+BY)\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|[^\\s\"\\[\\];,()]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = selectAll.match(source); m.hasMatch()) {
        shape.table = findTable(bareName(m.captured(1)));
        shape.updatable = shape.table != nullptr;
    } else if (const QRegularExpressionMatch f = from.match(source); f.hasMatch()) {
        shape.table = findTable(bareName(f.captured(1)));
    }
    return shape;
}

// The result columns of rows, with their schema fields, and whether the rows can be written.
void takeColumns(RowSet& set, const SourceShape& shape, const Database::Rows& rows) {
    for (int i = 0; i < rows.columnCount(); ++i) {
        set.names << rows.columnName(i);
        set.fields.push_back(findField(shape.table, set.names.back()));
    }
    if (shape.updatable) {
        const int id = set.column(QStringLiteral("ID"));
        if (id >= 0 && set.fields[id] && set.fields[id]->type == FieldType::AutoNumber) {
            set.table = shape.table;
            set.idColumn = id;
            set.wholeTable = shape.wholeTable;
        }
    }
}

qlonglong idOf(const QVariant& v) {
    return v.typeId() == QMetaType::LongLong ? *static_cast<const qlonglong*>(v.constData()) : v.toLongLong();
}

} // namespace

int RowSet::column(const QString& name) const {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {

// The row sets read lately, so that a second source on the same rows (the day entry and the review both read
// the whole service record at start) copies them instead of reading them again. Only a set still in use is
// found here, and its connection is then alive too, so comparing connections by address is safe.
std::vector<std::weak_ptr<const RowSet>>& recentSets() {
    static std::vector<std::weak_ptr<const RowSet>> sets;
    return sets;
}

} // namespace

std::shared_ptr<RowSet> RowSet::load(Database& db, const QString& source, const QVariantList& parameters) {
    // Asked before reading: a commit in between makes the rows newer than their generation, never older.
    const quint64 generation = db.generation();
    auto& recent = recentSets();
    std::erase_if(recent, [](const std::weak_ptr<const RowSet>& set) { return set.expired(); });
    for (const std::weak_ptr<const RowSet>& weak : recent)
        if (const std::shared_ptr<const RowSet> other = weak.lock();
            other->m_db == &db && other->generation == generation && other->source == source &&
            other->parameters == parameters) {
            // The same rows at the same write generation: what the file holds, as the other source keeps it.
            auto copy = std::make_shared<RowSet>(*other);
            copy->m_singleRowReads = 0;
            copy->fileFinds = 0;
            recent.push_back(copy);
            return copy;
        }

    const SourceShape shape = shapeOf(source);
    auto set = std::make_shared<RowSet>();
    set->source = source;
    set->parameters = parameters;
    set->generation = generation;
    set->m_db = &db;
    recent.push_back(set);

    const QString table = shape.table ? quotedName(shape.table->name) : QString();
    if (shape.wholeTable)
        takeColumns(*set, shape, db.read(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table)));
    const size_t columns = size_t(set->names.size());
    set->m_columnCells.resize(columns);
    set->m_columnRead.assign(columns, 0);

    if (set->wholeTable) {
        std::vector<QVariant>& ids = set->m_columnCells[set->idColumn];
        Database::Rows rows = db.read(QStringLiteral("SELECT \"ID\" FROM %1 ORDER BY \"ID\"").arg(table));
        while (rows.next())
            ids.push_back(rows.value(0));
        set->m_columnRead[set->idColumn] = 1;
    } else {
        // A query, or a table without its ID: every value now.
        Database::Rows rows = db.read(shape.wholeTable ? QStringLiteral("SELECT * FROM %1").arg(table) : shape.sql,
                                      shape.wholeTable ? QVariantList() : parameters);
        if (set->names.isEmpty()) {
            takeColumns(*set, shape, rows);
            set->m_columnCells.resize(size_t(set->names.size()));
            set->m_columnRead.assign(size_t(set->names.size()), 0);
        }
        std::vector<Database::SharedTexts> shared(set->m_columnCells.size());
        while (rows.next())
            for (size_t c = 0; c < set->m_columnCells.size(); ++c)
                set->m_columnCells[c].push_back(rows.value(int(c), shared[c]));
        std::fill(set->m_columnRead.begin(), set->m_columnRead.end(), 1);
    }
    set->m_loadedRows =
        set->m_columnCells.empty() ? 0 : int(set->m_columnCells[set->wholeTable ? set->idColumn : 0].size());
    set->m_slots.resize(size_t(set->m_loadedRows));
    for (int i = 0; i < set->m_loadedRows; ++i)
        set->m_slots[i] = i;
    set->m_rowCells.resize(size_t(set->m_loadedRows));
    set->m_textKeys.resize(set->m_columnCells.size());
    return set;
}

std::shared_ptr<RowSet> RowSet::columnsOnly(Database& db, const QString& source, const QVariantList& parameters) {
    const SourceShape shape = shapeOf(source);
    auto set = std::make_shared<RowSet>();
    set->source = source;
    set->parameters = parameters;
    set->generation = db.generation();
    set->m_db = &db;
    if (shape.wholeTable)
        takeColumns(*set, shape,
                    db.read(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quotedName(shape.table->name))));
    else
        takeColumns(*set, shape, db.read(shape.sql, parameters)); // prepared, never stepped
    set->m_columnCells.resize(size_t(set->names.size()));
    set->m_columnRead.assign(size_t(set->names.size()), 0);
    set->m_textKeys.resize(size_t(set->names.size()));
    return set;
}

template <typename Use> void RowSet::readLoadedRows(Database& db, const std::vector<int>& columns, Use&& use) {
    QStringList selected{QStringLiteral("\"ID\"")};
    for (int c : columns)
        selected << quotedName(names[c]);
    Database::Rows rows = db.read(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"ID\"")
                                      .arg(selected.join(QLatin1Char(',')), quotedName(table->name)));
    // The loaded slots are in ID order, as the query: one pass matches them. Rows deleted from the file since
    // are not met; rows added to it since are not ours.
    const std::vector<QVariant>& ids = m_columnCells[idColumn];
    int slot = 0;
    while (slot < m_loadedRows && rows.next()) {
        const qlonglong id = rows.integer(0);
        while (slot < m_loadedRows && idOf(ids[slot]) < id)
            ++slot;
        if (slot == m_loadedRows || idOf(ids[slot]) != id)
            continue;
        use(slot, rows); // the columns asked for from 1 on
        ++slot;
    }
}

namespace {

// The columns among wanted that test says are still to be read, each once.
template <typename Test> std::vector<int> stillToRead(const std::vector<int>& wanted, Test&& test) {
    std::vector<int> missing;
    for (int c : wanted)
        if (test(c) && std::find(missing.begin(), missing.end(), c) == missing.end())
            missing.push_back(c);
    return missing;
}

} // namespace

void RowSet::needColumns(Database& db, const std::vector<int>& wanted) {
    const std::vector<int> missing = stillToRead(wanted, [&](int c) { return !m_columnRead[c]; });
    if (missing.empty())
        return;
    // Rows deleted from the file since keep null values.
    for (int c : missing)
        m_columnCells[c].assign(size_t(m_loadedRows), QVariant());
    std::vector<Database::SharedTexts> shared(missing.size());
    readLoadedRows(db, missing, [&](int slot, const Database::Rows& rows) {
        for (size_t k = 0; k < missing.size(); ++k)
            m_columnCells[missing[k]][slot] = rows.value(int(k) + 1, shared[k]);
    });
    for (int c : missing)
        m_columnRead[c] = 1;
}

void RowSet::needTextKeys(Database& db, const std::vector<int>& wanted) {
    const std::vector<int> missing =
        stillToRead(wanted, [&](int c) { return !m_columnRead[c] && m_textKeys[c].empty(); });
    // A set without a table (a query) read every value at load, so only a table's columns are ever missing.
    if (missing.empty())
        return;
    // Rows whose values are in hand (read whole, saved or added since) give their keys from them, the others
    // from the file. Rows deleted from the file since keep null.
    for (int c : missing) {
        std::vector<quint32>& keys = m_textKeys[c];
        keys.assign(m_rowCells.size(), TextKeyNull);
        for (size_t slot = 0; slot < keys.size(); ++slot)
            if (!m_rowCells[slot].empty())
                keys[slot] = textKey(m_rowCells[slot][c]);
    }
    readLoadedRows(db, missing, [&](int slot, const Database::Rows& rows) {
        if (!m_rowCells[slot].empty())
            return;
        for (size_t k = 0; k < missing.size(); ++k) {
            // Plain ASCII text, the usual case (a year, a month, a day), is hashed as it lies; anything else as
            // the value it reads as, so that a key always equals the one its value gives.
            const std::optional<QByteArrayView> text = rows.utf8(int(k) + 1);
            const bool ascii = text && std::all_of(text->begin(), text->end(), [](char b) { return b >= 0; });
            m_textKeys[missing[k]][slot] = ascii ? textKey(QLatin1StringView(*text)) : textKey(rows.value(int(k) + 1));
        }
    });
}

void RowSet::needRow(Database& db, int row) {
    const int slot = m_slots[row];
    if (!m_rowCells[slot].empty() || std::all_of(m_columnRead.begin(), m_columnRead.end(), [](char r) { return r; }))
        return;
    if (++m_singleRowReads > SingleRowReadLimit) {
        std::vector<int> all(names.size());
        for (size_t c = 0; c < all.size(); ++c)
            all[c] = int(c);
        needColumns(db, all);
        return;
    }
    std::vector<QVariant> values(names.size());
    Database::Rows rows = db.read(QStringLiteral("SELECT * FROM %1 WHERE \"ID\" = ?").arg(quotedName(table->name)),
                                  {m_columnCells[idColumn][slot]});
    const bool found = rows.next();
    const int fileColumns = found ? rows.columnCount() : 0;
    // Values already in hand stay as they were read; the rest come from the file as it is now.
    for (int c = 0; c < int(values.size()); ++c)
        values[c] = m_columnRead[c] ? m_columnCells[c][slot] : c < fileColumns ? rows.value(c) : QVariant();
    m_rowCells[slot] = std::move(values);
}

void RowSet::needRows(Database& db, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, count() - 1);
    if (first > last || !table || std::all_of(m_columnRead.begin(), m_columnRead.end(), [](char r) { return r; }))
        return;
    // Positions map to rising slots, and the loaded slots to rising IDs: one range of IDs covers the rows.
    const std::vector<QVariant>& ids = m_columnCells[idColumn];
    qlonglong low = 0, high = 0;
    bool missing = false;
    for (int row = first; row <= last; ++row) {
        const int slot = m_slots[row];
        if (slot >= m_loadedRows || !m_rowCells[slot].empty())
            continue;
        const qlonglong id = idOf(ids[slot]);
        low = missing ? std::min(low, id) : id;
        high = missing ? std::max(high, id) : id;
        missing = true;
    }
    if (!missing)
        return;
    Database::Rows rows = db.read(
        QStringLiteral("SELECT * FROM %1 WHERE \"ID\" BETWEEN ? AND ? ORDER BY \"ID\"").arg(quotedName(table->name)),
        {low, high});
    const int fileColumns = rows.columnCount();
    int row = first;
    while (row <= last && rows.next()) {
        const qlonglong id = rows.integer(idColumn);
        while (row <= last && (m_slots[row] >= m_loadedRows || idOf(ids[m_slots[row]]) < id))
            ++row;
        if (row > last)
            break;
        const int slot = m_slots[row];
        if (idOf(ids[slot]) != id)
            continue; // a row added to the file since, not one of ours
        if (m_rowCells[slot].empty()) {
            std::vector<QVariant> values(names.size());
            for (int c = 0; c < int(values.size()); ++c)
                values[c] = m_columnRead[c] ? m_columnCells[c][slot] : c < fileColumns ? rows.value(c) : QVariant();
            m_rowCells[slot] = std::move(values);
        }
        ++row;
    }
}

std::vector<QVariant> RowSet::rowValues(Database& db, int row) {
    needRow(db, row);
    const int slot = m_slots[row];
    if (!m_rowCells[slot].empty())
        return m_rowCells[slot];
    std::vector<QVariant> values(names.size());
    for (size_t c = 0; c < values.size(); ++c)
        values[c] = m_columnCells[c][slot];
    return values;
}

void RowSet::setRow(int row, std::vector<QVariant> values) {
    const int slot = m_slots[row];
    for (size_t c = 0; c < m_textKeys.size(); ++c)
        if (!m_textKeys[c].empty())
            m_textKeys[c][slot] = textKey(values[c]);
    m_rowCells[slot] = std::move(values);
}

void RowSet::append(std::vector<QVariant> values) {
    for (size_t c = 0; c < m_textKeys.size(); ++c)
        if (!m_textKeys[c].empty())
            m_textKeys[c].push_back(textKey(values[c]));
    m_slots.push_back(int(m_rowCells.size()));
    m_rowCells.push_back(std::move(values));
}

namespace {

// FNV-1a over the UTF-16 units of a text, A-Z taken as a-z.
template <typename Units> quint32 foldedHash(const Units& text) {
    quint32 h = 2166136261u;
    for (const auto ch : text) {
        char16_t u;
        if constexpr (std::is_same_v<std::decay_t<decltype(ch)>, char>)
            u = char16_t(static_cast<unsigned char>(ch)); // a Latin-1 unit is its code
        else
            u = ch.unicode();
        if (u >= u'A' && u <= u'Z')
            u += 32;
        h = (h ^ u) * 16777619u;
    }
    return h == RowSet::TextKeyNull ? 1 : h;
}

} // namespace

quint32 RowSet::textKey(QStringView text) {
    return foldedHash(text);
}

quint32 RowSet::textKey(QLatin1StringView text) {
    return foldedHash(text);
}

quint32 RowSet::textKey(const QVariant& value) {
    if (!value.isValid())
        return TextKeyNull;
    if (value.typeId() == QMetaType::QString)
        return textKey(QStringView(*static_cast<const QString*>(value.constData())));
    return textKey(QStringView(displayText(value)));
}

const std::vector<quint32>& RowSet::textKeys(int column) {
    std::vector<quint32>& keys = m_textKeys[column];
    if (keys.empty() && !m_rowCells.empty()) {
        keys.resize(m_rowCells.size());
        for (size_t slot = 0; slot < keys.size(); ++slot) {
            const std::vector<QVariant>& whole = m_rowCells[slot];
            if (!whole.empty())
                keys[slot] = textKey(whole[column]);
            else if (slot < size_t(m_loadedRows))
                keys[slot] = textKey(m_columnCells[column][slot]);
            else
                keys[slot] = TextKeyNull; // a deleted row
        }
    }
    return keys;
}

void RowSet::erase(int row) {
    m_rowCells[m_slots[row]] = {};
    m_slots.erase(m_slots.begin() + row);
}

} // namespace store
