#pragma once

#include <QScopedValueRollback>
#include <QString>
#include <array>

namespace store {

class RecordSource;

// One font record of the settings file: face, size, bold, italic, underline, strikethrough, colour, kept as
// the texts the file holds. They are converted only when applied to a text area.
struct FontRecord {
    std::array<QString, 7> values;
};

// Which text areas a font record serves (the keys t101 to t105 of the settings file).
enum FontArea { MemoFont = 0, VisitLogFont, VisitInfoFont, QuoteFont, PrintFont, FontAreaCount };

// The preferences the whole program shares.
struct Preferences {
    std::array<FontRecord, FontAreaCount> fonts;
    int goal = 840;                      // annual goal in hours; 0 means none
    bool music = true;                   // opening tune on or off
    int theme = 0;                       // colour theme 0 to 11
    std::array<QString, 5> exportRecord; // export format caption, output folder, three reserved values
};

// State of the main window that the notebooks share. Form1 owns it and hands it to each notebook.
struct SharedState {
    // the day shown by the service record; 0 until start-up sets today
    int selectedYear = 0;
    int selectedMonth = 0;
    int selectedDay = 0;
    QString todayText; // yyyy/mm/dd

    // the service year and month shown by the review notebook
    int reviewYear = 0;
    int reviewMonth = 0;

    // element i is set while side-bar notebook i is shown
    std::array<bool, 6> notebookShown{};
    // while clear, list clicks and map mouse handlers of the notebooks return at once
    bool eventEnable = false;
    // while set, the change handlers of the day's entry boxes do nothing
    bool suppressChange = false;

    Preferences prefs;

    RecordSource* Data1 = nullptr; // service record
    RecordSource* Data2 = nullptr; // review grids
    RecordSource* Data3 = nullptr; // quote notebook
    RecordSource* Data4 = nullptr; // return visits and maps
};

// Points the four record sources at the database file with the tables they start on and opens them, in the
// order Data2, Data1, Data3, Data4. Throws StoreError when a table or field they need is missing.
void openRecordSources(SharedState& state, const QString& path);

// Runs a block with the change-suppression flag set and clears it afterwards, as the handlers do; also when
// the block throws, so a store error never leaves the entry boxes unchecked.
template <typename F> void withChangesSuppressed(SharedState& state, F&& block) {
    const QScopedValueRollback<bool> suppressed(state.suppressChange, true);
    block();
    state.suppressChange = false;
}

} // namespace store
