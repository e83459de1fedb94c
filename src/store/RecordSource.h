#pragma once

#include "store/BoundFields.h"
#include "store/Finder.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace store {

class Database;
class RowSet;

// A bound record source of the main window (Data1 to Data4): a database file, a row source (a table name
// or a SELECT with ? placeholders and bound values), the result rows with a current row, and the controls
// bound to its fields.
//
// Binding: the bound fields (controls, bound through binding/) show their field of the current row whenever
// another row becomes current; a null field shows "". An edited text is written into the current row when the
// source moves, refreshes, deletes or is told to write back (UpdateRecord), and only where it differs from the
// stored value. An empty text stores null in an Integer field and an empty text in a Text or Memo field. A
// text the field's type rejects (letters or a number outside the field's range in an Integer field) raises a
// StoreError then; the move does not happen and the rejected edit is dropped, so the next move or refresh
// goes through; the refused control shows the stored value again and the other edits stay pending. A write that fails
// for any other reason (a lock, a full disk) raises a StoreError and leaves the edits pending and the cursor where it
// was. Edits with no row to go to raise ErrNoCurrentRecord; they are never dropped in silence. A pending AddNew or Edit
// is saved at the same moments. In read-only mode, and for rows that cannot be written, edits are let go.
//
// The rows of a refresh are a snapshot: rows added through this source are appended to it, deleted ones
// are removed; changes made elsewhere appear at the next refresh. A refresh reads the file again only when
// something was written to it since the rows were read, other than through this source.
//
// Every save is one transaction. All sources on one file share one connection, which closes with the last.
class RecordSource : public QObject {
    Q_OBJECT
public:
    explicit RecordSource(const QString& name, QObject* parent = nullptr);
    ~RecordSource() override;

    // Both take effect at the next Refresh.
    void setDatabaseName(const QString& path);
    QString databaseName() const;
    void setRecordSource(const QString& tableOrSelect, const QVariantList& parameters = {});
    QString recordSource() const;

    // Writes the bound controls back, then reopens the row source; the first row, if any, is current.
    // Throws StoreError when the file cannot be opened or the table or query does not exist. When the rows
    // cannot be read again from a file already open (a lock), the source stays on the rows and the row it was
    // on, its controls' edits still pending.
    void Refresh();
    // The same, except that the rows are read when something first asks for them (a count, a move, a find, a
    // value, a bound control): the file is opened and the row source's columns are read now, so a missing
    // table, query or field is reported here. That first read may throw StoreError as Refresh does; the source
    // then still waits for its rows. A source with bound controls reads its rows at once, to show them.
    void RefreshLater();
    // Writes back, then lets go of the rows and of the database file. A write that fails throws and the
    // source stays open.
    void Close();
    // Lets go of the rows and the file without writing: a pending row and the controls' edits are given up.
    void Discard();
    bool isOpen() const;

    int RecordCount() const;
    // 0-based position of the current row; -1 when no row is current.
    int AbsolutePosition() const;
    bool BOF() const;
    bool isEOF() const;
    bool hasCurrentRow() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);

    // Moves never fail at the ends: past the last row isEOF() is true, before the first BOF() is true. After
    // Delete, MoveNext reaches the row that followed the deleted one; after a failed find MoveNext starts
    // from the top.

    // Finds the first matching row from the top, or the next one after the current row. On a miss NoMatch()
    // is true and no row is current. Throws StoreError for an unknown field or a value an Integer field
    // cannot be compared with; a null value matches nothing.
    void FindFirst(const Criteria& criteria);
    void FindNext(const Criteria& criteria);
    bool NoMatch() const;

    // Row editing. AddNew starts an empty new row (bound controls are cleared); Edit starts editing the current
    // row; setField changes the row being added or edited (throwing StoreError for a value the field rejects);
    // Update takes the edited bound controls' texts into that row and saves it in one transaction. After an
    // added row is saved, the row that was current before AddNew is current again (the new row is the last
    // one). An Update whose values are rejected throws and drops the pending row, as CancelUpdate does; one
    // that fails for another reason (a lock, a full disk) throws and keeps it pending, to be saved at the next
    // move, refresh or UpdateRecord.
    void AddNew();
    void Edit();
    void setField(const QString& field, const QVariant& value);
    void Update();
    void CancelUpdate();
    // Whether a row is being added or edited (AddNew or Edit, not yet saved).
    bool isEditing() const { return m_editMode != EditMode::None; }
    // Deletes the current row; no row is current afterwards.
    void Delete();

    // Fields of the current row (of the row being added or edited, while one is): a value (qlonglong for
    // Integer and ID, QString for Text and Memo), or an invalid QVariant for an empty field. Throws StoreError
    // when no row is current or the field does not exist.
    QVariant field(const QString& field) const;
    QVariant field(int index) const;
    // A value of any row, read without moving the cursor or touching the bound controls: grids draw the rows
    // in view straight from here and searches look through them. readRows and readColumn fetch what is not in
    // hand yet in one read, so that a screenful of rows or a whole column never goes to the file row by row.
    // Throw StoreError when the source is not open, or the row or field is outside the rows.
    QVariant valueAt(int row, int column);
    void readRows(int first, int last);
    void readColumn(int column);
    int fieldCount() const;
    QStringList fieldNames() const;
    // Whether the rows can be changed (a table, or a SELECT * of one table; not a DISTINCT list).
    bool isUpdatable() const;

    // The controls bound to this source's fields (binding/ sets them); null for none. Not owned.
    void setBoundFields(BoundFields* fields);
    BoundFields* boundFields() const { return m_bound; }
    // What a bound control of the field shows now: its value in the current row as text, or nothing when no
    // row is current, a row is being added or edited (a control bound then keeps its text) or the rows of
    // RefreshLater cannot be read just now.
    std::optional<QString> shownText(const QString& field);
    void UpdateRecord();

    // The switch the quote notebook turns on while browsing: a read-only mode. AddNew, Edit and Delete throw;
    // changed bound controls are not written.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

private:
    // Where the cursor stands: on a row (m_position), before the first or after the last row, in the gap a
    // deleted row left (m_position is then the row that followed it), or nowhere after a failed find.
    enum class Place { Row, BeforeFirst, AfterLast, Gap, Nowhere };
    struct Change {
        int column;
        QVariant value;
    };

    // Writes the edited bound controls into the current row, or saves a pending AddNew/Edit.
    void writeBack();
    // A field of the current row (of the row being added or edited) as its bound controls show it.
    QString storedText(int column);
    void fillBoundControls();
    void requireOpen() const;
    // requireOpen, and the rows of RefreshLater read if they are still to be read.
    void requireRows() const;
    void settle() const;
    void readPendingRows();
    void reopen(bool later);
    void placeOnFirstRow();
    void requireCurrent() const;
    void requireWritable() const;
    // Makes the first row matching from start current, or sets NoMatch.
    void moveToMatch(int start, const Criteria& criteria);
    // The edited bound controls as stored values, still pending. A text the field rejects drops every pending
    // edit and throws, so it is reported once.
    std::vector<Change> controlEdits();
    void acceptEdits();
    // Keeps the rows' generation in step with a write of this source's own, when the rows still are what the
    // file holds (an added or changed row may leave a filtered or ordered query; a deleted one never does).
    void noteOwnWrite(quint64 before, quint64 after, bool anySource);
    void moveTo(int index);
    void setPlace(Place place, int position = -1);
    void endEdit();
    void release();

    QString m_path;
    QString m_source;
    QVariantList m_parameters;
    std::shared_ptr<Database> m_db;
    QString m_openedPath; // the path m_db was asked for
    std::shared_ptr<RowSet> m_rows;
    bool m_rowsPending = false; // m_rows holds the columns only: RefreshLater's rows are still to be read
    int m_position = -1;
    Place m_place = Place::Nowhere;
    bool m_noMatch = false;
    bool m_readOnly = false;
    enum class EditMode { None, Adding, Editing } m_editMode = EditMode::None;
    std::vector<QVariant> m_buffer;
    Place m_placeBeforeAdd = Place::Nowhere; // restored after the added row is saved or cancelled
    int m_positionBeforeAdd = -1;
    BoundFields* m_bound = nullptr;
};

} // namespace store
