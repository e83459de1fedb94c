#pragma once

#include <QFrame>

namespace platform {
class ListBox;
class MultiLineText;
} // namespace platform

namespace store {
struct SharedState;
}

namespace review {

// The review notebook (Frame3(2)): the service-year and month lists, the review menu and the report text.
class ReviewPage : public QFrame {
    Q_OBJECT
public:
    ReviewPage(store::SharedState& state, QWidget* parent = nullptr);

    // Opens the notebook on a service year and month: selects them and the month totals.
    void openOn(int serviceYear, int month);

    void List1_Click();
    void List2_Click();
    void List3_Click();
    void ShowMonthTotals();
    void ShowServiceYearTotals();

    // Chooses an item of a list as a click would (the list's click handler runs); -1 deselects.
    void chooseItem(platform::ListBox* list, int row);

    platform::ListBox* List1 = nullptr;
    platform::ListBox* List2 = nullptr;
    platform::ListBox* List3 = nullptr;
    platform::MultiLineText* Text4 = nullptr;

private:
    void runClickHandler(platform::ListBox* list);
    QString databasePath() const;

    store::SharedState& m_state;
};

// The list items: " 2000" … " 2035", " 9月" … " 8月".
int firstListedYear();
int lastListedYear();
QString yearItem(int year);
QString monthItem(int month);
int monthRow(int month); // row of a month in the list that starts with September

} // namespace review
