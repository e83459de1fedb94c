#pragma once

#include "store/SharedState.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class ListBox;
class TextBox;
} // namespace platform

namespace prefs {

class OpeningMusic;

// What the properties dialog needs of the main window, which it does not know by name.
struct MainWindowLink {
    // The text area that shows an area's text now (0 the memo box, 1 the visit log, 2 the visit information,
    // 3 the quote body); nullptr when the window has none, and the dialog then shows the font record in use.
    std::function<QWidget*(int area)> textArea;
    // Applies the font records of the shared preferences to the window's text areas, as at start.
    std::function<void()> applyFonts;
    // Paints the window in the theme of the shared preferences.
    std::function<void()> paintTheme;
    OpeningMusic* music = nullptr;
};

// The properties dialog "reraviのプロパティー": three pages (text fonts, data export, other settings) under
// three page buttons with an orange marker over the active one, and "OK" and "キャンセル". It works on its own
// copies of the font records and the export record; the theme and the music switch change at once. "OK" writes
// dar.udu and applies the fonts and the theme; cancelling writes nothing.
class Form3 : public QDialog {
    Q_OBJECT
public:
    Form3(store::SharedState& state, MainWindowLink link, QWidget* parent = nullptr);

    void Form_Load();
    void LoadSettingsIntoDialog();
    // Writes dar.udu from the dialog's records and the shared goal, switch and theme. False when it could not.
    bool SaveSettings();
    void ShowFontPage(int page);

    void Command1_Click(int index);
    void Combo1_Click();
    void Command2_Click(int index);
    void Option2_Click(int index);
    void Option1_Click(int index);
    void Text1_Change();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();

    const std::array<store::FontRecord, store::FontAreaCount>& fontRecords() const { return m_fonts; }
    const std::array<QString, 5>& exportRecord() const { return m_export; }
    int shownPage() const { return m_page; }

    std::array<QPushButton*, 3> Command1{};
    QFrame* Line1 = nullptr;
    std::array<QFrame*, 3> Frame1{};
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;

    std::array<QLabel*, 3> Label2{};
    QComboBox* Combo1 = nullptr;
    platform::ListBox* List1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QPushButton*, 2> Command2{}; // only Command2(1) exists
    QFrame* colorSwatch = nullptr;

    QGroupBox* Frame4 = nullptr;
    std::array<QLabel*, 2> Label3{};
    QComboBox* Combo4 = nullptr;
    platform::TextBox* Text1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;

    QGroupBox* Frame7 = nullptr;
    std::array<QRadioButton*, 12> Option2{};
    QGroupBox* Frame8 = nullptr;
    std::array<QLabel*, 2> Label4{};
    platform::TextBox* Text2 = nullptr;
    std::array<QRadioButton*, 2> Option1{};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPageButtons();
    void buildFontPage();
    void buildExportPage();
    void buildSettingsPage();
    void showSample(const QFont& font, const QColor& color, const QString& caption);
    void fillAttributeList(const QFont& font, const QColor& color);

    store::SharedState& m_state;
    MainWindowLink m_link;
    std::array<store::FontRecord, store::FontAreaCount> m_fonts;
    std::array<QString, 5> m_export;
    bool m_listReady = false;
    int m_page = 0;
    QColor m_sampleColor = Qt::black;
};

} // namespace prefs
