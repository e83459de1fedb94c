/*
 * A notebook page for return visits, with two modes chosen by Option3. Browse mode lists visited
 * names, optionally filtered by how long ago each was last met, and shows a chosen person's visit
 * dates, texts, address, territory and weekday/hour chart. Write mode shows Frame6, a form for
 * date, time, name, address, visit text, notes and territory, with a month picker and a draggable
 * map. Store calls run inside binding::guarded, and handlers that refill controls clear
 * m_state.eventEnable through EventsOff so the click handlers they set off return early. Typing
 * left in the form when switching to browse is kept in m_draft and put back on the next switch to
 * write.
 */
#include "visits/ReturnVisitPage.h"

#include "binding/StoreGuard.h"
#include "maps/HandPointers.h"
#include "maps/MapFiles.h"
#include "maps/MapRules.h"
#include "platform/Clock.h"
#include "platform/ImageBox.h"
#include "platform/ListBox.h"
#include "platform/MessageBox.h"
#include "platform/MultiLineText.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "platform/Widgets.h"
#include "service/CalendarRules.h"
#include "store/RecordSource.h"
#include "store/SharedState.h"
#include "visits/BestTimeChart.h"
#include "visits/VisitRules.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

using platform::twRect;

namespace visits {

namespace {
// These words also act as markers. formHoldsTyping and Command7_Click compare the boxes with them
// to tell an untouched box from a typed one.
const QString NamePlaceholder = QStringLiteral("氏名");
const QString AddressPlaceholder = QStringLiteral("住所");
const QString TextPlaceholder = QStringLiteral("記録");
const QString InfoPlaceholder = QStringLiteral("情報");
const QString DefaultTime = QStringLiteral("14:00");
const QString Weekdays = QStringLiteral("日月火水木金土");
// The neighbouring months' days in the picker are drawn in the colour value 2.
const QColor NeighbourColour(2, 0, 0);

// The event-enable flag is clear while a handler refills controls, and set again however the handler ends.
class EventsOff {
public:
    explicit EventsOff(store::SharedState& state) : m_state(state) { m_state.eventEnable = false; }
    ~EventsOff() { m_state.eventEnable = true; }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    store::SharedState& m_state;
};
} // namespace

// m_pickerDate starts at today, but the date label keeps its initial text until a date is set.
// Until then the stepper does nothing, because dateFromLabel rejects that text.
ReturnVisitPage::ReturnVisitPage(store::SharedState& state, QWidget* parent) : QFrame(parent), m_state(state) {
    setObjectName(QStringLiteral("Frame3(1)"));
    buildBrowseControls();
    buildWriteForm();
    m_pickerDate = platform::today();
}

// Every read and write on this page uses the file of the shared Data4 connection, so the page
// follows whichever file that connection has open.
QString ReturnVisitPage::databasePath() const {
    return m_state.Data4->databaseName();
}

// ---------------------------------------------------------------------------------------------------------
// Layout (twips inside the notebook frame)

void ReturnVisitPage::buildBrowseControls() {
    // Positions are given in twips and converted by twRect. Browse, Option3(0), is checked from
    // the start.
    Option3[0] = platform::named(new QRadioButton(QStringLiteral("閲覧"), this), QStringLiteral("Option3(0)"));
    Option3[0]->setGeometry(twRect(120, 60, 840, 330));
    Option3[0]->setChecked(true);
    Option3[1] = platform::named(new QRadioButton(QStringLiteral("書き込み"), this), QStringLiteral("Option3(1)"));
    Option3[1]->setGeometry(twRect(960, 60, 1200, 330));
    for (int i = 0; i < 2; ++i)
        connect(Option3[i], &QRadioButton::clicked, this, [this, i] { Option3_Click(i); });

    Combo5 = platform::named(new QComboBox(this), QStringLiteral("Combo5"));
    Combo5->setGeometry(twRect(2280, 45, 2700, 360));
    // The position of an item in this list is the index FilterByLastMet receives; index 0 shows
    // every visited name.
    Combo5->addItems(filterItems());
    connect(Combo5, &QComboBox::activated, this, [this] { Combo5_Click(); });

    // Label19 and Command7 share the mode row with Combo5; write mode hides Combo5 and shows these
    // two instead.
    Label19 = platform::named(new QLabel(QStringLiteral("記入した後、右のボタンを押してください ⇒"), this),
                              QStringLiteral("Label19"));
    Label19->setGeometry(twRect(2280, 60, 5040, 330));
    Label19->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label19->hide();
    Command7 = platform::named(new QPushButton(QStringLiteral("書き込む"), this), QStringLiteral("Command7"));
    Command7->setGeometry(twRect(7440, 15, 1800, 405));
    Command7->hide();
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });

    List6 = platform::named(new platform::ListBox(this), QStringLiteral("List6"));
    List6->setGeometry(twRect(120, 480, 1860, 5895));
    List6->setUniformItemSizes(true);
    connect(List6, &platform::ListBox::clicked, this, [this] { List6_Click(); });
    List7 = platform::named(new platform::ListBox(this), QStringLiteral("List7"));
    List7->setGeometry(twRect(2100, 480, 1380, 3135));
    List7->setUniformItemSizes(true);
    connect(List7, &platform::ListBox::clicked, this, [this] { List7_Click(); });

    Frame5 = platform::named(new QGroupBox(this), QStringLiteral("Frame5"));
    Frame5->setGeometry(twRect(3600, 420, 2040, 3195));
    const struct {
        int top, height;
        const char16_t* caption;
    } labels[4] = {{300, 240, u"住所"}, {540, 840, u""}, {1440, 240, u"区域"}, {1680, 270, u""}};
    for (int i = 0; i < 4; ++i) {
        Label18[i] = platform::named(new QLabel(QString::fromUtf16(labels[i].caption), Frame5),
                                     QStringLiteral("Label18(%1)").arg(i));
        Label18[i]->setGeometry(twRect(120, labels[i].top, 1800, labels[i].height));
        Label18[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Label18[1]->setWordWrap(true);
    for (int i : {0, 2})
        Label18[i]->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90);"));
    Text14 = platform::named(new platform::MultiLineText(Frame5), QStringLiteral("Text14"));
    Text14->setGeometry(twRect(120, 2040, 1800, 1035));
    Text14->setReadOnly(true);

    Picture5 = platform::named(new platform::PictureBox(this), QStringLiteral("Picture5"));
    // The chart box takes the exact size the chart drawing is laid out for.
    Picture5->setGeometry(twRect(5760, 480, ChartWidth, ChartHeight));
    Picture5->setBackColor(Qt::white);
    Picture5->setToolTip(QStringLiteral("会える確立の高い曜日と時間"));

    Text13 = platform::named(new platform::MultiLineText(this), QStringLiteral("Text13"));
    Text13->setGeometry(twRect(2100, 3735, 7155, 2640));
    Text13->setReadOnly(true);
}

void ReturnVisitPage::buildWriteForm() {
    Frame6 = platform::named(new QFrame(this), QStringLiteral("Frame6"));
    // When shown and raised, Frame6 covers all the browse controls below the mode row.
    Frame6->setGeometry(twRect(0, 420, 9375, 6075));
    Frame6->setAutoFillBackground(true);
    Frame6->hide();

    txtdate = platform::named(new platform::ImageBox(Frame6), QStringLiteral("txtdate"));
    txtdate->setGeometry(twRect(120, 120, 1440, 360));
    txtdate->setText(QStringLiteral("年月日"));
    txtdate->setFrameShape(QFrame::Panel);
    txtdate->setFrameShadow(QFrame::Sunken);
    txtdate->setAutoFillBackground(true);
    txtdate->setBackgroundRole(QPalette::Base);
    txtdate->setToolTip(QStringLiteral("クリックで別の日を選択できます・・・"));
    txtdate->setCursor(Qt::PointingHandCursor);
    connect(txtdate, &platform::ImageBox::clicked, this, [this] { txtdate_Click(); });

    VScroll1 = platform::named(new QScrollBar(Qt::Vertical, Frame6), QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twRect(1575, 120, 255, 360));
    // The value rests at 0 between -1 and 1, so each arrow moves it one step off the middle.
    // VScroll1_Change turns that step into one day and then puts the value back to 0.
    VScroll1->setRange(-1, 1);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(0);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    Combo3 = platform::named(new QComboBox(Frame6), QStringLiteral("Combo3"));
    Combo3->setGeometry(twRect(1980, 120, 1080, 360));
    Combo3->setEditable(true);
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    // The time box is editable, so a time not in the list can still be typed.
    Combo3->addItems(visitTimes());
    Combo3->completer()->setCompletionMode(QCompleter::PopupCompletion);
    Combo3->setEditText(DefaultTime);

    Combo4 = platform::named(new QComboBox(Frame6), QStringLiteral("Combo4"));
    Combo4->setGeometry(twRect(3180, 120, 2520, 360));
    Combo4->setEditable(true);
    Combo4->setInsertPolicy(QComboBox::NoInsert);
    Combo4->setMaxVisibleItems(20);
    // Matching names are offered in a list below the box; completing inside the box would turn a new name
    // that begins like a stored one into the stored one.
    Combo4->completer()->setCompletionMode(QCompleter::PopupCompletion);
    Combo4->setEditText(NamePlaceholder);
    connect(Combo4, &QComboBox::activated, this, [this] { Combo4_Click(); });

    Text15 = platform::named(new platform::TextBox(Frame6), QStringLiteral("Text15"));
    Text15->setGeometry(twRect(120, 600, 5580, 360));
    Text15->setText(AddressPlaceholder);

    Text16 = platform::named(new platform::MultiLineText(Frame6), QStringLiteral("Text16"));
    Text16->setGeometry(twRect(120, 1080, 5580, 2640));
    Text16->setToolTip(QStringLiteral("当日の再訪問の記録"));
    // Mouse clicks reach the text box's viewport, not the box itself, so the filter watches the
    // viewport.
    Text16->viewport()->installEventFilter(this);

    Text17 = platform::named(new platform::MultiLineText(Frame6), QStringLiteral("Text17"));
    Text17->setGeometry(twRect(120, 3840, 5580, 2100));
    Text17->setToolTip(QStringLiteral("この人についての情報"));
    Text17->setText(InfoPlaceholder);

    auto* territory = new QLabel(QStringLiteral("区域"), Frame6);
    territory->setGeometry(twRect(5880, 120, 3375, 300));
    for (int i = 0; i < 2; ++i) {
        List8[i] = platform::named(new platform::ListBox(Frame6), QStringLiteral("List8(%1)").arg(i));
        List8[i]->setGeometry(twRect(i == 0 ? 5880 : 7620, 420, i == 0 ? 1620 : 1635, 1560));
        connect(List8[i], &platform::ListBox::clicked, this, [this, i] { List8_Click(i); });
    }

    Frame7 = platform::named(new QFrame(Frame6), QStringLiteral("Frame7"));
    Frame7->setGeometry(twRect(5880, 2100, 3375, 3840));
    Frame7->setFrameShape(QFrame::StyledPanel);
    Picture6 = platform::named(new platform::PictureBox(Frame7), QStringLiteral("Picture6"));
    Picture6->setGeometry(0, 0, Frame7->width(), Frame7->height());
    Picture6->setCursor(maps::handPointer(false));
    connect(Picture6, &platform::PictureBox::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                Picture6_MouseDown(button, x, y);
            });
    connect(Picture6, &platform::PictureBox::mouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, double x, double y) {
                // A release the view never saw (another window took the pointer) ends the drag all the same.
                if (m_mapDragging && !(buttons & Qt::LeftButton))
                    Picture6_MouseUp();
                Picture6_MouseMove(x, y);
            });
    connect(Picture6, &platform::PictureBox::mouseUp, this, [this] { Picture6_MouseUp(); });

    // The picker opens over the form, below the date label.
    Picture7 = platform::named(new platform::PictureBox(Frame6), QStringLiteral("Picture7"));
    // Picture7 sits inside Frame6, over the address and visit text boxes; txtdate_Click raises it
    // when it shows.
    Picture7->setGeometry(twRect(120, 480, 2940, 2400));
    Picture7->setBackColor(Qt::white);
    Picture7->setDrawFont(QFont(QStringLiteral("MS Pゴシック"), 9));
    Picture7->setCursor(Qt::PointingHandCursor);
    Picture7->hide();
    connect(Picture7, &platform::PictureBox::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) { Picture7_MouseDown(x, y); });
}

bool ReturnVisitPage::eventFilter(QObject* watched, QEvent* event) {
    // The event is never consumed, so the box still handles the release, such as placing the
    // cursor.
    if (watched == Text16->viewport() && event->type() == QEvent::MouseButtonRelease)
        Text16_Click();
    return QFrame::eventFilter(watched, event);
}

void ReturnVisitPage::applyFonts(const QFont& logFont, const QColor& logColour, const QFont& infoFont,
                                 const QColor& infoColour) {
    // The log font is for visit texts (Text13 in browse, Text16 in write); the info font is for
    // the person's notes (Text14 and Text17).
    for (QWidget* box : {static_cast<QWidget*>(Text13), static_cast<QWidget*>(Text16)}) {
        box->setFont(logFont);
        platform::setTextColour(box, logColour);
    }
    for (QWidget* box : {static_cast<QWidget*>(Text14), static_cast<QWidget*>(Text17)}) {
        box->setFont(infoFont);
        platform::setTextColour(box, infoColour);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Opening the notebook and the mode switch

void ReturnVisitPage::openNotebook() {
    // The browse handler runs here as well as the check, so the name list is refilled and any form
    // typing is kept as a draft.
    Option3[0]->setChecked(true);
    Option3_Click(0);
    Frame6->hide();
    Label19->hide();
    Command7->hide();
}

void ReturnVisitPage::Option3_Click(int index) {
    EventsOff off(m_state);
    if (index == 0) {
        // A draft is taken only from a form on show. textTyped records whether the visit text
        // counted as typed, so that on restoring, an untyped text stays open to replacement by a
        // stored one.
        if (!Frame6->isHidden() && formHoldsTyping())
            m_draft = Draft{m_pickerDate, formEntry(), visitTextWorthKeeping()};
        Frame6->hide();
        Label19->hide();
        Command7->hide();
        Combo5->show();
        // A store error leaves the name lists as they were.
        binding::guarded([&] { FillNameList(); });
    } else if (index == 1) {
        Combo5->hide();
        Label19->show();
        Command7->show();
        Combo3->setEditText(DefaultTime);
        Text15->setText(AddressPlaceholder);
        Text16->setText(TextPlaceholder); // the word alone: a visit written untouched stores "記録"
        // The text just set becomes the baseline, so the box does not count as typed.
        m_visitTextSet = Text16->text();
        Text17->setText(InfoPlaceholder);
        // An empty text matches no entry, so nothing is chosen in the territory list.
        setListText(0, QString());
        Picture6->setPicture(QImage());
        Picture6->Cls();
        // A picker left open when the form was last left would close at the next click on the date.
        Picture7->hide();
        binding::guarded([&] { FillWriteLists(); });
        if (m_draft) {
            // The visit typed before write mode was last left, not yet written.
            setVisitDate(m_draft->date);
            Combo3->setEditText(m_draft->entry.time);
            Combo4->setEditText(m_draft->entry.name);
            Text15->setText(m_draft->entry.address);
            Text16->setText(m_draft->entry.text);
            // Text that was typed keeps its old baseline and still counts as typed, so picking a
            // name cannot replace it with a stored visit text.
            if (!m_draft->textTyped)
                m_visitTextSet = Text16->text();
            Text17->setText(m_draft->entry.info);
            setListText(0, m_draft->entry.map.trimmed());
            setListText(1, m_draft->entry.region.trimmed());
            m_draft.reset();
        }
        Frame6->show();
        Frame6->raise();
        // Selects the first two characters, the whole placeholder word, so the first keystroke
        // replaces it.
        QTextCursor cursor = Text16->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        Text16->setTextCursor(cursor);
        m_state.suppressChange = false;
        Combo4->setFocus();
    }
}

void ReturnVisitPage::FillWriteLists() {
    // The names and territory numbers are read before any control changes, so a store error leaves
    // the lists as they were.
    const QString path = databasePath();
    const QStringList names = personNames(path);
    const QStringList maps = territoryNumbers(path);
    EventsOff off(m_state);
    {
        // Blocking signals means clear and addItems fire no activated, and so no Combo4_Click.
        const QSignalBlocker blocker(Combo4);
        Combo4->clear();
        Combo4->addItems(names);
        // Clearing the combo also clears its edit text, so the placeholder is put back.
        Combo4->setEditText(NamePlaceholder);
    }
    for (platform::ListBox* list : List8) {
        const QSignalBlocker blocker(list);
        list->clear();
    }
    List8[0]->addItems(maps);
}

// ---------------------------------------------------------------------------------------------------------
// Writing a visit

QString ReturnVisitPage::listText(int index) const {
    // Only a current item that is also selected counts; a current row whose selection was cleared
    // gives an empty text.
    const QListWidgetItem* item = List8[index]->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void ReturnVisitPage::setListText(int index, const QString& text) {
    platform::ListBox* list = List8[index];
    int row = -1;
    // The first entry with exactly this text is chosen; an empty or unmatched text passes -1.
    if (!text.isEmpty())
        for (int i = 0; i < list->count() && row < 0; ++i)
            if (list->item(i)->text() == text)
                row = i;
    list->choose(row);
}

// The name counts only when it is neither empty nor the placeholder. The address and notes count
// as soon as they differ from their placeholders, including when they have been emptied.
bool ReturnVisitPage::formHoldsTyping() const {
    const QString name = Combo4->currentText();
    return visitTextWorthKeeping() || (!name.isEmpty() && name != NamePlaceholder) ||
           Text15->text() != AddressPlaceholder || Text17->text() != InfoPlaceholder;
}

VisitEntry ReturnVisitPage::formEntry() const {
    VisitEntry e;
    e.date = txtdate->text();
    e.time = Combo3->currentText();
    e.name = Combo4->currentText();
    e.text = Text16->text();
    e.address = Text15->text();
    e.info = Text17->text();
    // A territory list with nothing chosen is stored as a single blank.
    e.map = listText(0).isEmpty() ? QStringLiteral(" ") : listText(0);
    e.region = listText(1).isEmpty() ? QStringLiteral(" ") : listText(1);
    return e;
}

void ReturnVisitPage::Command7_Click() {
    EventsOff off(m_state);
    // The time box must hold something before anything is written.
    if (Combo3->currentText().isEmpty()) {
        platform::MsgBox(QStringLiteral("日付を指定してください・・・"), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, platform::ConfirmTitle);
        Combo3->setFocus();
        return;
    }
    if (Combo4->currentText().isEmpty() || Combo4->currentText() == NamePlaceholder) {
        platform::MsgBox(QStringLiteral("名前を入力してください・・・"), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, platform::ConfirmTitle);
        Combo4->setFocus();
        return;
    }
    // An emptied box gets its placeholder back; a second press stores the placeholder.
    if (Text15->text().isEmpty()) {
        Text15->setText(AddressPlaceholder);
        return;
    }
    if (Text16->text().isEmpty()) {
        Text16->setText(TextPlaceholder);
        m_visitTextSet = Text16->text();
        return;
    }
    if (Text17->text().isEmpty()) {
        Text17->setText(InfoPlaceholder);
        return;
    }
    // Any answer but Yes leaves the form as typed, unwritten.
    if (platform::MsgBox(QStringLiteral("年月日・時間は正確ですか？"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, platform::ConfirmTitle) != platform::MsgAnswer::Yes)
        return;
    // The visit and the person go in together; on a store error neither is written and the form stays.
    const bool written = binding::guarded([&] { writeVisit(databasePath(), formEntry(), m_state.notebookShown[1]); });
    if (!written)
        return;
    // Reached only when the guarded write finished without an error.
    platform::MsgBox(QStringLiteral("書き込みました・・・"), platform::MsgButtons::Ok, platform::MsgIcon::Information,
                     platform::ConfirmTitle);
    // Re-entering write mode resets the form to its placeholders and refills the name list, so a
    // new name is offered from now on. m_draft is empty, so nothing is restored.
    Option3_Click(1);
}

void ReturnVisitPage::Combo4_Click() {
    // Ignored while a handler is refilling controls, or while notebook 1 is not shown.
    if (!m_state.notebookShown[1] || !m_state.eventEnable)
        return;
    binding::guarded([&] {
        const QString path = databasePath();
        const QString name = Combo4->currentText();
        const std::optional<PersonRow> person = personOf(path, name);
        // The visit is looked up by the date label's text, the time box and the name together.
        const std::optional<VisitRow> visit = visitAt(path, txtdate->text(), Combo3->currentText(), name);
        // A name without a person row (the blank entry) leaves the person's boxes as they are.
        if (person) {
            Text15->setText(boxText(person->address));
            Text17->setText(boxText(person->info));
            setListText(0, boxText(person->map));
            setListText(1, boxText(person->region));
        }
        // With no stored visit at this date and time, the time goes back to the default and the
        // visit text to the placeholder, unless the user typed it.
        if (!visit) {
            Combo3->setEditText(DefaultTime);
            setVisitTextFromStore(TextPlaceholder);
        } else {
            setVisitTextFromStore(boxText(visit->text));
        }
    });
}

void ReturnVisitPage::Text16_Click() {
    // Each release over the visit text loads the stored visit for the current date, time and name;
    // setVisitTextFromStore keeps any typed text.
    if (!m_state.eventEnable)
        return;
    binding::guarded([&] {
        if (const auto visit = visitAt(databasePath(), txtdate->text(), Combo3->currentText(), Combo4->currentText()))
            setVisitTextFromStore(boxText(visit->text));
    });
}

// Typed means different from the last text the code placed. If the box was set to the placeholder
// and the user appends to it, it counts as typed; if they delete back to exactly the placeholder,
// it does not.
bool ReturnVisitPage::visitTextTyped() const {
    return Text16->text() != m_visitTextSet;
}

// Typing that leaves only blanks is not worth keeping.
bool ReturnVisitPage::visitTextWorthKeeping() const {
    return visitTextTyped() && !Text16->text().trimmed().isEmpty();
}

bool ReturnVisitPage::holdsUnwrittenVisit() const {
    // Any box of the form counts: a new person's name, address and notes are typing as much as the visit.
    if (!Frame6->isHidden())
        return formHoldsTyping();
    // With the form hidden, only a kept draft is unwritten.
    return m_draft.has_value();
}

void ReturnVisitPage::showUnwrittenVisit() {
    if (!Frame6->isHidden())
        return;
    Option3[1]->setChecked(true);
    Option3_Click(1);
}

void ReturnVisitPage::setVisitTextFromStore(const QString& text) {
    // Typed text is never replaced, and the baseline then stays where it was.
    if (visitTextTyped())
        return;
    if (Text16->text() != text)
        Text16->setText(text);
    // Whatever the box now shows becomes the untyped baseline.
    m_visitTextSet = Text16->text();
}

void ReturnVisitPage::List8_Click(int index) {
    if (!m_state.eventEnable)
        return;
    EventsOff off(m_state);
    // The region list does nothing; the territory list shows the chosen territory's map from its corner. A
    // missing picture, or one that cannot be decoded, leaves the view as it was and says nothing.
    if (index != 0)
        return;
    // The entry clicked: a mouse press makes it current before it is selected.
    const QListWidgetItem* chosen = List8[0]->currentItem();
    // With no current entry an empty name is looked up.
    const QString name = maps::territoryPictureName(databasePath(), chosen ? chosen->text() : QString());
    const QImage picture = maps::readMapPicture(maps::findMapFile(name));
    if (picture.isNull())
        return;
    // Any drag in progress is dropped, so a later move cannot shift the new picture by an old
    // press offset.
    m_mapDragging = false;
    Picture6->setPicture(picture);
    // A new picture always starts at its top-left corner.
    Picture6->move(0, 0);
}

void ReturnVisitPage::Picture6_MouseDown(Qt::MouseButton button, double x, double y) {
    // Only the left button starts a drag.
    if (button != Qt::LeftButton)
        return;
    Picture6->setCursor(maps::handPointer(true));
    m_mapPressX = std::llround(x);
    m_mapPressY = std::llround(y);
    m_mapDragging = true;
}

// The mouse position is in the picture's own coordinates, and the picture moves with the hand. So
// the position minus the press point is the movement since the last move, and it is added to the
// picture's current offset.
void ReturnVisitPage::Picture6_MouseMove(double x, double y) {
    if (!m_mapDragging)
        return;
    // The picture follows the hand, but never leaves a gap inside the frame; one no larger stays at 0.
    const int left =
        maps::dragViewOffset(int(platform::twips(Picture6->x())), std::llround(x) - m_mapPressX,
                             int(platform::twips(Frame7->width())), int(platform::twips(Picture6->width())));
    const int top =
        maps::dragViewOffset(int(platform::twips(Picture6->y())), std::llround(y) - m_mapPressY,
                             int(platform::twips(Frame7->height())), int(platform::twips(Picture6->height())));
    // The offsets are worked out in twips and converted back to pixels to place the widget.
    Picture6->move(platform::px(left), platform::px(top));
}

void ReturnVisitPage::Picture6_MouseUp() {
    // The open hand comes back however the drag ended.
    Picture6->setCursor(maps::handPointer(false));
    m_mapDragging = false;
}

// ---------------------------------------------------------------------------------------------------------
// Visit date picker

void ReturnVisitPage::setVisitDate(const QDate& date) {
    // Keeps the picker's date and the label in step.
    m_pickerDate = date;
    txtdate->setText(dateLabelText(date));
}

void ReturnVisitPage::SetCalender(platform::PictureBox* surface) {
    // DispCalender draws nothing until a surface has been set.
    m_surface = surface;
}

void ReturnVisitPage::DispCalender() {
    if (!m_surface)
        return;
    platform::PictureBox& s = *m_surface;
    s.setNotXor(false);
    s.Cls();
    // An outline, so the open picker stands apart from the boxes it covers.
    s.setForeColor(QColor(128, 128, 128));
    // The outline is drawn one pixel inside the surface's size, so its right and bottom edges stay
    // visible.
    s.Box(0, 0, s.scaleWidth() - platform::TwipsPerPixel, s.scaleHeight() - platform::TwipsPerPixel);
    s.setFontBold(true);
    // The grid is rebuilt on every draw from the surface's size and the width of "W". GetDay2 and
    // MarkMarkDay use m_grid, so a click is only hit-tested right after a draw.
    m_grid = visits::pickerGrid(m_pickerDate.year(), m_pickerDate.month(), s.scaleWidth(), s.scaleHeight(),
                                s.TextWidth(QStringLiteral("W")));
    for (int c = 0; c < 7; ++c) {
        s.setForeColor(service::weekdayColour(c));
        s.Print(cellX(m_grid, c), m_grid.halfHeight, Weekdays.mid(c, 1));
    }
    for (const PickerCell& cell : pickerCells(m_grid)) {
        s.setFontBold(!cell.neighbour);
        // Neighbouring months' days are plain; the month's own days are bold in their weekday
        // colour.
        s.setForeColor(cell.neighbour ? NeighbourColour : service::weekdayColour(cell.column));
        s.Print(cellX(m_grid, cell.column), cellY(m_grid, cell.row), service::dayNumberText(cell.shown));
    }
    s.setFontBold(false);
    MarkMarkDay(m_pickerDate.day());
}

void ReturnVisitPage::MarkMarkDay(int day) {
    // The label is updated even when no surface is set.
    txtdate->setText(dateLabelText(m_pickerDate));
    // A day outside the drawn cells has no box to toggle.
    if (!m_surface || day < m_grid.lowestCell || day >= m_grid.highestCell)
        return;
    const PickerCell cell = cellOf(m_grid, day);
    const double x = cellX(m_grid, cell.column);
    const double y = cellY(m_grid, cell.row);
    // Drawn in not-xor mode: drawing the same box again removes it.
    m_surface->setNotXor(true);
    // The box starts at the corner of the cell's number and covers 60% of the cell's width and 90%
    // of its height.
    m_surface->Box(x, y, x + 0.6 * m_grid.cellWidth, y + 0.9 * m_grid.cellHeight);
    m_surface->setNotXor(false);
}

void ReturnVisitPage::GetDay2(float x, float y) {
    // A click on the heading or outside the drawn cells changes nothing.
    const std::optional<int> day = pickerDayAt(m_grid, x, y);
    if (!day)
        return;
    // Drawing the old day's box a second time erases it.
    MarkMarkDay(m_pickerDate.day());
    const QDate picked = visits::pickerDate(m_grid, *day);
    // Day 0 is the last day of the month before. Picking it redraws the whole grid for that month,
    // and the redraw marks the day itself.
    const bool otherMonth = picked.year() != m_grid.year || picked.month() != m_grid.month;
    m_pickerDate = picked;
    txtdate->setText(dateLabelText(picked));
    if (otherMonth)
        DispCalender();
    else
        MarkMarkDay(picked.day());
}

void ReturnVisitPage::txtdate_Click() {
    // The picker is redrawn on every click on the label, then shown if hidden or hidden if shown.
    SetCalender(Picture7);
    DispCalender();
    if (Picture7->isHidden()) {
        Picture7->show();
        Picture7->raise();
    } else {
        Picture7->hide();
    }
}

void ReturnVisitPage::Picture7_MouseDown(double x, double y) {
    GetDay2(static_cast<float>(x), static_cast<float>(y));
    // The picker closes after any click on it, even one that picked no day.
    Picture7->hide();
}

void ReturnVisitPage::VScroll1_Change() {
    // The value is -1 or +1 here; stepDate turns +1 into one day back.
    const int value = VScroll1->value();
    const std::optional<QDate> shown = dateFromLabel(txtdate->text());
    if (!shown)
        return;
    const QDate date = stepDate(*shown, value);
    txtdate->setText(dateLabelText(date));
    {
        // Back to the middle, so the bar can step again either way; that change would step by 0.
        const QSignalBlocker blocker(VScroll1);
        // Without the blocker, setting the value back to 0 would re-enter this handler.
        VScroll1->setValue(0);
    }
    m_pickerDate = date;
    // An open picker is redrawn for the new date, which may fall in another month.
    if (!Picture7->isHidden())
        DispCalender();
}

// ---------------------------------------------------------------------------------------------------------
// Person list and last-met filter

void ReturnVisitPage::showNames(const QStringList& names) {
    // Besides the names, everything that showed the previous person is cleared, m_shownVisits too,
    // so a click in List7 cannot show an old text.
    EventsOff off(m_state);
    {
        const QSignalBlocker blockNames(List6);
        const QSignalBlocker blockDates(List7);
        List6->clear();
        List7->clear();
        List6->addItems(names);
    }
    m_shownVisits.clear();
    Picture5->Cls();
    Text13->setText(QString());
    Text14->setText(QString());
    Label18[1]->clear();
    Label18[3]->clear();
}

void ReturnVisitPage::FillNameList() {
    // Shows every visited name, as filter item 0 does.
    showNames(visitedNames(databasePath()));
}

void ReturnVisitPage::Combo5_Click() {
    if (!m_state.eventEnable)
        return;
    // The index is read before the guarded store work starts.
    const int item = Combo5->currentIndex();
    binding::guarded([&] { FilterByLastMet(item); });
}

void ReturnVisitPage::FilterByLastMet(int index) {
    EventsOff off(m_state);
    // Everything is read before the lists change, so a store error leaves them as they were.
    if (index == 0) {
        showNames(visitedNames(databasePath()));
        return;
    }
    // Each name's last stored visit decides, whatever its date; a name whose last date is not a valid date is
    // left out, as is the blank entry of visits without a name.
    const QDate today = platform::today();
    QStringList kept;
    for (const LastVisit& last : lastVisits(databasePath())) {
        const std::optional<QDate> date = visitDate(last.date);
        // keptByFilter decides from the filter index and the number of days since the last visit.
        if (date && keptByFilter(index, daysSince(*date, today)))
            kept << last.name;
    }
    showNames(kept);
}

void ReturnVisitPage::showPersonVisits(const std::vector<VisitRow>& visits) {
    // Kept in the same order as List7's entries, which List7_Click relies on.
    m_shownVisits = visits;
    const QSignalBlocker blocker(List7);
    List7->clear();
    QStringList dates;
    dates.reserve(qsizetype(visits.size()));
    for (const VisitRow& v : visits)
        dates << listEntry(v.date);
    List7->addItems(dates);
    if (visits.empty())
        return;
    // The latest visit, the last in the list, is selected and its text shown.
    List7->setCurrentRow(List7->count() - 1);
    const VisitRow& last = visits.back();
    Text13->setText(visitText(last.date, last.time, last.text));
}

void ReturnVisitPage::List6_Click() {
    if (!m_state.notebookShown[1] || !m_state.eventEnable)
        return;
    // The item the click made current; a click on empty space gives none.
    const QListWidgetItem* item = List6->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    binding::guarded([&] {
        const QString path = databasePath();
        const std::vector<VisitRow> visits = visitsOf(path, name);
        const std::optional<PersonRow> person = personOf(path, name);
        // Events go off only after both reads, so a store error leaves the shown person as it was.
        EventsOff off(m_state);
        Text13->setText(QString());
        showPersonVisits(visits);
        // A name with no person row shows empty address and territory, and the notes placeholder.
        if (!person) {
            Label18[1]->clear();
            Label18[3]->clear();
            Text14->setText(InfoPlaceholder);
        } else {
            Label18[1]->setText(boxText(person->address));
            Label18[3]->setText(territoryText(person->map, person->region));
            Text14->setText(boxText(person->info));
            // The frame title changes only when a person row exists.
            Frame5->setTitle(name);
        }
        // The chart uses the visits already read, so it agrees with the date list.
        drawChart(visits);
    });
}

void ReturnVisitPage::List7_Click() {
    if (!m_state.notebookShown[1] || !m_state.eventEnable)
        return;
    const QListWidgetItem* person = List6->currentItem();
    const int row = List7->currentRow();
    // Nothing happens without a chosen person and a non-empty date entry.
    if (!person || person->text().isEmpty() || row < 0 || List7->item(row)->text().isEmpty())
        return;
    // Entry i of the date list is the person's i-th visit, so two visits on one date each show their own text.
    if (row < int(m_shownVisits.size())) {
        const VisitRow& v = m_shownVisits[size_t(row)];
        Text13->setText(visitText(v.date, v.time, v.text));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Best weekday and hour chart

void ReturnVisitPage::DrawBestTimeChart() {
    const QListWidgetItem* item = List6->currentItem();
    // With no current name the chart is drawn from the visits stored under an empty name.
    const QString name = item ? item->text() : QString();
    binding::guarded([&] { drawChart(visitsOf(databasePath(), name)); });
}

void ReturnVisitPage::drawChart(const std::vector<VisitRow>& visits) {
    EventsOff off(m_state);
    // The counts are rebuilt from zero on every draw; countVisit adds each visit to its weekday
    // and hour cell.
    m_counts = ChartCounts{};
    for (const VisitRow& v : visits)
        countVisit(m_counts, v.date, v.time);
    drawBestTimeChart(*Picture5, m_counts);
}

} // namespace visits
