#include "review/ReviewPage.h"

#include "binding/StoreGuard.h"
#include "platform/Twips.h"
#include "service/Totals.h"
#include "store/RecordSource.h"
#include "store/SharedState.h"

#include "platform/ListBox.h"
#include "platform/MultiLineText.h"

using platform::twRect;

namespace review {

int firstListedYear() {
    return 2000;
}
int lastListedYear() {
    return 2035;
}
QString yearItem(int year) {
    return service::headingNumber(year);
}
QString monthItem(int month) {
    return service::headingNumber(month) + QStringLiteral("月");
}
int monthRow(int month) {
    return (month + 3) % 12;
}

ReviewPage::ReviewPage(store::SharedState& state, QWidget* parent) : QFrame(parent), m_state(state) {
    setObjectName(QStringLiteral("Frame3(2)"));

    List3 = new platform::ListBox(this);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setGeometry(twRect(120, 120, 2880, 2040));
    List3->addItems({QStringLiteral("　奉仕年度ごとの集計"), QStringLiteral("　月ごとの集計"),
                     QStringLiteral("　月ごとのデータの修正"), QStringLiteral("　年ごとのデーターの修正"),
                     QStringLiteral("　再訪問の記録の修正"), QStringLiteral("　再訪問の記録2の修正"),
                     QStringLiteral("　区域の修正")});

    List1 = new platform::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twRect(120, 2280, 1380, 4095));
    for (int year = firstListedYear(); year <= lastListedYear(); ++year)
        List1->addItem(yearItem(year));

    List2 = new platform::ListBox(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(twRect(1620, 2280, 1380, 4095));
    for (int row = 0; row < 12; ++row)
        List2->addItem(monthItem((row + 8) % 12 + 1));

    Text4 = new platform::MultiLineText(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setGeometry(twRect(3120, 120, 6135, 6255));
    Text4->setReadOnly(true);
    // The report pads its labels with spaces: a fixed-pitch face lines them up.
    Text4->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 11));

    for (platform::ListBox* list : {List1, List2, List3})
        connect(list, &platform::ListBox::clicked, this, [this, list] { runClickHandler(list); });
}

void ReviewPage::runClickHandler(platform::ListBox* list) {
    if (!m_state.eventEnable)
        return;
    binding::guarded([&] {
        if (list == List1)
            List1_Click();
        else if (list == List2)
            List2_Click();
        else
            List3_Click();
    });
}

void ReviewPage::chooseItem(platform::ListBox* list, int row) {
    list->choose(row);
}

QString ReviewPage::databasePath() const {
    return m_state.Data1->databaseName();
}

void ReviewPage::openOn(int serviceYear, int month) {
    m_state.reviewYear = serviceYear;
    chooseItem(List1, serviceYear - firstListedYear());
    m_state.reviewMonth = month;
    chooseItem(List2, monthRow(month));
    chooseItem(List3, 1);
    ShowMonthTotals();
}

void ReviewPage::List1_Click() {
    QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    m_state.reviewYear = item->text().trimmed().toInt();
    chooseItem(List2, -1);
    chooseItem(List3, -1);
    Text4->clear();
}

void ReviewPage::List2_Click() {
    QListWidgetItem* item = List2->currentItem();
    if (!item)
        return;
    const QString text = item->text().trimmed();
    m_state.reviewMonth = text.left(text.indexOf(QStringLiteral("月"))).toInt();
    chooseItem(List3, -1);
    Text4->clear();
}

void ReviewPage::List3_Click() {
    switch (List3->currentRow()) {
    case 0:
        ShowServiceYearTotals();
        break;
    case 1:
        ShowMonthTotals();
        break;
    default:
        break; // the correction grids open here once they exist
    }
}

void ReviewPage::ShowMonthTotals() {
    if (m_state.selectedYear == 0)
        return;
    // Values typed into the day's boxes reach its row before the rows are added up.
    m_state.Data1->UpdateRecord();
    const auto totals = service::sumServiceRows(databasePath(), m_state.reviewYear, m_state.reviewMonth);
    Text4->setText(service::monthTotalsText(m_state.reviewYear, m_state.reviewMonth, totals));
}

void ReviewPage::ShowServiceYearTotals() {
    if (m_state.selectedYear == 0)
        return;
    m_state.Data1->UpdateRecord();
    const auto totals = service::sumServiceRows(databasePath(), m_state.reviewYear, std::nullopt);
    Text4->setText(service::serviceYearTotalsText(m_state.reviewYear, m_state.prefs.goal, totals));
}

} // namespace review
