#pragma once

#include <QFrame>

class QListWidget;
namespace platform {
class MultiLineText;
}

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
    void chooseItem(QListWidget* list, int row);

    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    platform::MultiLineText* Text4 = nullptr;

private:
    void runClickHandler(QListWidget* list);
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
