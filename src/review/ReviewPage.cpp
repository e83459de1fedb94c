/*
 * Shows the review notebook page. List1 picks the service year and List2 the month, both kept in
 * the shared state's reviewYear and reviewMonth. List3 picks what fills the right-hand area:
 * totals text in Text4, the pace chart, or a correction grid, all in one rectangle with one
 * visible at a time. Readers first write Data1's pending values with UpdateRecord, so what was
 * typed is counted. The grid and its buttons exist only when Data2 does, so every grid method
 * checks for them. Click handlers run through binding::guarded.
 */
#include "review/ReviewPage.h"

#include "binding/StoreGuard.h"
#include "platform/Clock.h"
#include "platform/GridView.h"
#include "platform/ListBox.h"
#include "platform/MultiLineText.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "review/PaceChart.h"
#include "review/TableGrid.h"
#include "service/Pace.h"
#include "service/Totals.h"
#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/SharedState.h"

#include <QPushButton>
#include <QScrollBar>

using platform::twRect;

namespace review {

int firstListedYear() {
    // A year's row in List1 is year - firstListedYear(), as openOn uses.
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
    // List2 lists September first. monthRow reverses row → (row + 8) % 12 + 1: month 9 gives row
    // 0, month 1 gives row 4 and month 8 gives row 11.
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
                     QStringLiteral("　区域の修正"),
                     // An item of this program's own: the service year's pace against the goal.
                     QStringLiteral("　奉仕年度のグラフ")});
    // The eight items share the list's height, so none is cut off (the face's line spacing is generous).
    const int rowHeight = (List3->height() - 2 * List3->frameWidth()) / List3->count();
    for (int i = 0; i < List3->count(); ++i)
        List3->item(i)->setSizeHint(QSize(0, rowHeight));

    List1 = new platform::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twRect(120, 2280, 1380, 4095));
    for (int year = firstListedYear(); year <= lastListedYear(); ++year)
        List1->addItem(yearItem(year));

    List2 = new platform::ListBox(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(twRect(1620, 2280, 1380, 4095));
    // Row 0 shows 9, row 3 shows 12 and row 4 shows 1, September to August.
    for (int row = 0; row < 12; ++row)
        List2->addItem(monthItem((row + 8) % 12 + 1));

    Text4 = new platform::MultiLineText(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setGeometry(twRect(3120, 120, 6135, 6255));
    Text4->setReadOnly(true);
    // The report pads its labels with spaces: a fixed-pitch face lines them up.
    Text4->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 11));

    PaceChart = new review::PaceChart(this);
    // Occupies Text4's rectangle and stays hidden until List3's last item is chosen.
    PaceChart->setGeometry(twRect(3120, 120, 6135, 6255));
    PaceChart->hide();

    for (platform::ListBox* list : {List1, List2, List3})
        connect(list, &platform::ListBox::clicked, this, [this, list] { runClickHandler(list); });

    // Without Data2, Picture12, Command4, Command8 and m_grid stay null, and the methods below
    // test for that.
    if (m_state.Data2)
        buildGrid();
}

ReviewPage::~ReviewPage() = default;

void ReviewPage::buildGrid() {
    // The grid takes the report's place; the two buttons stand under it.
    Picture12 = new platform::GridView(QStringLiteral("Picture12"), QStringLiteral("Picture13"),
                                       QStringLiteral("HScroll3"), QStringLiteral("VScroll4"), this);
    // Shorter than Text4 (5760 against 6255 twips), so the buttons at 5985 fit under it.
    Picture12->setGeometry(twRect(3120, 120, 6135, 5760));
    Picture12->hide();
    Picture13 = Picture12->picture();
    Command4 = new QPushButton(QStringLiteral("一行削除"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(twRect(3120, 5985, 1320, 390));
    Command4->hide();
    Command8 = new QPushButton(QStringLiteral("一行追加"), this);
    Command8->setObjectName(QStringLiteral("Command8"));
    Command8->setGeometry(twRect(4560, 5985, 1320, 390));
    Command8->hide();

    m_grid = std::make_unique<TableGrid>(*m_state.Data2, *Picture12);
    // Editors are stored from index 1, so an editor's index is its field's number. Field 0 (the
    // ID) gets none.
    const auto fill = [](auto& array, const std::vector<platform::TextBox*>& editors) {
        for (size_t j = 0; j < editors.size(); ++j)
            array[j + 1] = editors[j];
    };
    fill(Text19, m_grid->makeEditors(1, QStringLiteral("Text19")));
    fill(Text20, m_grid->makeEditors(2, QStringLiteral("Text20")));
    fill(Text21, m_grid->makeEditors(3, QStringLiteral("Text21")));
    // Editors are made for grid kinds 1, 2, 3 and 5. Kind 4 gets none.
    fill(Text22, m_grid->makeEditors(5, QStringLiteral("Text22")));
    // Only the territory grid (kind 5) offers the add-row button.
    m_grid->onShow = [this](int kind) { Command8->setVisible(kind == 5); };

    connect(Picture12, &platform::GridView::doubleClicked, this,
            [this] { binding::guarded([&] { Picture13_DblClick(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { binding::guarded([&] { Command4_Click(); }); });
    connect(Command8, &QPushButton::clicked, this, [this] { binding::guarded([&] { Command8_Click(); }); });
}

void ReviewPage::showGrid(bool shown) {
    // Every view change hides the pace chart first. Without a grid, that is all it does.
    PaceChart->hide();
    if (!Picture12)
        return;
    Picture12->setVisible(shown);
    Text4->setVisible(!shown);
    // Hiding the grid hides Command8 too. Command4 is handled by List3_Click.
    if (!shown)
        Command8->hide();
}

void ReviewPage::runClickHandler(platform::ListBox* list) {
    // While eventEnable is false, clicks on the three lists do nothing.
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
    // Item 1 is the month totals, which are then shown directly.
    chooseItem(List3, 1);
    ShowMonthTotals();
}

void ReviewPage::List1_Click() {
    QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    // The item's text is trimmed before parsing.
    m_state.reviewYear = item->text().trimmed().toInt();
    // A new year clears the month and view choices and the text, so figures of another year are
    // not left on view.
    chooseItem(List2, -1);
    chooseItem(List3, -1);
    Text4->clear();
    hidePaceChart();
}

void ReviewPage::List2_Click() {
    QListWidgetItem* item = List2->currentItem();
    if (!item)
        return;
    const QString text = item->text().trimmed();
    // Takes the digits before "月": "10月" gives 10.
    m_state.reviewMonth = text.left(text.indexOf(QStringLiteral("月"))).toInt();
    chooseItem(List3, -1);
    Text4->clear();
    hidePaceChart();
}

void ReviewPage::List3_Click() {
    const int item = List3->currentRow();
    if (item < 0)
        return;
    // Command4 is hidden first and shown again at the end only for the grid items (2 … 6).
    if (Command4)
        Command4->hide();
    switch (item) {
    case 0:
        showGrid(false);
        ShowServiceYearTotals();
        break;
    case 1:
        showGrid(false);
        ShowMonthTotals();
        break;
    case 2:
    case 3:
        // Item 2 shows one month's rows (index 0) and item 3 the whole service year's (index 1).
        LoadServiceGrid(item - 2);
        break;
    case 4:
    case 5:
    case 6:
        // Items 4, 5 and 6 give indices 0 … 2, that is grid kinds 2, 3 and 5.
        LoadTableGrid(item - 4);
        break;
    case 7:
        ShowPaceChart();
        // Returns before the end, so Command4 stays hidden under the chart.
        return;
    default:
        return;
    }
    if (item >= 2 && Command4)
        Command4->show();
}

void ReviewPage::ShowMonthTotals() {
    // With no selected date, Data1 is not touched and the text is left as it was.
    if (m_state.selectedYear == 0)
        return;
    // Values typed into the day's boxes reach its row before the rows are added up.
    m_state.Data1->UpdateRecord();
    const auto totals = service::sumServiceRows(databasePath(), m_state.reviewYear, m_state.reviewMonth);
    // The optional totals are passed on as they are read.
    Text4->setText(service::monthTotalsText(m_state.reviewYear, m_state.reviewMonth, totals));
}

void ReviewPage::ShowPaceChart() {
    if (m_state.selectedYear == 0)
        return;
    m_state.Data1->UpdateRecord();
    const std::array<qint64, 12> minutes = service::monthlyMinutes(databasePath(), m_state.reviewYear);
    PaceChart->showYear(m_state.reviewYear,
                        service::paceOf(m_state.reviewYear, minutes, m_state.prefs.goal, platform::today()));
    // showGrid shows Text4 again when a grid exists, so it must run before Text4 is hidden and the
    // chart shown.
    showGrid(false);
    Text4->hide();
    PaceChart->show();
    // Raised because the chart shares its rectangle with Text4 and the grid.
    PaceChart->raise();
}

void ReviewPage::hidePaceChart() {
    if (PaceChart->isHidden())
        return;
    PaceChart->hide();
    Text4->show();
}

void ReviewPage::ShowServiceYearTotals() {
    if (m_state.selectedYear == 0)
        return;
    m_state.Data1->UpdateRecord();
    // No month means the whole service year's rows.
    const auto totals = service::sumServiceRows(databasePath(), m_state.reviewYear, std::nullopt);
    Text4->setText(service::serviceYearTotalsText(m_state.reviewYear, m_state.prefs.goal, totals));
}

// ---------------------------------------------------------------------------------------------------------
// Correction grids

void ReviewPage::LoadServiceGrid(int index) {
    if (!m_grid)
        return;
    // An edit in the grid is written before the record source changes under it.
    m_grid->saveRowInProgress();
    // Values typed into the day's boxes reach its row before the rows are shown.
    if (m_state.Data1 && m_state.Data1->isOpen())
        m_state.Data1->UpdateRecord();
    const QString year = QString::number(m_state.reviewYear);
    // The '?' placeholders bind in order: the year, then the month. The month's rows are ordered
    // by 記号, and the year's by month then 記号.
    if (index == 0)
        m_state.Data2->setRecordSource(
            QStringLiteral("SELECT * FROM 奉仕の記録 WHERE 奉仕年度 = ? AND 月 = ? ORDER BY 記号"),
            {year, QString::number(m_state.reviewMonth)});
    else
        m_state.Data2->setRecordSource(QStringLiteral("SELECT * FROM 奉仕の記録 WHERE 奉仕年度 = ?  ORDER BY 月,記号"),
                                       {year});
    // After re-reading, the grid is drawn as kind 1, laid out, scrolled to its start and shown, in
    // that order.
    m_state.Data2->Refresh();
    ShowTableGrid(1);
    LayoutReviewGrid();
    startAtTop();
    showGrid(true);
}

void ReviewPage::LoadTableGrid(int index) {
    if (!m_grid || index < 0 || index > 2)
        return;
    // Maps index to grid kind, leaving out kind 4.
    static const int kinds[3] = {2, 3, 5};
    const QString tables[3] = {store::VisitTable, store::PersonTable, store::TerritoryTable};
    m_grid->saveRowInProgress();
    // Data2 is closed before its source becomes a whole table.
    m_state.Data2->Close();
    m_state.Data2->setRecordSource(tables[index]);
    m_state.Data2->Refresh();
    ShowTableGrid(kinds[index]);
    LayoutReviewGrid();
    startAtTop();
    showGrid(true);
}

void ReviewPage::startAtTop() {
    // Another view chosen from the menu starts at its first row and column; a redraw after an edit keeps its place.
    Picture12->hScroll()->setValue(0);
    Picture12->vScroll()->setValue(0);
}

void ReviewPage::LayoutReviewGrid() {
    if (Picture12)
        Picture12->Layout();
}

void ReviewPage::ShowTableGrid(int kind) {
    if (m_grid)
        m_grid->ShowTableGrid(kind);
}

void ReviewPage::Picture13_DblClick() {
    if (m_grid)
        m_grid->DblClick();
}

void ReviewPage::Command4_Click() {
    if (m_grid)
        m_grid->DeleteRow();
}

void ReviewPage::Command8_Click() {
    if (!m_grid)
        return;
    // An edit in progress is written before a row is added.
    m_grid->saveRowInProgress();
    AddRegionRow();
}

void ReviewPage::AddRegionRow() {
    store::RecordSource* data2 = m_state.Data2;
    // Rows are added only while Data2 is open on the territory table.
    if (!data2->isOpen() || data2->recordSource() != store::TerritoryTable)
        return;
    data2->AddNew();
    // The new row gets a single blank in 番号1, 番号2 and ファイル before Update writes it.
    data2->setField(QStringLiteral("番号1"), QStringLiteral(" "));
    data2->setField(QStringLiteral("番号2"), QStringLiteral(" "));
    data2->setField(QStringLiteral("ファイル"), QStringLiteral(" "));
    data2->Update();
    Picture12->MouseUp();
    // The grid is redrawn as kind 5 so that it includes the new row.
    ShowTableGrid(5);
    // The new row is the last one: bring it into view, ready for a double-click.
    Picture12->vScroll()->setValue(Picture12->vScroll()->maximum());
}

} // namespace review
