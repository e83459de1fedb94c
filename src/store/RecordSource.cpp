#include "store/RecordSource.h"

#include "store/Database.h"
#include "store/FieldValues.h"
#include "store/RowSet.h"
#include "store/RowWriter.h"
#include "store/StoreError.h"

#include <algorithm>
#include <optional>

namespace store {

namespace {

FieldType typeOf(const RowSet& rows, int column) {
    const FieldDef* f = rows.fields[column];
    return f ? f->type : FieldType::Text;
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
    reopen(false);
}

void RecordSource::RefreshLater() {
    reopen(m_bound == nullptr);
}

void RecordSource::reopen(bool later) {
    writeBack();
    endEdit();
    try {
        std::shared_ptr<Database> db = m_db;
        if (!db || m_openedPath != m_path)
            db = Database::open(m_path);
        // The rows in memory still are the file's when nobody has written since they were read (our own writes
        // keep them current): reading 7,000 rows again on every day click would be wasted.
        const bool current = m_rows && !m_rowsPending && db == m_db && m_rows->source == m_source &&
                             m_rows->parameters == m_parameters && m_rows->generation == db->generation();
        if (current)
            m_rows->resetRowReads();
        else
            m_rows =
                later ? RowSet::columnsOnly(*db, m_source, m_parameters) : RowSet::load(*db, m_source, m_parameters);
        m_rowsPending = !current && later;
        m_db = std::move(db);
        m_openedPath = m_path;
    } catch (...) {
        // A file that cannot be read just now (another program holds a lock on it) leaves the source on the
        // rows and the row it was on, with what was typed into its controls still pending. Only a file that
        // could not be opened lets go of everything.
        if (!m_rows || m_openedPath != m_path)
            release();
        throw;
    }
    m_noMatch = false;
    if (m_rowsPending)
        setPlace(Place::Nowhere);
    else
        placeOnFirstRow();
}

void RecordSource::placeOnFirstRow() {
    if (m_rows->count() > 0)
        setPlace(Place::Row, 0);
    else
        setPlace(Place::AfterLast);
    fillBoundControls();
}

void RecordSource::settle() const {
    // The rows are part of what the source is, read or not: reading them late changes nothing a caller sees.
    if (m_rowsPending)
        const_cast<RecordSource*>(this)->readPendingRows();
}

void RecordSource::readPendingRows() {
    m_rows = RowSet::load(*m_db, m_rows->source, m_rows->parameters);
    m_rowsPending = false;
    placeOnFirstRow();
}

void RecordSource::Close() {
    if (!isOpen())
        return;
    writeBack();
    release();
}

void RecordSource::Discard() {
    endEdit();
    acceptEdits();
    release();
}

void RecordSource::release() {
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_rows.reset();
    m_rowsPending = false;
    m_db.reset();
    m_noMatch = false;
    setPlace(Place::Nowhere);
}

bool RecordSource::isOpen() const {
    return m_rows != nullptr;
}

int RecordSource::RecordCount() const {
    settle();
    return m_rows ? m_rows->count() : 0;
}

int RecordSource::AbsolutePosition() const {
    settle();
    return m_place == Place::Row ? m_position : -1;
}

bool RecordSource::BOF() const {
    settle();
    return RecordCount() == 0 || m_place == Place::BeforeFirst;
}

bool RecordSource::isEOF() const {
    settle();
    return RecordCount() == 0 || m_place == Place::AfterLast;
}

bool RecordSource::hasCurrentRow() const {
    settle();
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
    requireRows();
    writeBack();
    moveTo(0);
}

void RecordSource::MoveLast() {
    requireRows();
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
    requireRows();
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
    requireRows();
    writeBack();
    moveToMatch(0, criteria);
}

void RecordSource::FindNext(const Criteria& criteria) {
    requireRows();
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
    const int found = findRow(*m_rows, *m_db, start, criteria);
    m_noMatch = found < 0;
    if (found < 0) {
        setPlace(Place::Nowhere);
        return;
    }
    setPlace(Place::Row, found);
    fillBoundControls();
}

bool RecordSource::NoMatch() const {
    return m_noMatch;
}

void RecordSource::AddNew() {
    requireRows();
    requireWritable();
    writeBack();
    m_placeBeforeAdd = m_place;
    m_positionBeforeAdd = m_position;
    m_buffer.assign(m_rows->names.size(), QVariant());
    m_editMode = EditMode::Adding;
    if (m_bound)
        m_bound->show([](const QString&) { return QString(); });
}

void RecordSource::Edit() {
    requireRows();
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

namespace {
// Failures that say the values cannot be stored as they are: the pending row is dropped. Any other failure
// (a lock, a full disk, a file taken away) may pass, so the row stays pending.
bool rejectsTheValues(const StoreError& error) {
    switch (error.number()) {
    case ErrTypeConversion:
    case ErrOverflow:
    case ErrFieldNotUpdatable:
    case ErrRecordDeleted:
        return true;
    default:
        return false;
    }
}
} // namespace

void RecordSource::Update() {
    requireOpen();
    if (m_editMode == EditMode::None)
        throw StoreError(ErrNoEdit, errorText("AddNew または Edit を行わずに Update を実行しました。"));
    RowSet& rows = *m_rows;
    const TableDef& table = *rows.table;
    try {
        std::vector<QVariant> values = m_buffer;
        for (const Change& c : controlEdits())
            values[c.column] = c.value;

        if (m_editMode == EditMode::Adding) {
            std::vector<FieldValue> fields;
            for (int i = 0; i < int(rows.names.size()); ++i)
                if (const FieldDef* f = rows.fields[i]; f && f->type != FieldType::AutoNumber)
                    fields.push_back({f, values[i]});
            const RowWrite w = insertTableRow(*m_db, table, fields);
            values[rows.idColumn] = QVariant(w.id);
            rows.append(std::move(values));
            noteOwnWrite(w.written.before, w.written.after, false);
            setPlace(m_placeBeforeAdd, m_positionBeforeAdd);
        } else {
            const std::vector<QVariant> row = rows.rowValues(*m_db, m_position);
            std::vector<FieldValue> fields;
            for (int i = 0; i < int(rows.names.size()); ++i)
                if (const FieldDef* f = rows.fields[i];
                    f && f->type != FieldType::AutoNumber && !sameStoredValue(values[i], row[i]))
                    fields.push_back({f, values[i]});
            const RowWrite w = updateTableRow(*m_db, table, row[rows.idColumn], fields);
            if (!w.found)
                throw StoreError(ErrRecordDeleted, errorText("レコードは削除されています。"));
            if (!fields.empty())
                noteOwnWrite(w.written.before, w.written.after, false);
            rows.setRow(m_position, std::move(values));
        }
    } catch (const StoreError& error) {
        if (rejectsTheValues(error))
            CancelUpdate(); // reported once and dropped, so the next move or refresh does not stumble over it
        throw;
    }
    acceptEdits();
    endEdit();
    fillBoundControls();
}

void RecordSource::CancelUpdate() {
    if (m_editMode == EditMode::None)
        return;
    if (m_editMode == EditMode::Adding)
        setPlace(m_placeBeforeAdd, m_positionBeforeAdd);
    endEdit();
    // What was typed for the cancelled row is let go; a row that is current shows itself again.
    acceptEdits();
    fillBoundControls();
}

void RecordSource::endEdit() {
    m_editMode = EditMode::None;
    m_buffer.clear();
}

void RecordSource::Delete() {
    requireRows();
    requireWritable();
    // A pending AddNew or Edit is saved first; what was typed into the row's controls goes with the row, but
    // only once it is gone: should the delete fail, the typing stays pending.
    if (m_editMode != EditMode::None)
        Update();
    requireCurrent();
    RowSet& rows = *m_rows;
    const RowWrite w = deleteTableRow(*m_db, *rows.table, rows.cell(m_position, rows.idColumn));
    rows.erase(m_position);
    noteOwnWrite(w.written.before, w.written.after, true);
    acceptEdits(); // the edits of a deleted row have nowhere to go
    setPlace(Place::Gap, m_position);
}

void RecordSource::noteOwnWrite(quint64 before, quint64 after, bool anySource) {
    // Rows added or changed may no longer belong to a filtered or ordered query; taking a row out keeps the
    // order of the others, whatever the row source.
    if ((anySource || m_rows->wholeTable) && m_rows->generation == before)
        m_rows->generation = after;
}

QVariant RecordSource::field(const QString& name) const {
    requireOpen();
    const int column = m_rows->column(name);
    if (column < 0)
        throw StoreError(ErrNoSuchField, QStringLiteral("フィールド '%1' が見つかりません。").arg(name));
    return field(column);
}

QVariant RecordSource::field(int index) const {
    requireRows();
    if (index < 0 || index >= fieldCount())
        throw StoreError(ErrNoSuchField, QStringLiteral("フィールド %1 がありません。").arg(index));
    if (m_editMode != EditMode::None)
        return m_buffer[index];
    requireCurrent();
    return m_rows->value(*m_db, m_position, index);
}

QVariant RecordSource::valueAt(int row, int column) {
    requireRows();
    if (column < 0 || column >= fieldCount())
        throw StoreError(ErrNoSuchField, QStringLiteral("フィールド %1 がありません。").arg(column));
    if (row < 0 || row >= RecordCount())
        throw StoreError(ErrNoCurrentRecord, errorText("カレント レコードがありません。"));
    return m_rows->value(*m_db, row, column);
}

void RecordSource::readRows(int first, int last) {
    requireRows();
    m_rows->needRows(*m_db, first, last);
}

void RecordSource::readColumn(int column) {
    requireRows();
    if (column < 0 || column >= fieldCount())
        throw StoreError(ErrNoSuchField, QStringLiteral("フィールド %1 がありません。").arg(column));
    m_rows->needColumns(*m_db, {column});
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

void RecordSource::setBoundFields(BoundFields* fields) {
    m_bound = fields;
}

std::optional<QString> RecordSource::shownText(const QString& field) {
    try {
        settle();
    } catch (const StoreError&) {
        return std::nullopt; // rows that cannot be read yet show nothing; the next move or find says why
    }
    if (!m_rows || m_place != Place::Row || m_editMode != EditMode::None)
        return std::nullopt;
    const int column = m_rows->column(field);
    return column >= 0 ? storedText(column) : QString();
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

void RecordSource::writeBack() {
    // Rows still to be read were never shown, so nothing can have been typed over them (a source with bound
    // controls reads its rows at once).
    if (!m_rows || m_rowsPending)
        return;
    if (m_editMode != EditMode::None) {
        Update();
        return;
    }
    if (!m_bound)
        return;
    if (m_readOnly || !m_rows->table) {
        acceptEdits(); // nothing here may be written: the edits in the controls are let go
        return;
    }
    std::vector<Change> changes = controlEdits();
    if (changes.empty())
        return;
    if (m_place != Place::Row)
        throw StoreError(ErrNoCurrentRecord,
                         errorText("入力した内容を書き込む行がありません。カレント レコードがありません。"));
    RowSet& rows = *m_rows;
    std::vector<QVariant> row = rows.rowValues(*m_db, m_position);
    std::erase_if(changes, [&row](const Change& c) { return sameStoredValue(c.value, row[c.column]); });
    if (changes.empty()) {
        acceptEdits();
        return;
    }
    std::vector<FieldValue> fields;
    for (const Change& c : changes)
        fields.push_back({rows.fields[c.column], c.value});
    const RowWrite w = updateTableRow(*m_db, *rows.table, row[rows.idColumn], fields);
    if (!w.found) {
        // Another source deleted the row: the edits have nowhere to go. Said once, then let go.
        acceptEdits();
        throw StoreError(ErrRecordDeleted, errorText("レコードは削除されています。"));
    }
    acceptEdits();
    for (const Change& c : changes)
        row[c.column] = c.value;
    rows.setRow(m_position, std::move(row));
    noteOwnWrite(w.written.before, w.written.after, false);
}

std::vector<RecordSource::Change> RecordSource::controlEdits() {
    std::vector<Change> changes;
    if (!m_bound)
        return changes;
    std::optional<StoreError> rejected;
    for (const BoundFields::Edit& edit : m_bound->pendingEdits()) {
        const int column = m_rows->column(edit.field);
        if (column < 0 || !m_rows->fields[column] || m_rows->fields[column]->type == FieldType::AutoNumber)
            continue;
        try {
            changes.push_back(
                {column, textToStoredValue(m_rows->fields[column]->type, edit.text, m_rows->names[column])});
        } catch (const StoreError& e) {
            if (!rejected)
                rejected = e;
            // The refused value goes: its controls show what the row holds. Every other edit stays pending
            // and on screen, to be written by the next move or refresh.
            m_bound->revert(edit.field, storedText(column));
        }
    }
    if (rejected)
        throw *rejected;
    return changes;
}

void RecordSource::acceptEdits() {
    if (m_bound)
        m_bound->acceptEdits();
}

QString RecordSource::storedText(int column) {
    if (m_editMode != EditMode::None)
        return displayText(m_buffer[column]);
    if (m_place != Place::Row || !m_rows)
        return QString();
    return displayText(m_rows->value(*m_db, m_position, column));
}

void RecordSource::fillBoundControls() {
    if (m_place != Place::Row || !m_rows || !m_bound)
        return;
    m_bound->show([this](const QString& field) {
        const int column = m_rows->column(field);
        return column >= 0 ? storedText(column) : QString();
    });
}

void RecordSource::requireOpen() const {
    if (!m_rows)
        throw StoreError(ErrNotOpen, QStringLiteral("レコードソース '%1' は開かれていません。").arg(objectName()));
}

void RecordSource::requireRows() const {
    requireOpen();
    settle();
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

} // namespace store
