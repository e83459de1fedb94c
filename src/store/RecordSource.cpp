#include "store/RecordSource.h"

#include "store/Database.h"
#include "store/FieldValues.h"
#include "store/RowSet.h"
#include "store/SqlNames.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextEdit>
#include <algorithm>
#include <optional>

namespace store {

namespace {

FieldType typeOf(const RowSet& rows, int column) {
    const FieldDef* f = rows.fields[column];
    return f ? f->type : FieldType::Text;
}

QString controlText(const QWidget* control) {
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    return control->property("text").toString();
}

// Sets the text only when it differs, so change handlers fire only for a real change.
void setControlText(QWidget* control, const QString& text) {
    if (controlText(control) == text)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentText(text);
    else
        control->setProperty("text", text);
}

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

QString errorText(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

RecordSource::RecordSource(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

RecordSource::~RecordSource() {
    try {
        Close();
    } catch (...) {
        // Nobody is left to report to; the rows and the connection are let go below all the same.
    }
    release();
}

void RecordSource::setDatabaseName(const QString& path) {
    m_path = path;
}
QString RecordSource::databaseName() const {
    return m_path;
}

void RecordSource::setRecordSource(const QString& tableOrSelect, const QVariantList& parameters) {
    m_source = tableOrSelect;
    m_parameters = parameters;
}
QString RecordSource::recordSource() const {
    return m_source;
}

void RecordSource::Refresh() {
    writeBack();
    endEdit();
    try {
        std::shared_ptr<Database> db = m_db;
        if (!db || m_openedPath != m_path)
            db = Database::open(m_path);
        // The rows in memory still are the file's when nobody has written since they were read (our own writes
        // keep them current): reading 7,000 rows again on every day click would be wasted.
        const bool current = m_rows && db == m_db && m_rows->source == m_source && m_rows->parameters == m_parameters &&
                             m_rows->generation == db->generation();
        if (current)
            m_rows->resetRowReads();
        else {
            m_rows.reset();
            m_rows = RowSet::load(*db, m_source, m_parameters);
        }
        m_db = std::move(db);
        m_openedPath = m_path;
    } catch (...) {
        release();
        throw;
    }
    m_noMatch = false;
    if (m_rows->count() > 0)
        setPlace(Place::Row, 0);
    else
        setPlace(Place::AfterLast);
    fillBoundControls();
}

void RecordSource::Close() {
    if (!isOpen())
        return;
    writeBack();
    release();
}

void RecordSource::release() {
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_rows.reset();
    m_db.reset();
    m_noMatch = false;
    setPlace(Place::Nowhere);
}

bool RecordSource::isOpen() const {
    return m_rows != nullptr;
}

int RecordSource::RecordCount() const {
    return m_rows ? m_rows->count() : 0;
}

int RecordSource::AbsolutePosition() const {
    return m_place == Place::Row ? m_position : -1;
}

bool RecordSource::BOF() const {
    return RecordCount() == 0 || m_place == Place::BeforeFirst;
}

bool RecordSource::isEOF() const {
    return RecordCount() == 0 || m_place == Place::AfterLast;
}

bool RecordSource::hasCurrentRow() const {
    return m_rows && m_place == Place::Row;
}

void RecordSource::setPlace(Place place, int position) {
    m_place = place;
    m_position = position;
}

// Makes row index current, or stands before the first / after the last row when index is outside.
void RecordSource::moveTo(int index) {
    if (index < 0)
        setPlace(Place::BeforeFirst, -1);
    else if (index >= RecordCount())
        setPlace(Place::AfterLast, RecordCount());
    else
        setPlace(Place::Row, index);
    fillBoundControls();
}

void RecordSource::MoveFirst() {
    requireOpen();
    writeBack();
    moveTo(0);
}

void RecordSource::MoveLast() {
    requireOpen();
    writeBack();
    moveTo(RecordCount() == 0 ? 0 : RecordCount() - 1);
}

void RecordSource::MoveNext() {
    Move(1);
}

void RecordSource::MovePrevious() {
    Move(-1);
}

void RecordSource::Move(int rows) {
    requireOpen();
    writeBack();
    int from = 0;
    switch (m_place) {
    case Place::Row:
        from = m_position;
        break;
    case Place::BeforeFirst:
        from = -1;
        break;
    case Place::AfterLast:
        from = RecordCount();
        break;
    // The gap lies between row m_position - 1 and row m_position.
    case Place::Gap:
        from = rows > 0 ? m_position - 1 : m_position;
        break;
    // After a failed find: forward from the top, backward from the end.
    case Place::Nowhere:
        from = rows >= 0 ? -1 : RecordCount();
        break;
    }
    if (rows == 0 && m_place != Place::Row)
        return;
    moveTo(from + rows);
}

void RecordSource::FindFirst(const Criteria& criteria) {
    requireOpen();
    writeBack();
    moveToMatch(0, criteria);
}

void RecordSource::FindNext(const Criteria& criteria) {
    requireOpen();
    writeBack();
    int start = 0;
    switch (m_place) {
    case Place::Row:
        start = m_position + 1;
        break;
    case Place::Gap:
        start = m_position;
        break;
    case Place::AfterLast:
        start = RecordCount();
        break;
    case Place::BeforeFirst:
    case Place::Nowhere:
        start = 0;
        break;
    }
    moveToMatch(start, criteria);
}

void RecordSource::moveToMatch(int start, const Criteria& criteria) {
    const int found = findFrom(start, criteria);
    m_noMatch = found < 0;
    if (found < 0) {
        setPlace(Place::Nowhere);
        return;
    }
    setPlace(Place::Row, found);
    fillBoundControls();
}

int RecordSource::findFrom(int start, const Criteria& criteria) const {
    const std::vector<Matcher> matchers = prepareMatchers(*m_rows, criteria);
    std::vector<int> columns;
    for (const Matcher& m : matchers)
        columns.push_back(m.column);
    m_rows->needColumns(*m_db, columns);
    RowSet& rows = *m_rows;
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

bool RecordSource::NoMatch() const {
    return m_noMatch;
}

void RecordSource::AddNew() {
    requireOpen();
    requireWritable();
    writeBack();
    m_placeBeforeAdd = m_place;
    m_positionBeforeAdd = m_position;
    m_buffer.assign(m_rows->names.size(), QVariant());
    m_editMode = EditMode::Adding;
    for (Binding& b : m_bindings) {
        if (!b.control)
            continue;
        setControlText(b.control, QString());
        b.shown = QString();
    }
}

void RecordSource::Edit() {
    requireOpen();
    requireWritable();
    if (m_editMode != EditMode::None)
        writeBack();
    requireCurrent();
    m_buffer = m_rows->rowValues(*m_db, m_position);
    m_editMode = EditMode::Editing;
}

void RecordSource::setField(const QString& field, const QVariant& value) {
    requireOpen();
    if (m_editMode == EditMode::None)
        throw StoreError(ErrNoEdit, errorText("AddNew または Edit の後でなければ値を変更できません。"));
    const int column = m_rows->column(field);
    if (column < 0)
        throw StoreError(ErrNoSuchField, QStringLiteral("フィールド '%1' が見つかりません。").arg(field));
    m_buffer[column] = toStoredValue(typeOf(*m_rows, column), value, m_rows->names[column]);
}

void RecordSource::Update() {
    requireOpen();
    if (m_editMode == EditMode::None)
        throw StoreError(ErrNoEdit, errorText("AddNew または Edit を行わずに Update を実行しました。"));
    RowSet& rows = *m_rows;
    const TableDef& table = *rows.table;
    try {
        for (const Change& c : takeControlChanges())
            m_buffer[c.column] = c.value;

        if (m_editMode == EditMode::Adding) {
            QStringList names;
            QStringList marks;
            QVariantList values;
            for (int i = 0; i < int(rows.names.size()); ++i) {
                const FieldDef* f = rows.fields[i];
                if (!f || f->type == FieldType::AutoNumber)
                    continue;
                names << quotedName(f->name);
                marks << QStringLiteral("?");
                values << m_buffer[i];
            }
            const QString sql =
                names.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(table.name))
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quotedName(table.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            qlonglong id = 0;
            const Database::Written w = m_db->write([&] {
                QSqlQuery& insert = m_db->statement(sql);
                m_db->execute(insert, values);
                id = insert.lastInsertId().toLongLong();
            });
            m_buffer[rows.idColumn] = QVariant(id);
            rows.append(std::move(m_buffer));
            if (rows.wholeTable && rows.generation == w.before)
                rows.generation = w.after;
            m_editMode = EditMode::None;
            m_buffer.clear();
            setPlace(m_placeBeforeAdd, m_positionBeforeAdd);
        } else {
            const std::vector<QVariant> row = rows.rowValues(*m_db, m_position);
            QStringList sets;
            QVariantList values;
            for (int i = 0; i < int(rows.names.size()); ++i) {
                const FieldDef* f = rows.fields[i];
                if (!f || f->type == FieldType::AutoNumber || sameStoredValue(m_buffer[i], row[i]))
                    continue;
                sets << quotedName(f->name) + QStringLiteral(" = ?");
                values << m_buffer[i];
            }
            if (!sets.isEmpty()) {
                values << row[rows.idColumn];
                const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE \"ID\" = ?")
                                        .arg(quotedName(table.name), sets.join(QLatin1Char(',')));
                const Database::Written w = m_db->write([&] {
                    QSqlQuery& update = m_db->statement(sql);
                    m_db->execute(update, values);
                    if (update.numRowsAffected() == 0)
                        throw StoreError(ErrRecordDeleted, errorText("レコードは削除されています。"));
                });
                if (rows.wholeTable && rows.generation == w.before)
                    rows.generation = w.after;
            }
            rows.setRow(m_position, std::move(m_buffer));
            m_editMode = EditMode::None;
            m_buffer.clear();
        }
    } catch (...) {
        // A row that cannot be saved is reported once and dropped, so that the next move or refresh does not
        // stumble over it again.
        CancelUpdate();
        throw;
    }
    fillBoundControls();
}

void RecordSource::CancelUpdate() {
    if (m_editMode == EditMode::None)
        return;
    if (m_editMode == EditMode::Adding)
        setPlace(m_placeBeforeAdd, m_positionBeforeAdd);
    endEdit();
    fillBoundControls();
}

void RecordSource::endEdit() {
    m_editMode = EditMode::None;
    m_buffer.clear();
}

void RecordSource::Delete() {
    requireOpen();
    requireWritable();
    writeBack(true);
    requireCurrent();
    RowSet& rows = *m_rows;
    const QVariant id = rows.cell(m_position, rows.idColumn);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE \"ID\" = ?").arg(quotedName(rows.table->name));
    const Database::Written w = m_db->write([&] { m_db->execute(m_db->statement(sql), {id}); });
    rows.erase(m_position);
    // Taking a row out keeps the order of the others, whatever the row source.
    if (rows.generation == w.before)
        rows.generation = w.after;
    setPlace(Place::Gap, m_position);
}

QVariant RecordSource::field(const QString& name) const {
    requireOpen();
    const int column = m_rows->column(name);
    if (column < 0)
        throw StoreError(ErrNoSuchField, QStringLiteral("フィールド '%1' が見つかりません。").arg(name));
    return field(column);
}

QVariant RecordSource::field(int index) const {
    requireOpen();
    if (index < 0 || index >= fieldCount())
        throw StoreError(ErrNoSuchField, QStringLiteral("フィールド %1 がありません。").arg(index));
    if (m_editMode != EditMode::None)
        return m_buffer[index];
    requireCurrent();
    return m_rows->value(*m_db, m_position, index);
}

int RecordSource::fieldCount() const {
    return m_rows ? int(m_rows->names.size()) : 0;
}

QStringList RecordSource::fieldNames() const {
    return m_rows ? m_rows->names : QStringList();
}

bool RecordSource::isUpdatable() const {
    return m_rows && m_rows->table;
}

void RecordSource::bind(QWidget* control, const QString& field) {
    if (!control)
        return;
    auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                           [control](const Binding& b) { return b.control == control; });
    if (it == m_bindings.end()) {
        m_bindings.push_back(Binding{control, field, controlText(control)});
        it = m_bindings.end() - 1;
    } else {
        it->field = field;
        it->shown = controlText(control);
    }
    if (hasCurrentRow() && m_editMode == EditMode::None) {
        const int column = m_rows->column(field);
        const QString text = column >= 0 ? displayText(m_rows->value(*m_db, m_position, column)) : QString();
        setControlText(control, text);
        it->shown = text;
    }
}

void RecordSource::UpdateRecord() {
    requireOpen();
    writeBack();
}

void RecordSource::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
}
bool RecordSource::isReadOnly() const {
    return m_readOnly;
}

void RecordSource::writeBack(bool rowIsGoing) {
    if (!m_rows)
        return;
    if (m_editMode != EditMode::None) {
        Update();
        return;
    }
    if (m_place != Place::Row)
        return;
    if (m_readOnly || !m_rows->table) {
        markControlsUnchanged(); // nothing here may be written: the edits in the controls are let go
        return;
    }
    // A row about to be deleted has its controls checked (a rejected text stops the delete) but not saved.
    std::vector<Change> changes = takeControlChanges();
    if (changes.empty() || rowIsGoing)
        return;
    RowSet& rows = *m_rows;
    std::vector<QVariant> row = rows.rowValues(*m_db, m_position);
    std::erase_if(changes, [&row](const Change& c) { return sameStoredValue(c.value, row[c.column]); });
    if (changes.empty())
        return;
    QStringList sets;
    QVariantList values;
    for (const Change& c : changes) {
        sets << quotedName(rows.fields[c.column]->name) + QStringLiteral(" = ?");
        values << c.value;
    }
    values << row[rows.idColumn];
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE \"ID\" = ?")
                            .arg(quotedName(rows.table->name), sets.join(QLatin1Char(',')));
    bool stillThere = true;
    const Database::Written w = m_db->write([&] {
        QSqlQuery& update = m_db->statement(sql);
        m_db->execute(update, values);
        stillThere = update.numRowsAffected() > 0;
    });
    // A row that another source deleted stays deleted: the controls' texts had nowhere to go.
    if (!stillThere)
        return;
    for (const Change& c : changes)
        row[c.column] = c.value;
    rows.setRow(m_position, std::move(row));
    if (rows.wholeTable && rows.generation == w.before)
        rows.generation = w.after;
}

std::vector<RecordSource::Change> RecordSource::takeControlChanges() {
    std::vector<Change> changes;
    std::optional<StoreError> rejected;
    for (Binding& b : m_bindings) {
        if (!b.control)
            continue;
        const QString text = controlText(b.control);
        if (text == b.shown)
            continue;
        b.shown = text;
        const int column = m_rows->column(b.field);
        if (column < 0 || !m_rows->fields[column] || m_rows->fields[column]->type == FieldType::AutoNumber)
            continue;
        try {
            changes.push_back({column, textToStoredValue(m_rows->fields[column]->type, text, m_rows->names[column])});
        } catch (const StoreError& e) {
            if (!rejected)
                rejected = e;
        }
    }
    if (rejected) {
        markControlsUnchanged();
        throw *rejected;
    }
    return changes;
}

void RecordSource::markControlsUnchanged() {
    for (Binding& b : m_bindings)
        if (b.control)
            b.shown = controlText(b.control);
}

void RecordSource::fillBoundControls() {
    if (m_place != Place::Row || !m_rows)
        return;
    for (Binding& b : m_bindings) {
        if (!b.control)
            continue;
        const int column = m_rows->column(b.field);
        const QString text = column >= 0 ? displayText(m_rows->value(*m_db, m_position, column)) : QString();
        b.shown = text;
        setControlText(b.control, text);
    }
}

void RecordSource::requireOpen() const {
    if (!m_rows)
        throw StoreError(ErrNotOpen, QStringLiteral("レコードソース '%1' は開かれていません。").arg(objectName()));
}

void RecordSource::requireCurrent() const {
    if (m_place != Place::Row)
        throw StoreError(ErrNoCurrentRecord, errorText("カレント レコードがありません。"));
}

void RecordSource::requireWritable() const {
    if (m_readOnly || !m_rows->table)
        throw StoreError(ErrNotUpdatable,
                         errorText("データベースまたはオブジェクトが読み取り専用のため、更新できません。"));
}

std::vector<QVariantList> selectRows(const QString& path, const QString& sql, const QVariantList& parameters) {
    if (!isSelect(sql))
        throw StoreError(ErrEngine, errorText("SELECT 以外の SQL は実行できません。"));
    const std::shared_ptr<Database> db = Database::open(path);
    QSqlQuery& query = db->statement(sql);
    db->execute(query, parameters);
    const int columns = query.record().count();
    std::vector<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            const QVariant v = query.value(i);
            row << (v.isNull() ? QVariant() : v);
        }
        rows.push_back(std::move(row));
    }
    query.finish();
    return rows;
}

qint64 insertRow(const QString& path, const QString& table, const std::vector<std::pair<QString, QVariant>>& fields) {
    const TableDef* def = findTable(table);
    if (!def)
        throw StoreError(ErrNoSuchTable, QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(table));
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        const FieldDef* f = findField(def, name);
        if (!f)
            throw StoreError(ErrNoSuchField, QStringLiteral("フィールド '%1' が見つかりません。").arg(name));
        names << quotedName(f->name);
        marks << QStringLiteral("?");
        values << toStoredValue(f->type, value, f->name);
    }
    const QString sql =
        names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(def->name))
                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quotedName(def->name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    const std::shared_ptr<Database> db = Database::open(path);
    qint64 id = 0;
    db->write([&] {
        QSqlQuery& insert = db->statement(sql);
        db->execute(insert, values);
        id = insert.lastInsertId().toLongLong();
    });
    return id;
}

} // namespace store
