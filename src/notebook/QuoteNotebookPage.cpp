/*
 * Builds and drives the quote notebook page over the shared record source Data3. The constructor
 * lays out three views over the same area: the write view, the browse and search frame, and the
 * correction grid. It binds the quote boxes and the hidden Label16 to Data3's fields, so whatever
 * row is current there is what they show. Option2_Click switches modes: it saves a pending edit,
 * drops an untouched new row, hides every view, then shows one view and reloads Data3 with the
 * query that mode needs. The shared eventEnable flag is cleared around every fill of the lists
 * from code, so List4_Click and List5_Click, through listsReady, ignore those changes.
 */
#include "notebook/QuoteNotebookPage.h"

#include "binding/BoundControls.h"
#include "binding/StoreGuard.h"
#include "notebook/HolderLabel.h"
#include "notebook/QuoteBox.h"
#include "platform/Clock.h"
#include "platform/GridView.h"
#include "platform/ListBox.h"
#include "platform/MessageBox.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "platform/Widgets.h"
#include "review/TableGrid.h"
#include "store/FieldValues.h"
#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

using platform::twRect;

namespace notebook {

namespace {
// Message texts, field names and queries used below. The field names are also looked up in Data3's
// column list, where a miss gives column -1 and the loops reading that column add nothing.
const QString NoSearchText = QStringLiteral("\"検索する文字列\"が設定されていません");
const QString SearchFinished = QStringLiteral("検索は終了しました");
const QString NoData = QStringLiteral("データがありません・・・");
const QString TopicField = QStringLiteral("主題キー");
const QString SubtopicField = QStringLiteral("副題キー");
const QString SourceField = QStringLiteral("出所");
const QString QuoteField = QStringLiteral("名句・名言");
// Each DISTINCT query yields a single column, which is why the list fills below read column 0.
const QString DistinctTopics = QStringLiteral("SELECT DISTINCT 主題キー FROM きらきらノート");
const QString DistinctSubtopics = QStringLiteral("SELECT DISTINCT 副題キー FROM きらきらノート");
// Stands for an empty key in the lists and for the body of a newly made quote; DeleteEmptyQuote
// recognises an unwritten quote by this exact string.
const QString OneSpace = QStringLiteral(" ");

QLabel* caption(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Clears the event-enable flag for a block and sets it afterwards, also when the block throws, so the lists
// never stay dead after a store error.
template <typename F> void withEventsOff(store::SharedState& state, F&& block) {
    // The guard's destructor runs whether block returns or throws. The flag then ends true,
    // whatever it was before the call.
    struct On {
        store::SharedState& state;
        ~On() { state.eventEnable = true; }
    } on{state};
    state.eventEnable = false;
    block();
}
} // namespace

// A null or invalid key still gets a visible list item, " ", which Label16_Change can match when
// the current row's subtopic is empty.
QString keyText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return OneSpace;
    return store::displayText(value);
}

QuoteNotebookPage::QuoteNotebookPage(store::SharedState& state, QWidget* parent) : QFrame(parent), m_state(state) {
    setObjectName(QStringLiteral("Frame3(3)"));
    // Captions, left offsets and widths of the four mode options, passed to twRect; index i is
    // also the mode number Option2_Click receives.
    static const char16_t* const options[4] = {u"新規に書き込む", u"ノートの閲覧", u"修正", u"検索"};
    static const int lefts[4] = {120, 2040, 3840, 5040};
    static const int widths[4] = {1800, 1680, 1080, 1080};
    for (int i = 0; i < 4; ++i) {
        Option2[i] = platform::named(new QRadioButton(QString::fromUtf16(options[i]), this),
                                     QStringLiteral("Option2(%1)").arg(i));
        Option2[i]->setGeometry(twRect(lefts[i], 60, widths[i], 360));
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] {
            // A switch that a store error stopped leaves the option of the mode still shown.
            if (!binding::guarded([&] { Option2_Click(i); }))
                Option2[m_mode]->setChecked(true);
        });
    }
    // The views are built before the bindings below, which need Text5–Text11, Combo1 and Label16
    // to exist; buildWriteView creates Label16.
    buildWriteView();
    buildBrowseView();
    buildGrid();

    // Every box showing a quote is bound to Data3: the row current there is the row shown.
    if (store::RecordSource* data3 = m_state.Data3) {
        binding::bind(*data3, Text10, TopicField);
        binding::bind(*data3, Text11, SubtopicField);
        binding::bind(*data3, Text8, SourceField);
        binding::bind(*data3, Text7, QuoteField);
        binding::bind(*data3, Combo1, TopicField);
        binding::bind(*data3, Text9, SubtopicField);
        binding::bind(*data3, Text5, SourceField);
        binding::bind(*data3, Text6, QuoteField);
        // Label16 holds the current row's subtopic, so its textChanged fires whenever a row with a
        // different subtopic becomes current.
        binding::bind(*data3, Label16, SubtopicField);
    }
    // Keeps the selection in List5 on the subtopic of the row shown.
    connect(Label16, &HolderLabel::textChanged, this, [this] { Label16_Change(); });
}

QuoteNotebookPage::~QuoteNotebookPage() = default;

void QuoteNotebookPage::buildBrowseView() {
    // Browse and search share this frame: the topic lists on the left give way to the search boxes.
    Frame4 = platform::named(new QFrame(this), QStringLiteral("Frame4"));
    // Same geometry as WriteView: Option2_Click shows only one of them at a time.
    Frame4->setGeometry(twRect(0, 480, 9375, 6015));
    Frame4->setAutoFillBackground(true);

    List4 = platform::named(new platform::ListBox(Frame4), QStringLiteral("List4"));
    List4->setGeometry(twRect(120, 60, 2760, 2520));
    List4->setToolTip(QStringLiteral("主題"));
    List5 = platform::named(new platform::ListBox(Frame4), QStringLiteral("List5"));
    List5->setGeometry(twRect(120, 2700, 2760, 3180));
    List5->setToolTip(QStringLiteral("副題"));
    // Both clicks run under guarded, so a store error in the query they run is caught there.
    connect(List4, &platform::ListBox::clicked, this, [this] { binding::guarded([&] { List4_Click(); }); });
    connect(List5, &platform::ListBox::clicked, this, [this] { binding::guarded([&] { List5_Click(); }); });

    // The search captions and boxes sit over the same area as List4. Mode 3 hides the lists and
    // shows these; every other mode does the reverse.
    SearchCaptions[0] = caption(Frame4, QStringLiteral("主題"), twRect(120, 60, 600, 360));
    Text10 = platform::named(new platform::TextBox(Frame4), QStringLiteral("Text10"));
    Text10->setGeometry(twRect(720, 60, 2160, 360));
    SearchCaptions[1] = caption(Frame4, QStringLiteral("副題"), twRect(120, 540, 600, 360));
    Text11 = platform::named(new platform::TextBox(Frame4), QStringLiteral("Text11"));
    Text11->setGeometry(twRect(720, 540, 2160, 360));
    SearchCaptions[2] = caption(Frame4, QStringLiteral("検索する文字列"), twRect(120, 1140, 2760, 300));
    Text12 = platform::named(new platform::TextBox(Frame4), QStringLiteral("Text12"));
    Text12->setGeometry(twRect(120, 1440, 2760, 360));
    Text12->setText(QStringLiteral("検索文字列を入力してください"));
    Command5 = platform::named(new QPushButton(QStringLiteral("検索"), Frame4), QStringLiteral("Command5"));
    Command5->setGeometry(twRect(120, 1920, 1320, 390));
    Command6 = platform::named(new QPushButton(QStringLiteral("次を検索"), Frame4), QStringLiteral("Command6"));
    Command6->setGeometry(twRect(1560, 1920, 1320, 390));
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    // Enter in the search box starts a fresh search, as the first search button does.
    connect(Text12, &QLineEdit::returnPressed, this, [this] { Command5_Click(); });
    // Browse mode is the starting mode, so the search boxes start hidden.
    setSearchBoxesVisible(false);

    caption(Frame4, QStringLiteral("でどころ"), twRect(3120, 60, 960, 360));
    Text8 = platform::named(new platform::TextBox(Frame4), QStringLiteral("Text8"));
    Text8->setGeometry(twRect(4080, 60, 5175, 360));
    Text7 = platform::named(new QuoteBox(Frame4), QStringLiteral("Text7"));
    Text7->setGeometry(twRect(3120, 540, 6135, 4920));
    // Quotes are corrected in the correction mode; here they are read, so nothing typed could be let go.
    for (platform::TextBox* box : {Text10, Text11, Text8})
        box->setReadOnly(true);
    Text7->setReadOnly(true);

    Data3Bar = platform::named(new QFrame(Frame4), QStringLiteral("Data3Bar"));
    Data3Bar->setGeometry(twRect(3120, 5520, 6135, 360));
    Data3Bar->setFrameStyle(QFrame::Box | QFrame::Plain);
    static const char16_t* const arrows[4] = {u"|◀", u"◀", u"▶", u"▶|"};
    static const char16_t* const tips[4] = {u"最初", u"前へ", u"次へ", u"最後"};
    const int buttonWidth = 450;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(Data3Bar);
        button->setObjectName(QStringLiteral("Data3Bar(%1)").arg(i));
        button->setText(QString::fromUtf16(arrows[i]));
        button->setToolTip(QString::fromUtf16(tips[i]));
        button->setAutoRaise(true);
        // The first two buttons are placed from the left, the last two packed against the right
        // edge. With width 450: i=2 gives 6135−900=5235 and i=3 gives 5685. The caption fills 900
        // to 5235 between them.
        const int left = i < 2 ? i * buttonWidth : 6135 - (4 - i) * buttonWidth;
        button->setGeometry(twRect(left, 0, buttonWidth, 330));
        // The button index picks the move in stepRow: 0 first, 1 previous, 2 next, 3 last.
        connect(button, &QToolButton::clicked, this, [this, i] { binding::guarded([&] { stepRow(i); }); });
        Data3Buttons[i] = button;
    }
    auto* barCaption = new QLabel(QStringLiteral("　次へ"), Data3Bar);
    barCaption->setGeometry(twRect(2 * buttonWidth, 0, 6135 - 4 * buttonWidth, 330));
    barCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void QuoteNotebookPage::buildWriteView() {
    WriteView = new QWidget(this);
    WriteView->setGeometry(twRect(0, 480, 9375, 6015));
    // Hidden until the write-new mode, 0, shows it.
    WriteView->hide();
    Label17[0] = platform::named(caption(WriteView, QStringLiteral("主題"), twRect(120, 60, 600, 360)),
                                 QStringLiteral("Label17(0)"));
    Combo1 = platform::named(new QComboBox(WriteView), QStringLiteral("Combo1"));
    // Editable so a topic not yet in the list can be typed; it is bound to the topic field.
    Combo1->setEditable(true);
    Combo1->setGeometry(twRect(720, 60, 3000, 360));
    Label17[1] = platform::named(caption(WriteView, QStringLiteral("副題"), twRect(3900, 60, 600, 360)),
                                 QStringLiteral("Label17(1)"));
    Text9 = platform::named(new platform::TextBox(WriteView), QStringLiteral("Text9"));
    Text9->setGeometry(twRect(4500, 60, 2520, 360));
    // Filled by FillKeyLists with the subtopics already in the table.
    Combo2 = platform::named(new QComboBox(WriteView), QStringLiteral("Combo2"));
    Combo2->setGeometry(twRect(7140, 60, 2115, 360));
    Combo2->setToolTip(QStringLiteral("これまでの副題"));
    caption(WriteView, QStringLiteral("でどころ"), twRect(120, 540, 960, 360));
    Text5 = platform::named(new platform::TextBox(WriteView), QStringLiteral("Text5"));
    Text5->setGeometry(twRect(1080, 540, 8175, 360));
    Text6 = platform::named(new QuoteBox(WriteView), QStringLiteral("Text6"));
    Text6->setGeometry(twRect(120, 1020, 9135, 4860));
    // Parented to the page rather than to either view; HolderLabel hides itself, so it never
    // shows.
    Label16 = platform::named(new HolderLabel(this), QStringLiteral("Label16"));
}

void QuoteNotebookPage::buildGrid() {
    Picture10 = new platform::GridView(QStringLiteral("Picture10"), QStringLiteral("Picture11"),
                                       QStringLiteral("HScroll2"), QStringLiteral("VScroll3"), this);
    Picture10->setGeometry(twRect(120, 540, 9135, 5340));
    Picture10->hide();
    // The grid's drawing surface, kept under the name Picture11.
    Picture11 = Picture10->picture();
    Command3 = platform::named(new QPushButton(QStringLiteral("一行削除"), this), QStringLiteral("Command3"));
    Command3->setGeometry(twRect(120, 6000, 1320, 390));
    Command3->hide();
    connect(Command3, &QPushButton::clicked, this, [this] { binding::guarded([&] { Command3_Click(); }); });
    // Without Data3 there is no TableGrid. picture11_DblClick and Command3_Click check m_grid for
    // that case.
    if (!m_state.Data3)
        return;
    m_grid = std::make_unique<review::TableGrid>(*m_state.Data3, *Picture10);
    // The editors are stored from index 1: four editors fill Text18[1] to Text18[4], and Text18[0]
    // stays null.
    const std::vector<platform::TextBox*>& editors = m_grid->makeEditors(4, QStringLiteral("Text18"));
    for (size_t j = 0; j < editors.size(); ++j)
        Text18[j + 1] = editors[j];
    connect(Picture10, &platform::GridView::doubleClicked, this,
            [this] { binding::guarded([&] { picture11_DblClick(); }); });
}

void QuoteNotebookPage::applyFonts(const QFont& font, const QColor& color) {
    // Set on the boxes themselves (their text areas follow), so each box tells the font and colour it shows.
    for (QuoteBox* box : {Text6, Text7}) {
        box->setFont(font);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, color);
        box->setPalette(p);
    }
}

void QuoteNotebookPage::setSearchBoxesVisible(bool visible) {
    // The list is typed explicitly because its members are of different widget types.
    for (QWidget* w : std::initializer_list<QWidget*>{Text10, Text11, Text12, Command5, Command6})
        w->setVisible(visible);
    for (QLabel* label : SearchCaptions)
        label->setVisible(visible);
}

bool QuoteNotebookPage::ready() const {
    // Every handler that starts with ready() does nothing until notebookShown[3] is set and Data3
    // exists.
    return m_state.notebookShown[3] && m_state.Data3;
}

bool QuoteNotebookPage::listsReady() const {
    // Also false while withEventsOff or Label16_Change has the flag cleared, so list changes made
    // by code start no query.
    return ready() && m_state.eventEnable;
}

// ---------------------------------------------------------------------------------------------------------
// Opening and the modes

void QuoteNotebookPage::openNotebook() {
    // A quote being written or corrected is saved before the browse view comes to the front: when it cannot
    // be saved, the view it was typed in stays in front with it.
    store::RecordSource* data3 = m_state.Data3;
    if (data3->isOpen() && !data3->isReadOnly())
        data3->UpdateRecord();
    Command3->hide();
    Frame4->show();
    setDataSwitch(true);
    Picture10->hide();
    List4->show();
    List5->show();
    setSearchBoxesVisible(false);
    // Mode 0 clears the flag; it is set here so the browse lists respond again.
    m_state.eventEnable = true;
    // When browse is already chosen, Option2_Click is skipped, and only the topic list below is
    // reloaded.
    if (!Option2[1]->isChecked())
        chooseOption(1);
    LoadTopicList();
}

void QuoteNotebookPage::chooseOption(int index) {
    // setChecked does not emit clicked, so the mode switch is run directly. It is not wrapped in
    // guarded here, so a store error reaches the caller.
    Option2[index]->setChecked(true);
    Option2_Click(index);
}

void QuoteNotebookPage::setDataSwitch(bool on) {
    store::RecordSource* data3 = m_state.Data3;
    if (on && data3->isOpen() && !data3->isReadOnly())
        data3->UpdateRecord(); // what was written in the other modes is saved before the rows turn read-only
    data3->setReadOnly(on);
    Data3Bar->setEnabled(on);
}

void QuoteNotebookPage::Option2_Click(int index) {
    if (!ready())
        return;
    store::RecordSource* data3 = m_state.Data3;
    // A row being written or corrected is saved first; a store error stops the switch with it kept.
    if (data3->isOpen() && !data3->isReadOnly())
        data3->UpdateRecord();
    // Runs on every switch. It also forgets the id of the row StartNewQuote made, whether or not
    // that row is deleted.
    DeleteEmptyQuote();
    List4->show();
    List5->show();
    setSearchBoxesVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Picture10, Command3, Frame4, WriteView})
        w->hide();
    // Every mode starts from the switch off, with rows writable and the bar disabled; modes 1 and
    // 3 turn it back on.
    setDataSwitch(false);
    m_mode = index;
    switch (index) {
    case 1:
        Frame4->show();
        setDataSwitch(true);
        LoadTopicList();
        break;
    case 0:
        // Cleared before StartNewQuote loads the quote table and adds a row to it.
        m_state.eventEnable = false;
        WriteView->show();
        StartNewQuote();
        break;
    case 2:
        m_state.eventEnable = false;
        data3->setRecordSource(store::QuoteTable);
        data3->Refresh();
        // Kind 4 is the correction grid over the whole quote table just loaded.
        m_grid->ShowTableGrid(4);
        m_state.eventEnable = true;
        LayoutNoteGrid();
        Picture10->show();
        Command3->show();
        break;
    case 3:
        Frame4->show();
        setDataSwitch(true);
        List4->hide();
        List5->hide();
        setSearchBoxesVisible(true);
        // The whole search text is selected, so typing replaces it.
        Text12->selectAll();
        Text12->setFocus();
        // A new search mode begins at row 0, which makes the first search reload the quote table.
        m_searchPosition = 0;
        break;
    default:
        break;
    }
}

void QuoteNotebookPage::LoadTopicList() {
    if (!ready())
        return;
    store::RecordSource* data3 = m_state.Data3;
    // Data3 now holds only the distinct topics, so its bound boxes follow this result until a
    // topic is clicked.
    data3->setRecordSource(DistinctTopics);
    data3->Refresh();
    withEventsOff(m_state, [&] {
        // Both lists are emptied: subtopics only come back when a topic is clicked in List4.
        List4->clear();
        List5->clear();
        for (int row = 0; row < data3->RecordCount(); ++row)
            List4->addItem(keyText(data3->valueAt(row, 0)));
    });
}

void QuoteNotebookPage::List4_Click() {
    if (!listsReady() || !List4->currentItem())
        return;
    store::RecordSource* data3 = m_state.Data3;
    const QString topic = List4->currentItem()->text();
    // The topic is a bound value, never part of the SQL text: a topic with an apostrophe works.
    data3->setRecordSource(QStringLiteral("SELECT * FROM きらきらノート WHERE 主題キー = ? "), {topic});
    // Data3 now holds every row of the clicked topic, and the bound boxes show its current row.
    data3->Refresh();
    if (data3->RecordCount() == 0) {
        // No row to show: the boxes are emptied rather than left on the quote shown before.
        binding::BoundControls::of(*data3)->show([](const QString&) { return QString(); });
    }
    withEventsOff(m_state, [&] {
        List5->clear();
        // When the subtopic column is not found, column is −1 and List5 stays empty.
        const int column = data3->fieldNames().indexOf(SubtopicField);
        for (int row = 0; column >= 0 && row < data3->RecordCount(); ++row)
            List5->addItem(keyText(data3->valueAt(row, column)));
    });
    // The list now holds the subtopics: the one of the row shown is selected, as stepping through rows does.
    Label16_Change();
}

void QuoteNotebookPage::List5_Click() {
    if (!listsReady() || !List4->currentItem() || !List5->currentItem())
        return;
    const QString topic = List4->currentItem()->text();
    const QString subtopic = List5->currentItem()->text();
    if (topic.isEmpty() || subtopic.isEmpty())
        return;
    store::RecordSource* data3 = m_state.Data3;
    // A negative position means Data3 has no current row.
    const int before = data3->AbsolutePosition();
    // Both keys must match, so this finds the first row of the clicked topic that has the clicked
    // subtopic.
    data3->FindFirst({{TopicField, topic}, {SubtopicField, subtopic}});
    if (data3->NoMatch() && before >= 0)
        moveToRow(before); // no row matches: the row shown stays
}

void QuoteNotebookPage::Label16_Change() {
    // The flag is put back to its earlier value afterwards, so a call made while events are off
    // leaves them off.
    const bool enabled = m_state.eventEnable;
    m_state.eventEnable = false;
    QString subtopic = Label16->text();
    if (subtopic.isEmpty())
        subtopic = OneSpace; // a key without a value is listed as a blank
    int found = -1;
    for (int row = 0; row < List5->count() && found < 0; ++row)
        if (List5->item(row)->text() == subtopic)
            found = row;
    // found stays −1 when no item matches, and is passed to choose as it is.
    List5->choose(found);
    m_state.eventEnable = enabled;
}

void QuoteNotebookPage::StartNewQuote() {
    if (!ready())
        return;
    FillKeyLists();
    store::RecordSource* data3 = m_state.Data3;
    // The table itself is loaded again, since FillKeyLists has just left the subtopic query in
    // Data3.
    data3->setRecordSource(store::QuoteTable);
    data3->Refresh();
    data3->AddNew();
    // Placeholder keys: the topic caption, and the subtopic caption followed by today's date as
    // yyyy/MM/dd.
    data3->setField(TopicField, QStringLiteral("主題"));
    data3->setField(SubtopicField, QStringLiteral("副題") + platform::today().toString(QStringLiteral("yyyy/MM/dd")));
    data3->setField(SourceField, OneSpace);
    data3->setField(QuoteField, OneSpace);
    // Saved at once. The code then takes the last row as the one just added and keeps its ID,
    // which is how DeleteEmptyQuote tells this row again.
    data3->Update();
    data3->MoveLast();
    m_newQuoteId = data3->field(QStringLiteral("ID")).toLongLong();
    // Ready to write: the blank standing for "no quote yet" is selected, so the first key replaces it.
    Text6->setFocus();
    // Selects the whole shown body, which is the single blank set above.
    Text6->select(0, int(Text6->edit()->toPlainText().size()));
}

void QuoteNotebookPage::FillKeyLists() {
    store::RecordSource* data3 = m_state.Data3;
    withEventsOff(m_state, [&] {
        // Topics are loaded first, then subtopics; each replaces Data3's source.
        data3->setRecordSource(DistinctTopics);
        data3->Refresh();
        // The topic box is bound: filling its list leaves the text it shows alone.
        const QString shown = Combo1->currentText();
        {
            // Blocked so that clearing and refilling the combos emit no change signals from either
            // of them.
            const QSignalBlocker blockTopics(Combo1);
            const QSignalBlocker blockSubtopics(Combo2);
            Combo1->clear();
            Combo2->clear();
            for (int row = 0; row < data3->RecordCount(); ++row)
                Combo1->addItem(keyText(data3->valueAt(row, 0)));
            // Puts back the text that clear() took away, so the bound topic box keeps showing the
            // row's topic.
            Combo1->setCurrentText(shown);
        }
        data3->setRecordSource(DistinctSubtopics);
        data3->Refresh();
        // A second blocker, because the first ones ended with their scope.
        const QSignalBlocker blockSubtopics(Combo2);
        for (int row = 0; row < data3->RecordCount(); ++row)
            Combo2->addItem(keyText(data3->valueAt(row, 0)));
    });
}

void QuoteNotebookPage::DeleteEmptyQuote() {
    store::RecordSource* data3 = m_state.Data3;
    // The id is taken and cleared at once, so a later call never deletes the same row.
    const std::optional<qlonglong> newRow = std::exchange(m_newQuoteId, std::nullopt);
    withEventsOff(m_state, [&] {
        // Only the row the write-new mode made goes, when its quote was never written.
        if (!newRow || Text6->text() != OneSpace || !data3->isOpen() || !data3->hasCurrentRow() ||
            data3->field(QStringLiteral("ID")).toLongLong() != *newRow)
            return;
        const int position = data3->AbsolutePosition();
        // Guards Delete against a position outside the rows Data3 holds.
        if (position < 0 || position >= data3->RecordCount())
            return;
        const bool readOnly = data3->isReadOnly();
        // Delete needs writable rows. Restore puts the earlier read-only state back when the block
        // ends, also when Delete throws.
        data3->setReadOnly(false);
        struct Restore {
            store::RecordSource* source;
            bool readOnly;
            ~Restore() { source->setReadOnly(readOnly); }
        } restore{data3, readOnly};
        // What was typed into its keys goes with it, once it is gone (Delete lets the row's edits go).
        data3->Delete();
        // The count has already dropped by one. Example with 5 rows: deleting position 2 leaves a
        // count of 4 and moves on to the row that followed. Deleting position 4 leaves a count of
        // 4, so no row follows.
        if (position != data3->RecordCount())
            data3->MoveNext();
        else // no row follows: its keys do not stay in the boxes as if it were still there
            binding::BoundControls::of(*data3)->show([](const QString&) { return QString(); });
    });
}

void QuoteNotebookPage::moveToRow(int row) {
    store::RecordSource* data3 = m_state.Data3;
    // Moves relative to the current row. Example: current 3, target 7 gives Move(4). With no
    // current row (−1) it starts from the first row: MoveFirst, then Move(7).
    const int current = data3->AbsolutePosition();
    if (current == row)
        return;
    if (current >= 0) {
        data3->Move(row - current);
    } else {
        data3->MoveFirst();
        data3->Move(row);
    }
}

void QuoteNotebookPage::stepRow(int button) {
    store::RecordSource* data3 = m_state.Data3;
    // A closed or empty source leaves the bar without effect.
    if (!data3->isOpen() || data3->RecordCount() == 0)
        return;
    const int position = data3->AbsolutePosition();
    const int last = data3->RecordCount() - 1;
    switch (button) {
    case 0:
        data3->MoveFirst();
        break;
    case 1: // on the first row the bar stays there
        // With no current row, previous goes to the last row and next goes to the first.
        if (position < 0)
            data3->MoveLast();
        else if (position > 0)
            data3->MovePrevious();
        break;
    case 2: // on the last row likewise
        if (position < 0)
            data3->MoveFirst();
        else if (position < last)
            data3->MoveNext();
        break;
    case 3:
        data3->MoveLast();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Correction grid

void QuoteNotebookPage::LayoutNoteGrid() {
    // The grid lays itself out.
    Picture10->Layout();
}

void QuoteNotebookPage::picture11_DblClick() {
    // m_grid is null when there was no Data3 at construction.
    if (m_grid)
        m_grid->DblClick();
}

void QuoteNotebookPage::Command3_Click() {
    if (m_grid)
        m_grid->DeleteRow();
}

// ---------------------------------------------------------------------------------------------------------
// Search

void QuoteNotebookPage::Command5_Click() {
    // A fresh search starts at row 0, which reloads the whole quote table below.
    m_searchPosition = 0;
    CommonSearch(false);
}

void QuoteNotebookPage::Command6_Click() {
    CommonSearch(true);
}

void QuoteNotebookPage::CommonSearch(bool continueSearch) {
    const QString wanted = Text12->text();
    // An empty search string stops with a message and leaves Data3 untouched.
    if (wanted.isEmpty()) {
        platform::MsgBox(NoSearchText, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         platform::ApplicationTitle);
        return;
    }
    store::RecordSource* data3 = m_state.Data3;
    withEventsOff(m_state, [&] {
        try {
            // Stepped with the bar since the last hit: the search goes on from the row shown, at its beginning.
            const int shown = data3->AbsolutePosition();
            // A continued search counts as stepped when Data3 holds the quote table and shows a
            // row other than the last hit. That row is then where the user moved with the bar.
            const bool stepped =
                continueSearch && data3->recordSource() == store::QuoteTable && shown >= 0 && shown != m_searchPosition;
            if (stepped)
                m_searchPosition = shown;
            // Position 0 means a new search, or one that has not passed the first row. The table
            // is reloaded in case a topic query was left in Data3.
            if (m_searchPosition == 0) {
                data3->setRecordSource(store::QuoteTable);
                data3->Refresh();
            }
            const int count = data3->RecordCount();
            const int column = data3->fieldNames().indexOf(QuoteField);
            if (count == 0 || column < 0)
                throw store::StoreError(store::ErrNoCurrentRecord, NoData);
            // The quotes are looked through where they are kept; the boxes show only the row where the search
            // stops, so a search through thousands of quotes is over at once.
            data3->readColumn(column);
            int start = 0;
            // Continuing on the same row resumes just past the current selection in Text7.
            // Example: a hit at 10 with length 3 makes the next search start at 13.
            if (continueSearch && !stepped && data3->AbsolutePosition() == m_searchPosition)
                start = Text7->selectionStart() + Text7->selectionLength();
            // Every later row is searched from its beginning.
            for (int row = m_searchPosition; row < count; ++row, start = 0) {
                // Passed through shownText so the found offset counts positions the way Text7
                // shows them.
                const QString quote = QuoteBox::shownText(store::displayText(data3->valueAt(row, column)));
                const qsizetype found = quote.indexOf(wanted, start, Qt::CaseSensitive);
                if (found >= 0) {
                    m_searchPosition = row;
                    moveToRow(row);
                    Text7->setFocus();
                    Text7->select(int(found), int(wanted.size()));
                    return;
                }
                // The last row without a hit: Data3 stops there, and the search is reported
                // finished.
                if (row == count - 1) {
                    m_searchPosition = row;
                    moveToRow(row);
                    platform::MsgBox(SearchFinished, platform::MsgButtons::Ok, platform::MsgIcon::Information,
                                     platform::ApplicationTitle);
                    return;
                }
            }
        } catch (const store::StoreError&) {
            // Any store error, the no-data case included, ends the search with this message.
            // withEventsOff still turns the flag back on.
            platform::MsgBox(NoData, platform::MsgButtons::Ok, platform::MsgIcon::None, platform::ConfirmTitle);
        }
    });
}

} // namespace notebook
