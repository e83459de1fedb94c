#pragma once

#include <QFrame>
#include <array>
#include <memory>

class QPushButton;

namespace platform {
class GridView;
class ListBox;
class MultiLineText;
class TextBox;
} // namespace platform

namespace store {
struct SharedState;
}

namespace review {

class PaceChart;
class TableGrid;

// The review notebook (Frame3(2)): the service-year and month lists, the review menu, the report text and
// the correction grid in which the rows of a month, a service year or a whole table are corrected.
class ReviewPage : public QFrame {
    Q_OBJECT
public:
    ReviewPage(store::SharedState& state, QWidget* parent = nullptr);
    ~ReviewPage() override;

    // Opens the notebook on a service year and month: selects them and the month totals.
    void openOn(int serviceYear, int month);

    void List1_Click();
    void List2_Click();
    void List3_Click();
    void ShowMonthTotals();
    void ShowServiceYearTotals();

    // The correction grids (kinds 1, 2, 3 and 5) on Data2.
    void LoadServiceGrid(int index); // 0 the review month, 1 the service year
    void LoadTableGrid(int index);   // 0 再訪問の記録, 1 再訪問の記録2, 2 区域
    void LayoutReviewGrid();
    void ShowTableGrid(int kind);
    void Picture13_DblClick();
    void Command4_Click();
    void Command8_Click();
    void AddRegionRow();
    TableGrid* grid() const { return m_grid.get(); }

    // Chooses an item of a list as a click would (the list's click handler runs); -1 deselects.
    void chooseItem(platform::ListBox* list, int row);

    platform::ListBox* List1 = nullptr;
    platform::ListBox* List2 = nullptr;
    platform::ListBox* List3 = nullptr;
    platform::MultiLineText* Text4 = nullptr;
    // The service year's pace against the goal (the menu's eighth item), in the report's place.
    void ShowPaceChart();
    review::PaceChart* PaceChart = nullptr;
    platform::GridView* Picture12 = nullptr; // holds the grid picture Picture13 and its bars HScroll3, VScroll4
    QWidget* Picture13 = nullptr;
    QPushButton* Command4 = nullptr; // 一行削除
    QPushButton* Command8 = nullptr; // 一行追加
    // Row editors; element 0 is unused, as the names count from 1.
    std::array<platform::TextBox*, 10> Text19{};
    std::array<platform::TextBox*, 5> Text20{};
    std::array<platform::TextBox*, 6> Text21{};
    std::array<platform::TextBox*, 8> Text22{};

private:
    void buildGrid();
    void showGrid(bool shown);
    void hidePaceChart();
    void startAtTop();
    void runClickHandler(platform::ListBox* list);
    QString databasePath() const;

    store::SharedState& m_state;
    std::unique_ptr<TableGrid> m_grid;
};

// The list items: " 2000" … " 2035", " 9月" … " 8月".
int firstListedYear();
int lastListedYear();
QString yearItem(int year);
QString monthItem(int month);
int monthRow(int month); // row of a month in the list that starts with September

} // namespace review
