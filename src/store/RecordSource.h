#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QWidget;

namespace store {

class Database;
struct RowSet;

// One term of a find: the field equals the value, compared as the field's type is (text without regard
// to Latin letter case, Integer numerically). Terms of a criteria list are joined by AND. Values are never
// spliced into SQL text.
struct Criterion {
    QString field;
    QVariant value;
};
using Criteria = std::vector<Criterion>;

// A bound record source of the main window (Data1 to Data4): a database file, a row source (a table name
// or a SELECT with ? placeholders and bound values), the result rows with a current row, and the controls
// bound to its fields.
//
// Binding: a bound control (a QLineEdit or a QLabel) shows its field of the current row whenever another
// row becomes current. Its text is written into the current row when the source moves, refreshes, deletes
// or is told to write back (UpdateRecord), and only where it differs from the stored value. A text the
// field's type rejects (letters or an out-of-range number in an Integer field) raises a StoreError then.
//
// The rows of a refresh are a snapshot: rows added through this source are appended to it, deleted ones
// are removed; changes made elsewhere appear at the next refresh.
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
    // Throws StoreError when the file cannot be opened or the table or query does not exist.
    void Refresh();
    // Writes back, then lets go of the rows and of the database file.
    void Close();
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

    // Finds the first matching row from the top, or the next one after the current row. On a miss NoMatch()
    // is true and no row is current.
    void FindFirst(const Criteria& criteria);
    void FindNext(const Criteria& criteria);
    bool NoMatch() const;

    // Row editing. AddNew starts an empty new row (bound controls are cleared); Edit starts editing the current
    // row; setField changes the row being added or edited; Update takes the bound controls' texts into that
    // row and saves it in one transaction. After an added row is saved, the row that was current before
    // AddNew is current again (the new row is the last one).
    void AddNew();
    void Edit();
    void setField(const QString& field, const QVariant& value);
    void Update();
    void CancelUpdate();
    // Deletes the current row; no row is current afterwards.
    void Delete();

    // Fields of the current row: a value, or a null QVariant for an empty field.
    QVariant field(const QString& field) const;
    QVariant field(int index) const;
    int fieldCount() const;
    QStringList fieldNames() const;
    // Whether the rows can be changed (a table, or a SELECT * of one table; not a DISTINCT list).
    bool isUpdatable() const;

    // Binds a QLineEdit or a QLabel to a field; it is filled now if a row is current.
    void bind(QWidget* control, const QString& field);
    void UpdateRecord();

    // The switch the quote notebook turns on while browsing: a read-only mode.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

private:
    void writeBack();
    void fillBoundControls();
    void requireOpen() const;
    void requireCurrent() const;
    int findFrom(int start, const Criteria& criteria) const;

    QString m_path;
    QString m_source;
    QVariantList m_parameters;
    std::shared_ptr<Database> m_db;
    std::shared_ptr<RowSet> m_rows;
    int m_position = -1;
    bool m_noMatch = false;
    bool m_readOnly = false;
    enum class EditMode { None, Adding, Editing } m_editMode = EditMode::None;
    std::vector<QVariant> m_buffer;
    struct Binding {
        QPointer<QWidget> control;
        QString field;
    };
    std::vector<Binding> m_bindings;
    friend class RecordSourceTest;
};

// Direct use of the file, without a bound source. All values are bound parameters.
// Runs a SELECT and returns its rows (each a list of the row's values).
std::vector<QVariantList> selectRows(const QString& path, const QString& sql, const QVariantList& parameters = {});
// Inserts one row into a table: fields not named stay empty. Returns the new row's ID.
qint64 insertRow(const QString& path, const QString& table, const std::vector<std::pair<QString, QVariant>>& fields);

} // namespace store
