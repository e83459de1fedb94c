/*
 * Builds and runs the service-record page of the notebook: a three-month calendar, entry boxes for
 * one day's row of the shared record source Data1, a number palette, and a time calculator. A
 * click on a day goes through dayClick. leaveDay first saves or drops the day being left, then
 * Calender redraws if another pane was clicked, and GetDay, markDay and LoadDayRecord select the
 * new day and find or create its row. The selected date lives in m_state, and the middle caption
 * Label6 is read back to know the month shown. Click handling relies on m_cells, m_firstWeekday
 * and m_daysInMonth, which only Calender sets.
 */
#include "service/ServiceRecordPage.h"

#include "binding/BoundControls.h"
#include "binding/StoreGuard.h"
#include "platform/Clock.h"
#include "platform/ImageBox.h"
#include "platform/PictureBox.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "platform/Widgets.h"
#include "service/EntryRules.h"
#include "store/CreateDataBase.h"
#include "store/DirectUse.h"
#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/SharedState.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

using platform::twRect;

namespace service {

namespace {
const QString Zero = QStringLiteral("0");
const QString OneSpace = QStringLiteral(" ");
const QColor DarkRed(192, 0, 0);
// Sunday first; drawMonth takes the character at each column index, so column 0 is Sunday.
const QString Weekdays = QStringLiteral("日月火水木金土");

// The label is a child of parent, which owns and deletes it as Qt does for any child widget.
QLabel* label(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment align = Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setAlignment(align);
    return l;
}

} // namespace

// buildEntryBoxes dereferences m_state.Data1 to bind the boxes, so the shared state must already
// hold that record source.
ServiceRecordPage::ServiceRecordPage(store::SharedState& state, QWidget* parent) : QFrame(parent), m_state(state) {
    setObjectName(QStringLiteral("Frame3(0)"));
    buildCalendar();
    buildEntryBoxes();
    buildPalette();
    buildCalculator();
}

// ---------------------------------------------------------------------------------------------------------
// Layout (twips inside the notebook frame)

void ServiceRecordPage::buildCalendar() {
    // All measures are twips. The three panes sit side by side: previous month on the left, shown
    // month in the middle, next month on the right.
    const int paneTop = 420, paneWidth = 2940, paneHeight = 2400;
    const int lefts[3] = {120, 3210, 6300};
    // Picture2 is the left pane, Picture1 the middle and Picture4 the right, matching the months
    // Calender draws into them.
    Picture2 = platform::named(new platform::PictureBox(this), QStringLiteral("Picture2"));
    Picture1 = platform::named(new platform::PictureBox(this), QStringLiteral("Picture1"));
    Picture4 = platform::named(new platform::PictureBox(this), QStringLiteral("Picture4"));
    Picture2->setGeometry(twRect(lefts[0], paneTop, paneWidth, paneHeight));
    Picture1->setGeometry(twRect(lefts[1], paneTop, paneWidth, paneHeight));
    Picture4->setGeometry(twRect(lefts[2], paneTop, paneWidth, paneHeight));
    for (auto* pane : {Picture1, Picture2, Picture4})
        pane->setCursor(Qt::PointingHandCursor);
    Label7 = platform::named(label(this, QString(), twRect(lefts[0], 60, paneWidth, 330), Qt::AlignCenter),
                             QStringLiteral("Label7"));
    Label6 = platform::named(label(this, QString(), twRect(lefts[1], 60, paneWidth, 330), Qt::AlignCenter),
                             QStringLiteral("Label6"));
    Label8 = platform::named(label(this, QString(), twRect(lefts[2], 60, paneWidth, 330), Qt::AlignCenter),
                             QStringLiteral("Label8"));
    // Only the middle caption, the month shown, is bold.
    QFont captionFont = Label6->font();
    captionFont.setBold(true);
    Label6->setFont(captionFont);

    Image4 = platform::named(new platform::ImageBox(this), QStringLiteral("Image4"));
    Image4->setPixmap(QPixmap(QStringLiteral(":/images/prev.png")));
    // The two arrows sit inside the middle caption's strip, each 60 twips in from its edge.
    Image4->setGeometry(twRect(lefts[1] + 60, 60, 330, 330));
    Image4->setToolTip(QStringLiteral("前の月"));
    Image5 = platform::named(new platform::ImageBox(this), QStringLiteral("Image5"));
    Image5->setPixmap(QPixmap(QStringLiteral(":/images/next.png")));
    Image5->setGeometry(twRect(lefts[1] + paneWidth - 390, 60, 330, 330));
    Image5->setToolTip(QStringLiteral("次の月"));
    for (auto* arrow : {Image4, Image5})
        arrow->setCursor(Qt::PointingHandCursor);
    connect(Image4, &platform::ImageBox::clicked, this, &ServiceRecordPage::Image4_Click);
    connect(Image5, &platform::ImageBox::clicked, this, &ServiceRecordPage::Image5_Click);

    // Shpday is a child of Picture1, so its geometry is in the middle pane's coordinates and it
    // can only mark a day of the month shown.
    Shpday = platform::named(new QFrame(Picture1), QStringLiteral("Shpday"));
    Shpday->setFrameShape(QFrame::Box);
    Shpday->setStyleSheet(QStringLiteral("QFrame { border: 2px solid rgb(255, 128, 0); background: transparent; }"));
    // Clicks on the highlight still reach Picture1's mouseDown.
    Shpday->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shpday->hide();

    connect(Picture1, &platform::PictureBox::mouseDown, this, &ServiceRecordPage::Picture1_MouseDown);
    connect(Picture2, &platform::PictureBox::mouseDown, this, &ServiceRecordPage::Picture2_MouseDown);
    connect(Picture4, &platform::PictureBox::mouseDown, this, &ServiceRecordPage::Picture4_MouseDown);

    // Caption of the selected day, written by markDay.
    Label2 = platform::named(label(this, QString(), twRect(120, 2940, 5400, 360)), QStringLiteral("Label2"));
    QFont dayFont = Label2->font();
    dayFont.setBold(true);
    dayFont.setPointSizeF(dayFont.pointSizeF() + 1);
    Label2->setFont(dayFont);
}

void ServiceRecordPage::buildEntryBoxes() {
    struct Row {
        const char16_t* caption;
        const char16_t* unit;
    };
    const Row rows[5] = {
        {u"時　間", u"分"}, {u"書　籍", u"冊"}, {u"ブロシュアー", u"冊"}, {u"雑　誌", u"冊"}, {u"再訪問", u"件"}};
    const int top0 = 3420, pitch = 420, boxHeight = 330;
    for (int r = 0; r < 5; ++r) {
        const int top = top0 + r * pitch;
        label(this, QString::fromUtf16(rows[r].caption), twRect(120, top, 1260, boxHeight));
        // Maps rows to box indexes, skipping 1, which is the minutes box of the time row: books
        // row 1 is Text1[2], return visits row 4 is Text1[5].
        const int box = r == 0 ? 0 : r + 1;
        Text1[box] = new platform::TextBox(this);
        Text1[box]->setGeometry(twRect(1440, top, 540, boxHeight));
        if (r == 0) {
            label(this, QStringLiteral("時間"), twRect(2040, top, 540, boxHeight));
            // Only the time row has a second box, Text1[1], for the minutes.
            Text1[1] = new platform::TextBox(this);
            Text1[1]->setGeometry(twRect(2580, top, 540, boxHeight));
            label(this, QString::fromUtf16(rows[r].unit), twRect(3180, top, 300, boxHeight));
        } else {
            label(this, QString::fromUtf16(rows[r].unit), twRect(2040, top, 300, boxHeight));
        }
    }
    label(this, QStringLiteral("ひとくちメモ"), twRect(120, 5580, 1260, 420));
    Text1[6] = new platform::TextBox(this);
    Text1[6]->setGeometry(twRect(1440, 5580, 7800, 420));

    // Boxes 0 to 5 take numbers; the memo box 6 keeps its default alignment and input hints.
    for (int i = 0; i < 7; ++i) {
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        if (i < 6) {
            Text1[i]->setAlignment(Qt::AlignRight);
            Text1[i]->setInputMethodHints(Qt::ImhDigitsOnly);
        }
        // The typing rules run on what the user types, never on a value a day's row fills in.
        connect(Text1[i], &QLineEdit::textEdited, this, [this, i] { Text1_Change(i); });
        connect(Text1[i], &platform::TextBox::gotFocus, this, [this, i] { Text1_GotFocus(i); });
    }

    // Holders of the row's date and minutes, bound like the boxes but never shown.
    Label9 = platform::named(new QLabel(this), QStringLiteral("Label9"));
    Label10 = platform::named(new QLabel(this), QStringLiteral("Label10"));
    Label11 = platform::named(new QLabel(this), QStringLiteral("Label11"));
    Label12 = platform::named(new QLabel(this), QStringLiteral("Label12"));
    Label14 = platform::named(new QLabel(this), QStringLiteral("Label14"));
    for (QLabel* holder : {Label9, Label10, Label11, Label12, Label14})
        holder->hide();

    store::RecordSource* data1 = m_state.Data1;
    // The hours and minutes boxes are not bound. The row's 時間 field holds minutes through Label12:
    // showMinutes splits it into the boxes and updateDayMinutes joins them back.
    binding::bind(*data1, Text1[2], QStringLiteral("書籍"));
    binding::bind(*data1, Text1[3], QStringLiteral("ブロシュアー"));
    binding::bind(*data1, Text1[4], QStringLiteral("雑誌"));
    binding::bind(*data1, Text1[5], QStringLiteral("再訪問"));
    binding::bind(*data1, Text1[6], QStringLiteral("メモ"));
    binding::bind(*data1, Label9, QStringLiteral("年"));
    binding::bind(*data1, Label10, QStringLiteral("月"));
    binding::bind(*data1, Label11, QStringLiteral("日"));
    binding::bind(*data1, Label12, QStringLiteral("時間"));
    // The minutes holder takes the time boxes' value into the row only once the user has changed the time.
    for (int i : {0, 1})
        connect(Text1[i], &QLineEdit::textEdited, this, [this] { binding::BoundControls::markEdited(Label12); });
}

void ServiceRecordPage::buildPalette() {
    auto* frame = new QGroupBox(QStringLiteral("入力パレット"), this);
    frame->setGeometry(twRect(3900, 3300, 2220, 2160));
    // Keypad rows: 7 8 9 / 4 5 6 / 1 2 3 / Del 0 ↓
    const int keys[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {10, 0, 11}};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int k = keys[row][col];
            QString caption = k == 10 ? QStringLiteral("Del") : k == 11 ? QStringLiteral("↓") : QString::number(k);
            auto* button = new QPushButton(caption, frame);
            // Buttons are indexed by key value, so Command1[10] is Del and Command1[11] is ↓.
            button->setObjectName(QStringLiteral("Command1(%1)").arg(k));
            button->setGeometry(twRect(120 + col * 690, 330 + row * 450, 600, 405));
            // The keys type into the entry box that had the focus, so they never take it themselves.
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
            Command1[k] = button;
        }
    }
}

void ServiceRecordPage::buildCalculator() {
    auto* frame = new QGroupBox(QStringLiteral("時間計算表"), this);
    frame->setGeometry(twRect(6240, 3300, 3000, 2160));
    for (int row = 0; row < 4; ++row) {
        const int top = 300 + row * 345;
        for (int half = 0; half < 2; ++half) {
            // Each row pairs a left box Text2[2·row] and a right box Text2[2·row + 1], with a
            // colon label between them.
            const int i = row * 2 + half;
            Text2[i] = new platform::TextBox(frame);
            Text2[i]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
            Text2[i]->setGeometry(twRect(half == 0 ? 240 : 1080, top, 600, 315));
            Text2[i]->setAlignment(Qt::AlignRight);
            Text2[i]->setInputMethodHints(Qt::ImhDigitsOnly);
            // Set before textChanged is connected, so filling the initial zeros does not run
            // Text2_Change.
            Text2[i]->setText(Zero);
            // textChanged, unlike the entry boxes' textEdited, also fires on setText, so clearing
            // or correcting a box recomputes the total.
            connect(Text2[i], &QLineEdit::textChanged, this, [this, i] { Text2_Change(i); });
            connect(Text2[i], &platform::TextBox::gotFocus, this, [this, i] { Text2_GotFocus(i); });
        }
        label(frame, QStringLiteral("："), twRect(840, top, 240, 315), Qt::AlignCenter);
    }
    const int resultTop = 1740;
    Label5[0] = platform::named(
        label(frame, QStringLiteral("00"), twRect(240, resultTop, 600, 315), Qt::AlignRight | Qt::AlignVCenter),
        QStringLiteral("Label5(0)"));
    // Index 2 is the colon between the two results, which are 0 (left) and 1 (right).
    Label5[2] = platform::named(label(frame, QStringLiteral("："), twRect(840, resultTop, 240, 315), Qt::AlignCenter),
                                QStringLiteral("Label5(2)"));
    Label5[1] = platform::named(
        label(frame, QStringLiteral("00"), twRect(1080, resultTop, 600, 315), Qt::AlignRight | Qt::AlignVCenter),
        QStringLiteral("Label5(1)"));
    QFont resultFont = Label5[0]->font();
    resultFont.setBold(true);
    // All three result labels share the bold font.
    for (QLabel* l : Label5)
        l->setFont(resultFont);
    auto* line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(twRect(240, resultTop - 60, 1440, 30));

    // Copies the calculator's total into the day's time boxes through Command2_Click.
    Command2 = platform::named(new QPushButton(QStringLiteral("入力"), frame), QStringLiteral("Command2"));
    Command2->setGeometry(twRect(1920, 1680, 900, 405));
    Command2->setToolTip(QStringLiteral("合計を今日の時間に入れます"));
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// ---------------------------------------------------------------------------------------------------------
// Calendar

void ServiceRecordPage::paneBackground(platform::PictureBox* pane, int month) {
    // Any pane showing the clock's month is white, whatever its year.
    pane->setBackColor(month == platform::today().month() ? QColor(Qt::white) : palette().color(QPalette::Button));
}

void ServiceRecordPage::drawMonth(platform::PictureBox* pane, int year, int month) {
    // The first weekday gives each day's column and row through dayCell.
    const int first = FirstWeekday(year, month);
    const int days = DaysInMonth(year, month);
    // Clears the pane before the headings and day numbers are printed afresh.
    pane->Cls();
    for (int c = 0; c < 7; ++c) {
        pane->setForeColor(weekdayColour(c));
        pane->Print(c * m_cells.cellWidth + m_cells.halfWidth, m_cells.halfHeight, Weekdays.mid(c, 1));
    }
    for (int d = 1; d <= days; ++d) {
        const Cell cell = dayCell(d, first);
        pane->setForeColor(weekdayColour(cell.column));
        pane->Print(cell.column * m_cells.cellWidth + m_cells.halfWidth,
                    cell.row * m_cells.cellHeight + m_cells.halfHeight, dayNumberText(d));
    }
}

void ServiceRecordPage::Calender(int& year, int& month) {
    // One cell geometry, taken from the middle pane, serves all three panes, since they share the
    // same size.
    m_cells = cellGeometry(Picture1->scaleWidth(), Picture1->scaleHeight());
    // year and month are references, so the caller's values are normalised in place.
    normaliseMonth(year, month);
    Label6->setText(monthCaption(year, month));
    paneBackground(Picture1, month);
    m_state.selectedYear = year;
    m_state.selectedMonth = month;

    // month − 1 and month + 1 go through normaliseMonth with their own year, as the shown month
    // did.
    int prevYear = year, prevMonth = month - 1;
    normaliseMonth(prevYear, prevMonth);
    int nextYear = year, nextMonth = month + 1;
    normaliseMonth(nextYear, nextMonth);
    Label7->setText(monthCaption(prevYear, prevMonth));
    paneBackground(Picture2, prevMonth);
    Label8->setText(monthCaption(nextYear, nextMonth));
    paneBackground(Picture4, nextMonth);

    drawMonth(Picture1, year, month);
    drawMonth(Picture2, prevYear, prevMonth);
    drawMonth(Picture4, nextYear, nextMonth);

    // These describe the middle pane only, and GetDay and markDay read them.
    m_firstWeekday = FirstWeekday(year, month);
    m_daysInMonth = DaysInMonth(year, month);
    // The selected day stays a real date of the month shown: 31 October moved on a month is 30 November.
    m_state.selectedDay = std::clamp(m_state.selectedDay, 1, m_daysInMonth);
}

void ServiceRecordPage::GetDay(float x, float y) {
    const int day = dayAtPoint(x, y, m_cells, m_firstWeekday);
    if (day >= 1 && day <= m_daysInMonth)
        MarkToday(day);
}

void ServiceRecordPage::MarkToday(int day) {
    markDay(day);
    LoadDayRecord();
}

void ServiceRecordPage::markDay(int day) {
    // The highlight is sized from the page font: as wide as "222", shifted left by a third of a
    // "1", and 1.1 lines high.
    const QFontMetricsF metrics(font());
    const double w3 = platform::twips(metrics.horizontalAdvance(QStringLiteral("222")));
    const double w1 = platform::twips(metrics.horizontalAdvance(QStringLiteral("1")));
    const double h = platform::twips(metrics.height());
    // The day is stored even when out of range, but the highlight only moves for a real day; the
    // caption is written in either case.
    m_state.selectedDay = day;
    if (day >= 1 && day <= m_daysInMonth) {
        const Cell cell = dayCell(day, m_firstWeekday);
        Shpday->setGeometry(twRect(cell.column * m_cells.cellWidth + m_cells.halfWidth - w1 / 3,
                                   cell.row * m_cells.cellHeight + m_cells.halfHeight, w3, 1.1 * h));
        Shpday->show();
    }
    Label2->setText(dayCaption(m_state.selectedYear, m_state.selectedMonth, day));
}

void ServiceRecordPage::ChangeMonth(int delta) {
    // The month shown is read back from its caption, "2004年9月".
    const QString caption = Label6->text();
    const int p = caption.indexOf(QStringLiteral("年"));
    // "2004年9月": p is the index of 年, so left(p) gives 2004, and mid(p + 1) gives "9月", from which
    // chopped(1) leaves 9.
    int year = caption.left(p).toInt();
    int month = numberValue(caption.mid(p + 1).chopped(1)) + delta;
    Calender(year, month);
}

void ServiceRecordPage::Picture1_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) {
    dayClick(0, x, y);
}
void ServiceRecordPage::Picture2_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) {
    dayClick(-1, x, y);
}
void ServiceRecordPage::Picture4_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) {
    dayClick(+1, x, y);
}

// paneOffset is −1 for the left pane, 0 for the middle and +1 for the right.
void ServiceRecordPage::dayClick(int paneOffset, double x, double y) {
    if (!m_state.notebookShown[0])
        return;
    // A click beside the day numbers (a heading, an empty cell) selects nothing and leaves the day, its row
    // and its boxes as they were.
    int year = m_state.selectedYear, month = m_state.selectedMonth + paneOffset;
    normaliseMonth(year, month);
    // The clicked pane's own month decides whether the point falls on a day.
    const int day = dayAtPoint(x, y, m_cells, FirstWeekday(year, month));
    if (day < 1 || day > DaysInMonth(year, month))
        return;
    binding::guarded([&] {
        // Written first: when the day cannot be saved, nothing else moves and the typing stays in its boxes.
        leaveDay();
        const int shownYear = m_state.selectedYear, shownMonth = m_state.selectedMonth, shownDay = m_state.selectedDay;
        try {
            // ChangeMonth makes the clicked month the middle one. As all panes share m_cells,
            // GetDay then finds the same day at the same x and y.
            if (paneOffset != 0)
                ChangeMonth(paneOffset);
            GetDay(static_cast<float>(x), static_cast<float>(y));
        } catch (const store::StoreError&) {
            // The new day could not be read (another program holds the file): the boxes still hold the day
            // that was shown, and its row stays current, so the calendar and the caption go back to that day.
            // A new day's row that could not be saved yet is pending and shown: that day stays.
            if (!m_state.Data1->isEditing()) {
                int year = shownYear, month = shownMonth;
                if (paneOffset != 0)
                    Calender(year, month);
                markDay(shownDay);
            }
            // Rethrown to the enclosing guarded call; focusing the hours box and clearing the
            // calculator are then skipped.
            throw;
        }
        // Reached only when the new day was read.
        focusHoursBox();
        ClearTimeCalculator();
    });
}

// ---------------------------------------------------------------------------------------------------------
// The day's row

int ServiceRecordPage::serviceYearShown() const {
    // Label14 holds the service year LoadDayRecord last wrote.
    return numberValue(Label14->text());
}

void ServiceRecordPage::LoadDayRecord() {
    store::RecordSource* data1 = m_state.Data1;
    const int year = m_state.selectedYear, month = m_state.selectedMonth;
    // Never a row for a date that does not exist.
    const int day = std::clamp(m_state.selectedDay, 1, DaysInMonth(year, month));
    const int serviceYear = store::serviceYearOf(year, month);
    // The table is set again and re-read on each load, so rows written elsewhere are seen.
    data1->setRecordSource(store::ServiceTable);
    data1->Refresh();
    Label14->setText(QString::number(serviceYear));

    const store::Criteria criteria{{QStringLiteral("年"), QString::number(year)},
                                   {QStringLiteral("月"), QString::number(month)},
                                   {QStringLiteral("日"), QString::number(day)}};
    // A table with rows is searched for the date; an empty table is handled below.
    if (data1->RecordCount() > 0) {
        data1->FindFirst(criteria);
        if (data1->NoMatch()) {
            // No row for the date: a new one is started with zero counts and a blank memo.
            startDayRow(year, month, day);
            for (int i = 2; i <= 5; ++i)
                Text1[i]->setText(Zero);
            Text1[6]->setText(OneSpace);
            Label12->setText(Zero);
            // The boxes show the new day before it is saved: should the save fail, they hold no other day's
            // values, and the row stays pending until the day is left.
            showMinutes(0);
            // Saves the new row, then moves to it, as the last row.
            data1->Update();
            data1->MoveLast();
        }
        // A missing minutes value counts as 0, so the boxes show 0 and 0.
        if (Label12->text().isEmpty())
            Label12->setText(Zero);
        showMinutes(numberValue(Label12->text()));
        return;
    }

    // An empty table: the row goes in directly and every record source is opened afresh.
    store::insertRow(data1->databaseName(), store::ServiceTable,
                     {{QStringLiteral("年"), QString::number(year)},
                      {QStringLiteral("月"), QString::number(month)},
                      {QStringLiteral("日"), QString::number(day)},
                      {QStringLiteral("時間"), 0},
                      {QStringLiteral("書籍"), 0},
                      {QStringLiteral("ブロシュアー"), 0},
                      {QStringLiteral("雑誌"), 0},
                      {QStringLiteral("再訪問"), 0},
                      {QStringLiteral("メモ"), OneSpace},
                      {QStringLiteral("奉仕年度"), QString::number(serviceYear)},
                      {QStringLiteral("記号"), day}});
    // The reopening runs with changes suppressed.
    store::withChangesSuppressed(m_state, [&] { store::openRecordSources(m_state, store::databasePath()); });
    // The new row holds no time, and the boxes say so: at a start they held nothing yet.
    showMinutes(0);
}

void ServiceRecordPage::startDayRow(int year, int month, int day) {
    store::RecordSource* data1 = m_state.Data1;
    // AddNew leaves Data1 editing; the row is pending until Update or UpdateRecord saves it, or
    // CancelUpdate drops it.
    data1->AddNew();
    data1->setField(QStringLiteral("年"), QString::number(year));
    data1->setField(QStringLiteral("月"), QString::number(month));
    data1->setField(QStringLiteral("日"), QString::number(day));
    data1->setField(QStringLiteral("記号"), day);
    data1->setField(QStringLiteral("奉仕年度"), QString::number(store::serviceYearOf(year, month)));
    // The same values the empty-table insert writes: zero counts, a single space as memo, the day
    // in 記号.
    for (const char16_t* count : {u"時間", u"書籍", u"ブロシュアー", u"雑誌", u"再訪問"})
        data1->setField(QString::fromUtf16(count), 0);
    data1->setField(QStringLiteral("メモ"), OneSpace);
}

void ServiceRecordPage::showMinutes(int minutes) {
    store::withChangesSuppressed(m_state, [&] {
        // 135 minutes show as 2 in the hours box and 15 in the minutes box.
        Text1[0]->setText(QString::number(minutes / 60));
        Text1[1]->setText(QString::number(minutes % 60));
    });
}

void ServiceRecordPage::leaveDay() {
    store::RecordSource* data1 = m_state.Data1;
    // The minutes holder is brought up to date first, since both the empty test and the save read
    // it.
    updateDayMinutes();
    if (data1->isEditing() && isDayEmpty()) {
        // The day's row was never saved (its save failed) and holds nothing: there is nothing to keep.
        data1->CancelUpdate();
        return;
    }
    if (!data1->hasCurrentRow() && !data1->isEditing() && !isDayEmpty()) {
        // The day has no row to take what was typed (another view deleted it): it gets one again.
        const std::array<QString, 5> typed{Text1[2]->text(), Text1[3]->text(), Text1[4]->text(), Text1[5]->text(),
                                           Text1[6]->text()};
        const QString minutes = Label12->text();
        startDayRow(m_state.selectedYear, m_state.selectedMonth, m_state.selectedDay);
        store::withChangesSuppressed(m_state, [&] {
            for (int i = 0; i < 5; ++i) {
                Text1[i + 2]->setText(typed[i]);
                binding::BoundControls::markEdited(Text1[i + 2]);
            }
            Label12->setText(minutes);
            binding::BoundControls::markEdited(Label12);
        });
    }
    // Saves the boxes marked edited, then removes the row if the day holds nothing.
    data1->UpdateRecord();
    DeleteEmptyDayRecord();
}

void ServiceRecordPage::leaveDayAtClose() {
    leaveDay();
}

void ServiceRecordPage::updateDayMinutes() {
    // The hours and minutes boxes are joined by dayMinutes into the one value the row keeps.
    Label12->setText(QString::number(dayMinutes(Text1[0]->text(), Text1[1]->text())));
}

bool ServiceRecordPage::isDayEmpty() const {
    return isEmptyDay(Label12->text(), Text1[2]->text(), Text1[3]->text(), Text1[4]->text(), Text1[5]->text(),
                      Text1[6]->text());
}

void ServiceRecordPage::DeleteEmptyDayRecord() {
    store::RecordSource* data1 = m_state.Data1;
    // Deletes only when the record source sits on a real row, never before the first or past the
    // last.
    const int position = data1->AbsolutePosition();
    if (isDayEmpty() && position >= 0 && position < data1->RecordCount())
        data1->Delete();
}

void ServiceRecordPage::ClearTimeCalculator() {
    // Through textChanged, each zero reruns Text2_Change and recomputes the total; the results are
    // then set to a plain 0.
    for (auto* box : Text2)
        box->setText(Zero);
    Label5[0]->setText(Zero);
    Label5[1]->setText(Zero);
}

void ServiceRecordPage::focusHoursBox() {
    store::withChangesSuppressed(m_state, [&] {
        Text1[0]->setFocus();
        // Also when the box had the focus already: the next key replaces the hours instead of adding to them.
        Text1[0]->selectAll();
    });
}

void ServiceRecordPage::applyMemoFont(const QFont& font, const QColor& color) {
    Text1[6]->setFont(font);
    platform::setTextColour(Text1[6], color);
}

// ---------------------------------------------------------------------------------------------------------
// Entry boxes, palette and calculator

void ServiceRecordPage::Text1_Change(int index) {
    // Values put in by loading a day or by the calculator skip the typing rules while changes are
    // suppressed.
    if (m_state.suppressChange)
        return;
    platform::TextBox* box = Text1[index];
    if (index <= 5) {
        // Only the numeric boxes 0 to 5 are normalised.
        const QString digits = normaliseDigits(box->text());
        if (digits != box->text())
            box->setText(digits);
    }
    const QString typed = box->text();
    if (index <= 1) {
        // Hours and minutes are checked together, and each box is only rewritten when its value
        // changed.
        const TimeBoxes checked = validateTime(index, {Text1[0]->text(), Text1[1]->text()});
        if (Text1[0]->text() != checked.hours)
            Text1[0]->setText(checked.hours);
        if (Text1[1]->text() != checked.minutes)
            Text1[1]->setText(checked.minutes);
    } else if (index == 6) {
        const QString memo = validateMemo(typed);
        if (memo != typed) {
            box->setText(memo);
            // The blank that stands for an empty memo is selected, so the next key replaces it.
            box->selectAll();
        }
    } else {
        const QString count = validateCount(typed);
        if (count != typed)
            box->setText(count);
    }
    // A lone 0 is selected, so the next key replaces it.
    if (box->text() == Zero)
        box->selectAll();
}

void ServiceRecordPage::Text1_GotFocus(int index) {
    // Undoes the dark red the time boxes take while the calculator has the focus.
    platform::setTextColour(Text1[0], Qt::black);
    platform::setTextColour(Text1[1], Qt::black);
    Text1[index]->selectAll();
    m_paletteTarget = index;
    // In the memo box the digit keys and Del are disabled and only ↓ stays usable; leaving the
    // memo enables them again, with key 0 showing whether they were off.
    if (index == 6) {
        for (int k = 0; k <= 10; ++k)
            Command1[k]->setEnabled(false);
    } else if (!Command1[0]->isEnabled()) {
        for (int k = 0; k <= 10; ++k)
            Command1[k]->setEnabled(true);
    }
}

void ServiceRecordPage::Command1_Click(int k) {
    const int t = m_paletteTarget;
    platform::TextBox* box = Text1[t];
    // A key of the palette types into the box, as the keyboard would.
    const auto typedIntoBox = [&] {
        // setText does not emit textEdited, so the edit is marked and the typing rules run here.
        // For the time boxes, the minutes holder is what the row takes, not the box.
        binding::BoundControls::markEdited(t <= 1 ? static_cast<QWidget*>(Label12) : box);
        Text1_Change(t);
    };
    // Keys pressed with the memo as target only disable the keys again, and ↓ jumps to the hours
    // box.
    if (t == 6) {
        for (int key = 0; key <= 10; ++key)
            Command1[key]->setEnabled(false);
        if (k == 11) {
            Text1[0]->selectAll();
            Text1[0]->setFocus();
        }
        return;
    }
    // Del resets the box to 0 and selects it, so the next key replaces it.
    if (k == 10) {
        box->setText(Zero);
        typedIntoBox();
        box->setSelection(0, 1);
        box->setFocus();
    } else if (k == 11) {
        // ↓ moves to the next box; t is at most 5 here, so from return visits it reaches the memo
        // box 6.
        Text1[t + 1]->selectAll();
        Text1[t + 1]->setFocus();
    } else if (box->text() == Zero) {
        box->setText(QString::number(k));
        typedIntoBox();
        if (box->text() == Zero) {
            box->setSelection(0, 1);
            box->setFocus();
        }
    } else {
        box->setText(box->text() + QString::number(k));
        typedIntoBox();
    }
}

void ServiceRecordPage::Text2_GotFocus(int index) {
    store::withChangesSuppressed(m_state, [&] {
        // The time boxes turn dark red while the calculator is in use.
        platform::setTextColour(Text1[0], DarkRed);
        platform::setTextColour(Text1[1], DarkRed);
    });
    Text2[index]->selectAll();
}

void ServiceRecordPage::Text2_Change(int index) {
    const QString typed = Text2[index]->text();
    // The corrected text reruns this handler through textChanged, which then computes the total.
    const QString checked = validateCalculatorBox(normaliseDigits(typed));
    if (checked != typed) {
        Text2[index]->setText(checked); // runs this handler again and recomputes
        return;
    }
    // The total is always taken from all eight boxes, not only the one that changed.
    QString boxes[8];
    for (int i = 0; i < 8; ++i)
        boxes[i] = Text2[i]->text();
    const HoursMinutes total = calculatorTotal(boxes);
    Label5[0]->setText(QString::number(total.hours));
    Label5[1]->setText(QString::number(total.minutes));
}

void ServiceRecordPage::Command2_Click() {
    store::withChangesSuppressed(m_state, [&] {
        // Only the boxes change; Label12 takes the new minutes when leaveDay runs
        // updateDayMinutes.
        Text1[0]->setText(Label5[0]->text());
        Text1[1]->setText(Label5[1]->text());
    });
    binding::BoundControls::markEdited(Label12); // the calculator's total is the day's time now
}

} // namespace service
