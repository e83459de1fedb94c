#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace platform {
class GridView;
class TextBox;
} // namespace platform

namespace store {
class RecordSource;
}

namespace review {

// The drawing and row editing of the correction grids on one record source and one grid view: the review's
// grid (Data2, kinds 1, 2, 3 and 5) and the quote notebook's (Data3, kind 4) each have one.
//
// A double-click lays a row of editors over the row under the press point; they are bound to the source, so
// what is typed is saved when the source leaves the row (the next drawing does). A value a field rejects is
// told with the grid's message, dropped, and the grid drawn again from the stored data; a store error of the
// file itself (a lock, a full disk) goes to the caller's guard and leaves what was typed in its editors.
class TableGrid {
public:
    TableGrid(store::RecordSource& source, platform::GridView& view);

    // Makes the row editors of a kind, editor j named "<name>(j)" and bound to field j of the kind's table.
    // They lie hidden in the grid picture until a double-click places them.
    const std::vector<platform::TextBox*>& makeEditors(int kind, const QString& name);
    const std::vector<platform::TextBox*>& editors(int kind) const;

    // Draws grid kind (sizing the picture and fitting its bars), or, when a row edit was asked for, places
    // the kind's editors over the pressed row. Throws StoreError for trouble with the file.
    void ShowTableGrid(int kind);
    // The double-click: draws again (saving the row being edited), then places the editors.
    void DblClick();
    // The delete button: after "この行を削除します・・・" is answered Yes, deletes the row last double-clicked
    // and draws again. Without a row double-clicked since the last drawing it only draws again.
    void DeleteRow();
    // Writes the row being edited; a value a field rejects is told and dropped. Throws StoreError for trouble
    // with the file, leaving the edit in its editors.
    void saveRowInProgress();
    // Tells the grid's message for a value a field rejected.
    static void reportRejectedValue();

    int kind() const { return m_kind; }
    store::RecordSource& source() { return m_source; }
    platform::GridView& view() { return m_view; }

    // Runs at the start of every drawing with the kind about to be drawn (the review shows its add-row
    // button for kind 5).
    std::function<void(int kind)> onShow;

private:
    void show(int kind, bool mayRetry);
    // Whether the source holds the rows of a kind: a grid is drawn, and a row deleted, only from those.
    bool sourceFits(int kind) const;
    void hideEditors();

    store::RecordSource& m_source;
    platform::GridView& m_view;
    std::array<std::vector<platform::TextBox*>, 6> m_editors;
    int m_kind = 0;
    bool m_rowEditRequest = false;
};

} // namespace review
