#pragma once

#include <QFrame>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform {
class GridView;
class ListBox;
class TextBox;
} // namespace platform

namespace store {
struct SharedState;
}

namespace review {
class TableGrid;
}

namespace notebook {

class HolderLabel;
class QuoteBox;

// The quote notebook (Frame3(3)): quotations filed under a topic and a subtopic in きらきらノート, on the
// record source Data3. Four modes: browsing by topic and subtopic, writing a new quote, correcting rows in
// a grid, and searching the quote texts.
class QuoteNotebookPage : public QFrame {
    Q_OBJECT
public:
    QuoteNotebookPage(store::SharedState& state, QWidget* parent = nullptr);
    ~QuoteNotebookPage() override;

    // Opening the notebook from the side bar or the menu: browse mode with the topic list loaded.
    void openNotebook();
    // The quote-body font record, for the two quote boxes.
    void applyFonts(const QFont& font, const QColor& color);

    // Modes: 0 write new, 1 browse, 2 correct, 3 search.
    void Option2_Click(int index);
    // Chooses a mode option as a click would.
    void chooseOption(int index);
    void LoadTopicList();
    void List4_Click();
    void List5_Click();
    void Label16_Change();
    void StartNewQuote();
    void FillKeyLists();
    void DeleteEmptyQuote();
    void Combo3_Click() {}

    // The correction grid (kind 4).
    void LayoutNoteGrid();
    void picture11_DblClick();
    void Command3_Click();

    // Search.
    void Command5_Click();
    void Command6_Click();
    void CommonSearch(bool continueSearch);
    int searchPosition() const { return m_searchPosition; }

    // Data3's switch: on while browsing and searching (its rows read-only, its bar enabled), off otherwise.
    void setDataSwitch(bool on);

    std::array<QRadioButton*, 4> Option2{};
    QFrame* Frame4 = nullptr;
    platform::ListBox* List4 = nullptr;
    platform::ListBox* List5 = nullptr;
    platform::TextBox* Text10 = nullptr;
    platform::TextBox* Text11 = nullptr;
    platform::TextBox* Text8 = nullptr;
    QuoteBox* Text7 = nullptr;
    platform::TextBox* Text12 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    std::array<QLabel*, 3> SearchCaptions{};    // "主題", "副題", "検索する文字列" beside the search boxes
    QFrame* Data3Bar = nullptr;                 // Data3's row-stepping bar "　次へ"
    std::array<QToolButton*, 4> Data3Buttons{}; // first, previous, next, last
    QWidget* WriteView = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    std::array<QLabel*, 2> Label17{};
    platform::TextBox* Text9 = nullptr;
    platform::TextBox* Text5 = nullptr;
    QuoteBox* Text6 = nullptr;
    HolderLabel* Label16 = nullptr;
    platform::GridView* Picture10 = nullptr; // holds Picture11 and its bars HScroll2, VScroll3
    QWidget* Picture11 = nullptr;
    QPushButton* Command3 = nullptr;
    std::array<platform::TextBox*, 5> Text18{}; // row editors 1 … 4

private:
    void buildBrowseView();
    void buildWriteView();
    void buildGrid();
    void setSearchBoxesVisible(bool visible);
    void stepRow(int button);
    bool ready() const;
    bool listsReady() const;
    // Moves Data3 to row (0-based) from where it stands.
    void moveToRow(int row);

    store::SharedState& m_state;
    std::unique_ptr<review::TableGrid> m_grid;
    int m_mode = 1; // the mode last switched to
    int m_searchPosition = 0;
    std::optional<qlonglong> m_newQuoteId; // the row StartNewQuote made, until the mode changes
};

// How a key shows in the lists: its text, or a single blank for none.
QString keyText(const QVariant& value);

} // namespace notebook
