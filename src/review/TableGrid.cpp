#include "review/TableGrid.h"

#include "binding/BoundControls.h"
#include "platform/GridView.h"
#include "platform/MessageBox.h"
#include "platform/TextBox.h"
#include "review/GridKinds.h"
#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <utility>

namespace review {

namespace {
const QString RejectedValue = QStringLiteral("データが不正な値です・・・\r\n"
                                             "数値型のところに文字を入れたりしてないか確認してください・・・");
const QString NoData = QStringLiteral("データがありません・・・");
const QString DeleteQuestion = QStringLiteral("この行を削除します・・・");

const QColor EditorDesignBack(0xFD, 0xFD, 0xFD);
const QColor EditorPlacedBack(0xFA, 0xFA, 0xFA);

// The editors are plain boxes with a thin border, so the row being corrected stands out from the grid. A style
// is costly to apply, so it is set only when the colour changes.
void setBack(QWidget* editor, const QColor& colour) {
    const char* const key = "backColour";
    if (editor->property(key).value<QColor>() == colour)
        return;
    editor->setProperty(key, colour);
    editor->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid rgb(110, 140, 190); "
                                         "padding: 0px 1px; }")
                              .arg(colour.name()));
}

// Errors that say the row's values cannot be stored, as opposed to trouble with the file itself.
bool isFileTrouble(const store::StoreError& e) {
    return e.trouble() != store::FileTrouble::None;
}
} // namespace

TableGrid::TableGrid(store::RecordSource& source, platform::GridView& view) : m_source(source), m_view(view) {}

const std::vector<platform::TextBox*>& TableGrid::makeEditors(int kind, const QString& name) {
    const GridKind* k = gridKind(kind);
    std::vector<platform::TextBox*>& editors = m_editors[kind];
    const store::TableDef* table = store::findTable(k->table);
    QFont font(QStringLiteral("MS Pゴシック"), 11);
    for (int j = 1; j <= k->columnCount(); ++j) {
        auto* editor = new platform::TextBox(m_view.editorParent());
        editor->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(j));
        editor->setFont(font);
        editor->setTextMargins(1, 0, 1, 0);
        setBack(editor, EditorDesignBack);
        editor->hide();
        binding::bind(m_source, editor, table->fields[j].name);
        editors.push_back(editor);
    }
    return editors;
}

const std::vector<platform::TextBox*>& TableGrid::editors(int kind) const {
    return m_editors[kind];
}

void TableGrid::hideEditors() {
    for (const auto& editors : m_editors)
        for (platform::TextBox* editor : editors)
            editor->hide();
}

void TableGrid::reportRejectedValue() {
    platform::MsgBox(RejectedValue, platform::MsgButtons::Ok, platform::MsgIcon::None, platform::ConfirmTitle);
}

void TableGrid::ShowTableGrid(int kind) {
    show(kind, true);
}

void TableGrid::show(int kind, bool mayRetry) {
    const GridKind* k = gridKind(kind);
    if (!k)
        return;
    // The row being edited is saved before anything changes: a file that cannot be written (a lock) leaves
    // the editors where they are, with what was typed in them.
    bool rejected = false;
    if (m_source.isOpen()) {
        try {
            m_source.UpdateRecord();
        } catch (const store::StoreError& e) {
            if (isFileTrouble(e))
                throw;
            rejected = true; // the source has let the rejected edit go
        }
    }
    hideEditors();
    m_kind = kind;
    if (onShow)
        onShow(kind);
    const bool placing = std::exchange(m_rowEditRequest, false);
    if (!sourceFits(kind)) {
        // The source was pointed elsewhere since (the records were opened afresh): its rows are not this grid's.
        m_view.clearGrid();
        return;
    }
    try {
        if (!m_source.isOpen() || m_source.RecordCount() == 0) {
            platform::MsgBox(NoData, platform::MsgButtons::Ok, platform::MsgIcon::None, platform::ConfirmTitle);
            m_view.clearGrid();
            return;
        }
        if (rejected)
            throw store::StoreError(store::ErrTypeConversion, RejectedValue);
        // Last row and back: the row count is exact.
        m_source.MoveLast();
        m_source.MoveFirst();
        const int count = m_source.RecordCount();

        if (placing) {
            const int pressY = m_view.pressPoint().y();
            const int row = pressedRow(pressY);
            if (row < 0 || row >= count) {
                // The header line (or below the rows): no editors, and no row current for the delete button.
                m_source.Move(count);
                return;
            }
            m_source.Move(row);
            const std::vector<platform::TextBox*>& editors = m_editors[kind];
            const int pressX = m_view.pressPoint().x();
            for (int j = 0; j < int(editors.size()); ++j) {
                setBack(editors[j], EditorPlacedBack);
                m_view.placeEditor(editors[j], k->columnLeft(j), pressedRowTop(pressY), k->widths[j] + 1);
                // The cell double-clicked takes the keys.
                if (pressX >= k->columnLeft(j) && pressX < k->columnLeft(j) + k->widths[j]) {
                    editors[j]->setFocus();
                    // The blank standing for "no text" (a new 区域 row's) is selected: typing replaces it.
                    if (editors[j]->text() == QLatin1String(" "))
                        editors[j]->selectAll();
                }
            }
            return;
        }

        const QStringList names = m_source.fieldNames();
        std::vector<platform::GridColumn> columns;
        for (int j = 0; j < k->columnCount(); ++j)
            columns.push_back({names.value(j + 1), k->widths[j]});
        store::RecordSource* source = &m_source;
        const QString drawnFrom = m_source.recordSource();
        m_view.setGrid(
            std::move(columns), count,
            [source, drawnFrom](int row, int column) {
                // Painting never raises: a row the source no longer has shows nothing.
                try {
                    if (source->isOpen() && source->recordSource() == drawnFrom && row < source->RecordCount())
                        return gridCellText(source->valueAt(row, column + 1));
                } catch (const store::StoreError&) {
                }
                return QString();
            },
            [source](int first, int last) {
                try {
                    if (source->isOpen())
                        source->readRows(first, last);
                } catch (const store::StoreError&) {
                }
            });
        // After the last row: no row is current, so the delete button has nothing to delete.
        m_source.Move(count);
    } catch (const store::StoreError& e) {
        if (isFileTrouble(e) || !mayRetry || m_source.RecordCount() == 0)
            throw;
        // A value a field rejects: the row's unsaved change is dropped whole, and the rows are read again and
        // drawn as they are stored.
        reportRejectedValue();
        binding::BoundControls::of(m_source)->acceptEdits();
        m_source.Refresh();
        show(m_kind, false);
    }
}

bool TableGrid::sourceFits(int kind) const {
    const GridKind* k = gridKind(kind);
    if (!k)
        return false;
    const QString rows = m_source.recordSource();
    if (kind == 1)
        return rows.startsWith(QStringLiteral("SELECT * FROM ") + k->table + QStringLiteral(" WHERE"));
    return rows == k->table;
}

void TableGrid::DblClick() {
    ShowTableGrid(m_kind);
    m_rowEditRequest = true;
    ShowTableGrid(m_kind);
}

void TableGrid::DeleteRow() {
    if (platform::MsgBox(DeleteQuestion, platform::MsgButtons::YesNo, platform::MsgIcon::None,
                         platform::ConfirmTitle) != platform::MsgAnswer::Yes)
        return;
    const int position = m_source.AbsolutePosition();
    if (sourceFits(m_kind) && position >= 0 && position < m_source.RecordCount()) {
        // What was typed into the row goes with it once it is deleted; a delete that fails keeps it pending.
        m_source.Delete();
        if (position != m_source.RecordCount())
            m_source.MoveNext();
    }
    ShowTableGrid(m_kind);
}

void TableGrid::saveRowInProgress() {
    if (!m_source.isOpen())
        return;
    try {
        m_source.UpdateRecord();
    } catch (const store::StoreError& e) {
        if (isFileTrouble(e))
            throw;
        reportRejectedValue(); // the source has let the rejected edit go
    }
}

} // namespace review
