/*
 * A modal properties dialog with three pages (fonts, data export and settings), switched by
 * tab-like buttons over stacked frames. The constructor builds every control and then Form_Load
 * fills them from the settings file. Theme and music choices act on the shared state as soon as
 * they are clicked. Font and export edits stay in m_fonts and m_export until OK checks the goal
 * and the folder name and writes the file. Only after that write are they copied into the shared
 * preferences and the main window asked to reapply fonts and theme. Cancelling or closing writes
 * no file.
 */
#include "prefs/Form3.h"

#include "export/Export.h"
#include "platform/FolderBrowser.h"
#include "platform/FontChooser.h"
#include "platform/ListBox.h"
#include "platform/MessageBox.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "prefs/OpeningMusic.h"
#include "prefs/PropertiesRules.h"
#include "prefs/Settings.h"
#include "prefs/Theme.h"
#include "store/Schema.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextLayout>

using platform::twRect;

namespace prefs {

namespace {

// This is the sample caption for every area; after a font is chosen, Command2_Click shows it with
// a line break added.
const QString SampleText = QStringLiteral("サンプル文字 123 ABC");

// The page buttons and the marker line's span over each.
constexpr int PageLeft[3] = {120, 2160, 4320};
// All geometry here is in twips. Each button runs from PageLeft to PageLeft plus its width, e.g.
// 120 + 2055 = 2175 for the first.
constexpr int PageButtonWidth[3] = {2055, 2175, 2175};
// The marker line spans MarkerX1 to MarkerX2 of the current page. For page 1 that is 4320 - 2160 =
// 2160 twips, or 144 pixels.
constexpr int MarkerX1[3] = {120, 2160, 4320};
constexpr int MarkerX2[3] = {2160, 4320, 6495};

// The attribute list lines up its values with TABs: one after the long labels, two after the short ones. The
// tab stop lies between the widest short label and the narrowest long one, so every value starts in one column.
class TabbedItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the background, selection and focus with the text removed. The text is then
    // laid out by hand, so its TABs stop at the computed distance.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The text is cleared so the style draws none of its own under the laid-out text.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        const QFontMetricsF metrics(opt.font);
        QTextOption textOption;
        // The stop is halfway between the widths of the two labels, each with its trailing space.
        // For example, widths of 60 and 80 pixels put it at 70.
        textOption.setTabStopDistance((metrics.horizontalAdvance(QStringLiteral("カラー値 ")) +
                                       metrics.horizontalAdvance(QStringLiteral("フォント名 "))) /
                                      2);
        textOption.setWrapMode(QTextOption::NoWrap);
        QTextLayout layout(text, opt.font);
        layout.setTextOption(textOption);
        layout.beginLayout();
        // The item gets a single line; NoWrap keeps all of its text on it.
        layout.createLine();
        layout.endLayout();
        // The area is inset 4 pixels on the left and 2 on the right; clipping to it keeps a long
        // line inside the item.
        const QRectF area = opt.rect.adjusted(4, 0, -2, 0);
        painter->save();
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(area);
        // The line is centred vertically: a 20-pixel row with 14-pixel text starts 3 pixels down.
        layout.draw(painter, QPointF(area.left(), area.top() + (area.height() - metrics.height()) / 2));
        painter->restore();
    }
};

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    // With autoDefault off, a button never becomes the dialog's default by taking focus, so Enter
    // in a text box does not press it.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* group(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    g->setGeometry(geometry);
    return g;
}

// Only one role changes, in a copy of the widget's palette; the other roles stay as they were.
void setBackground(QWidget* widget, const QColor& color, QPalette::ColorRole role = QPalette::Window) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

Form3::Form3(store::SharedState& state, MainWindowLink link, QWidget* parent)
    : QDialog(parent), m_state(state), m_link(std::move(link)) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("reraviのプロパティー"));
    setModal(true);
    // The dialog is 6615 by 5955 twips, which is 441 by 397 pixels.
    setFixedSize(platform::px(6615), platform::px(5955));
    // The page buttons and frames come first because the other pages are built inside Frame1.
    // Form_Load comes last, once every control it fills exists.
    buildPageButtons();
    buildFontPage();
    buildExportPage();
    buildSettingsPage();
    Form_Load();
}

// ---------------------------------------------------------------------------------------------------------
// Controls

void Form3::buildPageButtons() {
    const char16_t* captions[3] = {u"テキスト", u"外部出力", u"設定"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = button(this, QStringLiteral("Command1(%1)").arg(i), QString::fromUtf16(captions[i]),
                             twRect(PageLeft[i], 240, PageButtonWidth[i], 255));
        Command1[i]->setAutoFillBackground(true);
        // Each button passes its own index to Command1_Click, which shows that page.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // This is the marker line; ShowFontPage places it over the current page's button.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setAutoFillBackground(true);
    setBackground(Line1, QColor(255, 192, 128));

    for (int i = 0; i < 3; ++i) {
        Frame1[i] = new QFrame(this);
        Frame1[i]->setObjectName(QStringLiteral("Frame1(%1)").arg(i));
        // All three pages share one rectangle, and ShowFontPage keeps only one of them visible.
        Frame1[i]->setGeometry(twRect(120, 360, 6375, 5055));
        Frame1[i]->setFrameShape(QFrame::StyledPanel);
        Frame1[i]->setAutoFillBackground(true);
    }

    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("OK"), twRect(3960, 5520, 1215, 300));
    Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("キャンセル"), twRect(5280, 5520, 1215, 300));
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void Form3::buildFontPage() {
    QFrame* page = Frame1[0];
    Label2[0] = label(page, QStringLiteral("Label2(0)"), QStringLiteral("項目"), twRect(240, 300, 900, 255));
    Label2[1] = label(page, QStringLiteral("Label2(1)"), QStringLiteral("フォント"), twRect(240, 840, 900, 255));
    Label2[2] = label(page, QStringLiteral("Label2(2)"), QStringLiteral("色"), twRect(4935, 1320, 330, 255));

    Combo1 = new QComboBox(page);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twRect(1200, 240, 4935, 330));
    // activated fires only on a user's choice, not on setCurrentIndex, so Form_Load calls
    // Combo1_Click itself.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    List1 = new platform::ListBox(page);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twRect(1200, 780, 3615, 2160));
    // The delegate is parented to the list and goes with it.
    List1->setItemDelegate(new TabbedItemDelegate(List1));
    List1->setFocusPolicy(Qt::NoFocus);

    // Only index 1 of Command2 is made, and Command2_Click ignores the index it receives.
    Command2[1] = button(page, QStringLiteral("Command2(1)"), QStringLiteral("設定"), twRect(4935, 780, 1200, 375));
    connect(Command2[1], &QPushButton::clicked, this, [this] { Command2_Click(1); });
    // The colour of the shown font, beside its caption.
    colorSwatch = new QFrame(page);
    colorSwatch->setObjectName(QStringLiteral("colorSwatch"));
    colorSwatch->setGeometry(twRect(5280, 1320, 855, 255));
    colorSwatch->setFrameShape(QFrame::Box);
    colorSwatch->setAutoFillBackground(true);

    Frame2 = group(page, QStringLiteral("Frame2"), QStringLiteral("サンプル"), twRect(1200, 3120, 4935, 1695));
    Label1 = new QLabel(Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twRect(120, 300, 4695, 1275));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameShape(QFrame::Box);
    Label1->setAutoFillBackground(true);
    setBackground(Label1, Qt::white);
}

void Form3::buildExportPage() {
    QFrame* page = Frame1[1];
    Frame4 = group(page, QStringLiteral("Frame4"), QStringLiteral("データーの外部出力"), twRect(240, 240, 5895, 2400));
    Label3[0] = label(Frame4, QStringLiteral("Label3(0)"), QStringLiteral("形式"), twRect(240, 480, 900, 255));
    Combo4 = new QComboBox(Frame4);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->setGeometry(twRect(1200, 420, 2400, 330));
    // The captions are matched by text: LoadSettingsIntoDialog finds the saved one, and Command3
    // and Command6 read currentText.
    Combo4->addItems({QStringLiteral("CSV形式"), QStringLiteral("Excel形式")});

    Label3[1] = label(Frame4, QStringLiteral("Label3(1)"), QStringLiteral("出力先"), twRect(240, 1020, 900, 255));
    Text1 = new platform::TextBox(Frame4);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twRect(1200, 960, 3495, 330));
    // Every change goes into m_export[1] at once, including the setText calls from loading and
    // from Command5.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    Command5 = button(Frame4, QStringLiteral("Command5"), QStringLiteral("参照"), twRect(4815, 945, 960, 360));
    Command6 = button(Frame4, QStringLiteral("Command6"), QStringLiteral("出力実行"), twRect(4335, 1680, 1440, 420));
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
}

void Form3::buildSettingsPage() {
    QFrame* page = Frame1[2];
    Frame7 = group(page, QStringLiteral("Frame7"), QStringLiteral("デザイン"), twRect(240, 240, 5895, 2760));
    for (int i = 0; i < ThemeCount; ++i) {
        const ThemeOption option = themeOption(i);
        auto* radio = new QRadioButton(option.caption, Frame7);
        radio->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        radio->setToolTip(option.tooltip);
        // The options sit in two columns of six. For example, index 7 goes in the right column,
        // row 1, at y = 360 + 390 = 750 twips.
        radio->setGeometry(twRect(i < 6 ? 360 : 3120, 360 + 390 * (i % 6), 2640, 300));
        // An invalid colour leaves the option with the style's text colour.
        if (option.captionColor.isValid()) {
            QPalette palette = radio->palette();
            palette.setColor(QPalette::WindowText, option.captionColor);
            palette.setColor(QPalette::ButtonText, option.captionColor);
            radio->setPalette(palette);
        }
        connect(radio, &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
        Option2[i] = radio;
    }

    Frame8 = group(page, QStringLiteral("Frame8"), QStringLiteral("その他"), twRect(240, 3120, 5895, 1695));
    Label4[0] =
        label(Frame8, QStringLiteral("Label4(0)"), QStringLiteral("一年間の目標時間"), twRect(360, 420, 2400, 255));
    Text2 = new platform::TextBox(Frame8);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twRect(2880, 360, 1200, 330));
    Label4[1] = label(Frame8, QStringLiteral("Label4(1)"), QStringLiteral("オープニング音楽を流す"),
                      twRect(360, 1020, 2400, 255));
    Label4[1]->setToolTip(QStringLiteral("var.iduが読み込まれます・・・"));
    const char* captions[2] = {"ON", "OFF"};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is ON and index 1 is OFF; LoadSettingsIntoDialog maps a true music setting to 0.
        Option1[i] = new QRadioButton(QString::fromLatin1(captions[i]), Frame8);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[i]->setGeometry(twRect(2880 + 960 * i, 990, 900, 300));
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
}

// ---------------------------------------------------------------------------------------------------------
// Loading and pages

void Form3::Form_Load() {
    // 1. The records and the shared values from the file, and the controls from them.
    LoadSettingsIntoDialog();
    // 2. The text page.
    ShowFontPage(0);
    // 3.-5. The area items, then the first chosen: the sample and its attributes show the memo box's font.
    m_listReady = false;
    // While m_listReady is false, any call to Combo1_Click made as the items change returns at
    // once.
    Combo1->clear();
    Combo1->addItems({QStringLiteral("奉仕の記録・ひとくちメモ"), QStringLiteral("再訪問の記録・記録"),
                      QStringLiteral("再訪問の記録・情報"), QStringLiteral("きらきらノート・本文"),
                      QStringLiteral(" ")});
    m_listReady = true;
    Combo1->setCurrentIndex(0);
    // The call is made by hand, since setting the index does not emit activated.
    Combo1_Click();
}

void Form3::LoadSettingsIntoDialog() {
    // Keys missing from the file keep what the program holds now.
    store::Preferences read = m_state.prefs;
    // Goal, music and theme reach the shared state only when the file gave something. Fonts and
    // export always go from read into the dialog's own copies.
    if (loadSettings(read).readSomething()) {
        m_state.prefs.goal = read.goal;
        m_state.prefs.music = read.music;
        m_state.prefs.theme = read.theme;
    }
    m_fonts = read.fonts;
    m_export = read.exportRecord;

    Text2->setText(QString::number(m_state.prefs.goal));
    const int format = Combo4->findText(m_export[0]);
    // A saved format that matches no caption falls back to the first item.
    Combo4->setCurrentIndex(format >= 0 ? format : 0);
    Text1->setText(m_export[1]);
    // A theme number no option stands for (a hand-edited file) is taken as the plain theme.
    const int theme = themeKind(m_state.prefs.theme) == ThemeKind::None ? 0 : m_state.prefs.theme;
    Option2[theme]->setChecked(true);
    // The click handler is called by hand because setChecked emits no clicked signal. This puts
    // the checked number into the shared theme.
    Option2_Click(theme);
    const int music = m_state.prefs.music ? 0 : 1;
    Option1[music]->setChecked(true);
    // As with the theme, the handler is called directly, so the opening music is switched to match
    // the file.
    Option1_Click(music);
}

void Form3::ShowFontPage(int page) {
    // A page outside 0 to 2 is ignored, so m_page and the frames keep their last state.
    if (page < 0 || page > 2)
        return;
    m_page = page;
    for (int i = 0; i < 3; ++i) {
        Frame1[i]->setVisible(i == page);
        // The page buttons stand over the pages' top edge like tabs.
        const QColor color = i == page ? QColor(253, 253, 253) : QColor(239, 239, 239);
        setBackground(Command1[i], color, QPalette::Button);
        // Every button gets the same border, open at the bottom; only the background tells the
        // current one from the others.
        Command1[i]->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid rgb(160, 160, 160); "
                                                  "border-bottom: none; padding: 0px; }")
                                       .arg(color.name()));
    }
    // The raise order matters: the page first, then the buttons over its top edge, then the marker
    // line over the buttons.
    Frame1[page]->raise();
    for (QPushButton* pageButton : Command1)
        pageButton->raise();
    // For page 0 the marker is 2040 by 30 twips at (120, 210), which is 136 by 2 pixels.
    Line1->setGeometry(twRect(MarkerX1[page], 210, MarkerX2[page] - MarkerX1[page], 30));
    Line1->raise();
}

void Form3::Command1_Click(int index) {
    ShowFontPage(index);
}

// ---------------------------------------------------------------------------------------------------------
// Fonts

void Form3::showSample(const QFont& font, const QColor& color, const QString& caption) {
    Label1->setText(caption);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Window, Qt::white);
    Label1->setPalette(palette);
    // The colour is kept for Command2_Click to hand to the font chooser, since the label's palette
    // alone would have to be read back.
    m_sampleColor = color;
    setBackground(colorSwatch, color);
}

void Form3::fillAttributeList(const QFont& font, const QColor& color) {
    List1->clear();
    List1->addItems(fontAttributeLines(font, color));
}

void Form3::Combo1_Click() {
    if (!m_listReady)
        return;
    const int item = Combo1->currentIndex();
    // Items outside the five listed are ignored, so the sample keeps what it showed.
    if (item < 0 || item > 4)
        return;
    // The fifth item, the print text, shows the memo box's font. The main window's font in use is shown, not a
    // choice made here and not yet confirmed.
    static constexpr int shownArea[5] = {store::MemoFont, store::VisitLogFont, store::VisitInfoFont, store::QuoteFont,
                                         store::MemoFont};
    // For example, item 4 maps to store::MemoFont, the same area as item 0.
    const int area = shownArea[item];
    QFont font;
    QColor color;
    // When the link supplies the main window's box, its live font and text colour are used.
    if (QWidget* box = m_link.textArea ? m_link.textArea(area) : nullptr) {
        font = box->font();
        color = box->palette().color(QPalette::Text);
    } else {
        // A notebook without its text area yet: the record the window applies.
        const store::Preferences defaults = defaultPreferences();
        // The area's stored record is used, with the default record as its fallback.
        font = fontFromRecord(m_state.prefs.fonts[area], defaults.fonts[area]);
        color = colorFromRecord(m_state.prefs.fonts[area], defaults.fonts[area]);
    }
    showSample(font, color, SampleText);
    fillAttributeList(font, color);
}

void Form3::Command2_Click(int) {
    const QFont sample = Label1->font();
    platform::ChosenFont initial;
    initial.face = sample.family();
    // Fractional sizes are rounded for the chooser, e.g. 10.5 points becomes 11.
    initial.size = qRound(sample.pointSizeF());
    initial.bold = sample.bold();
    initial.italic = sample.italic();
    initial.underline = sample.underline();
    initial.strikeout = sample.strikeOut();
    initial.color = m_sampleColor;
    const std::optional<platform::ChosenFont> chosen = platform::chooseFont(this, initial, FontSizeMin, FontSizeMax);
    // A cancelled chooser leaves the sample, the list and m_fonts unchanged.
    if (!chosen)
        return;

    QFont font(chosen->face);
    font.setPointSize(chosen->size);
    font.setBold(chosen->bold);
    font.setItalic(chosen->italic);
    font.setUnderline(chosen->underline);
    font.setStrikeOut(chosen->strikeout);
    showSample(font, chosen->color, SampleText + QStringLiteral("\r\n"));
    fillAttributeList(font, chosen->color);
    const int item = Combo1->currentIndex();
    // The choice is stored under the combo's item index when that index is below
    // store::FontAreaCount; otherwise only the sample changes.
    if (item >= 0 && item < store::FontAreaCount)
        m_fonts[item] = fontRecordOf(*chosen);
}

// ---------------------------------------------------------------------------------------------------------
// Settings page

void Form3::Option2_Click(int index) {
    // Painted on "OK", or at the main window's next activation.
    m_state.prefs.theme = index;
}

void Form3::Option1_Click(int index) {
    // Without a music link the ON and OFF options change nothing beyond their own check.
    if (!m_link.music)
        return;
    if (index == 0)
        m_link.music->switchOn();
    else if (index == 1)
        m_link.music->switchOff();
}

void Form3::Text1_Change() {
    m_export[1] = Text1->text();
}

bool Form3::SaveSettings() {
    // The file gets the shared preferences with the dialog's fonts and export record in place;
    // m_state itself is not changed here.
    store::Preferences saved = m_state.prefs;
    saved.fonts = m_fonts;
    saved.exportRecord = m_export;
    return writeSettings(settingsPath(), saved, MusicSpelling::Capitalised);
}

void Form3::Command3_Click() {
    // 1. The goal, refused when it does not fit the file's 16-bit number.
    const std::optional<int> goal = goalFromText(Text2->text());
    if (!goal) {
        platform::MsgBox(QStringLiteral("一年間の目標時間は -32768 から 32767 までの数で入力してください・・・"),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, platform::ConfirmTitle);
        ShowFontPage(2);
        Text2->setFocus();
        // The text is selected so typing replaces the rejected value.
        Text2->selectAll();
        return;
    }
    // A folder name the Shift_JIS file cannot hold would come back as another folder: refused, naming the
    // characters, with the dialog kept open on the export page.
    const QStringList unstorable = charactersTheFileCannotHold(Text1->text());
    if (!unstorable.isEmpty()) {
        QStringList named;
        // Each character is named with its code point in at least four upper-case hex digits, e.g.
        // é appears as 「é」(U+00E9).
        for (const QString& character : unstorable)
            named << QStringLiteral("「%1」(U+%2)")
                         .arg(character,
                              QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0'));
        platform::MsgBox(QStringLiteral("出力先のフォルダー名にある次の文字は、設定ファイルに保存できません: %1\r\n"
                                        "これらの文字を含まない名前のフォルダーを選んでください・・・")
                             .arg(named.join(QStringLiteral("、"))),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, platform::ConfirmTitle);
        ShowFontPage(1);
        Text1->setFocus();
        return;
    }
    // 2. The export record.
    m_export[0] = Combo4->currentText();
    m_export[1] = Text1->text();
    // 3. The file; when it cannot be written the dialog stays open with every choice in it.
    const int oldGoal = m_state.prefs.goal;
    // SaveSettings saves m_state.prefs, so the goal goes in before the write and is put back if
    // the write fails.
    m_state.prefs.goal = *goal;
    if (!SaveSettings()) {
        m_state.prefs.goal = oldGoal;
        platform::MsgBox(settingsSaveFailedNotice(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         settingsNoticeCaption());
        return;
    }
    // 4. The fonts as at start, then the theme.
    m_state.prefs.fonts = m_fonts;
    m_state.prefs.exportRecord = m_export;
    // Each callback is optional; without one, the main window is not told.
    if (m_link.applyFonts)
        m_link.applyFonts();
    if (m_link.paintTheme)
        m_link.paintTheme();
    // 5.
    accept();
}

void Form3::Command4_Click() {
    reject();
}

void Form3::closeEvent(QCloseEvent* event) {
    // Closing the window is cancelling: nothing is written.
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------------------
// Export

void Form3::Command5_Click() {
    // The folder as chosen, its letter case untouched: on this file system another case is another folder.
    Text1->setText(platform::browseForFolder(this, QStringLiteral("データーを出力するフォルダーを選択してください"),
                                             exporting::outputFolderPath(Text1->text())));
}

void Form3::Command6_Click() {
    const QString folder = Text1->text();
    // With no folder given, nothing is exported and only a notice is shown.
    if (folder.isEmpty()) {
        platform::MsgBox(QStringLiteral("出力先を指定してください。"), platform::MsgButtons::Ok,
                         platform::MsgIcon::None, platform::ConfirmTitle);
        return;
    }
    // The format is found from the combo's caption, so the captions must match what exporting
    // knows.
    const exporting::Format format = exporting::formatFromCaption(Combo4->currentText());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const exporting::ExportResult result =
        exporting::exportAll(format, folder, store::databasePath(), [](const exporting::ExportError& error) {
            QApplication::restoreOverrideCursor();
            platform::MsgBox(error.display(), platform::MsgButtons::Ok, platform::MsgIcon::None,
                             QStringLiteral("Export"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        });
    QApplication::restoreOverrideCursor();
    // The cells the workbook had to cut follow the result.
    QString cut = exporting::cutCellsNotice(result);
    if (!cut.isEmpty())
        cut.prepend(QStringLiteral("\r\n\r\n"));
    // An empty notWritten list gives the plain success message; otherwise each unwritten table is
    // listed on its own line.
    if (result.notWritten.isEmpty()) {
        platform::MsgBox(folder + QStringLiteral(" へエクスポートしました・・・") + cut, platform::MsgButtons::Ok,
                         platform::MsgIcon::None, platform::ConfirmTitle);
    } else {
        platform::MsgBox(folder + QStringLiteral(" へのエクスポートで、次の表を書き出せませんでした・・・\r\n") +
                             result.notWritten.join(QStringLiteral("\r\n")) + cut,
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, platform::ConfirmTitle);
    }
}

} // namespace prefs
