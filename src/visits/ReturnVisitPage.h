#pragma once

#include "visits/DatePickerRules.h"
#include "visits/VisitQueries.h"
#include "visits/VisitRules.h"

#include <QDate>
#include <QFrame>
#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace platform {
class ImageBox;
class ListBox;
class MultiLineText;
class PictureBox;
class TextBox;
} // namespace platform

namespace store {
struct SharedState;
}

namespace visits {

// The return-visit notebook (Frame3(1)). Browse mode: the persons met with the last-met filter, a person's
// visits, details and best-time chart. Write mode: the visit date with its picker and day stepper, time, name,
// address, visit text, notes and territory, and the write button that stores the visit and the person.
class ReturnVisitPage : public QFrame {
    Q_OBJECT
public:
    ReturnVisitPage(store::SharedState& state, QWidget* parent = nullptr);

    // Opening the notebook: browse mode with every name that has a visit.
    void openNotebook();
    // Start-up: the visit date label and the picker on a date (today).
    void setVisitDate(const QDate& date);
    // The visit-log font record goes to the two visit-text boxes, the visit-information record to the two
    // notes boxes.
    void applyFonts(const QFont& logFont, const QColor& logColour, const QFont& infoFont, const QColor& infoColour);
    // A visit text typed and not written, in the write form or kept aside since write mode was left. It is in
    // no table, so closing the program would lose it.
    bool holdsUnwrittenVisit() const;
    // Write mode with the unwritten visit in the form, for the user to write it.
    void showUnwrittenVisit();

    // Visit entry and the mode switch
    void Command7_Click();
    void Option3_Click(int index);
    void Combo4_Click();
    void Text16_Click();
    void FillWriteLists();
    void List8_Click(int index);
    // The map view: the chosen territory's map in Picture6, dragged by the hand inside Frame7.
    void Picture6_MouseDown(Qt::MouseButton button, double x, double y);
    void Picture6_MouseMove(double x, double y);
    void Picture6_MouseUp();

    // Visit date picker
    void SetCalender(platform::PictureBox* surface);
    void DispCalender();
    void GetDay2(float x, float y);
    void MarkMarkDay(int day);
    void txtdate_Click();
    void Picture7_MouseDown(double x, double y);
    void VScroll1_Change();
    const PickerGrid& pickerGrid() const { return m_grid; }
    QDate pickerDate() const { return m_pickerDate; }

    // Person list and last-met filter
    void FillNameList();
    void Combo5_Click();
    void FilterByLastMet(int index);
    void List6_Click();
    void List7_Click();

    // Best weekday and hour chart of the person chosen in List6
    void DrawBestTimeChart();
    const ChartCounts& chartCounts() const { return m_counts; }

    std::array<QRadioButton*, 2> Option3{};
    QComboBox* Combo5 = nullptr;
    QLabel* Label19 = nullptr;
    QPushButton* Command7 = nullptr;

    platform::ListBox* List6 = nullptr;
    platform::ListBox* List7 = nullptr;
    platform::MultiLineText* Text13 = nullptr;
    QGroupBox* Frame5 = nullptr;
    std::array<QLabel*, 4> Label18{};
    platform::MultiLineText* Text14 = nullptr;
    platform::PictureBox* Picture5 = nullptr;

    QFrame* Frame6 = nullptr;
    platform::ImageBox* txtdate = nullptr;
    QScrollBar* VScroll1 = nullptr;
    platform::PictureBox* Picture7 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    platform::TextBox* Text15 = nullptr;
    platform::MultiLineText* Text16 = nullptr;
    platform::MultiLineText* Text17 = nullptr;
    std::array<platform::ListBox*, 2> List8{};
    QFrame* Frame7 = nullptr;
    platform::PictureBox* Picture6 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBrowseControls();
    void buildWriteForm();
    QString databasePath() const;
    // Puts the names into List6 and empties the person's view (the visit list, texts, labels and chart).
    void showNames(const QStringList& names);
    void showPersonVisits(const std::vector<VisitRow>& visits);
    void drawChart(const std::vector<VisitRow>& visits);
    // The visit-text box is filled from the store only while it holds what the program last put there, so
    // nothing the user typed is replaced.
    void setVisitTextFromStore(const QString& text);
    bool visitTextTyped() const;
    // Typed, and more than blanks.
    bool visitTextWorthKeeping() const;
    // A territory list's text: its chosen entry, or nothing.
    QString listText(int index) const;
    void setListText(int index, const QString& text);
    VisitEntry formEntry() const;
    // What the user typed into the write form and has not written yet. Leaving write mode (or the notebook,
    // by a slip of Ctrl+A, say) keeps it, and the form gets it back the next time write mode opens.
    bool formHoldsTyping() const;
    struct Draft {
        QDate date;
        VisitEntry entry;
        bool textTyped = false; // the visit text is the user's, not the placeholder or a stored text
    };
    std::optional<Draft> m_draft;

    store::SharedState& m_state;
    platform::PictureBox* m_surface = nullptr; // where the picker draws (SetCalender)
    QDate m_pickerDate;
    PickerGrid m_grid;
    ChartCounts m_counts{};
    std::vector<VisitRow> m_shownVisits; // the visits of the person chosen, one per List7 entry
    QString m_visitTextSet;              // what the program last put into Text16
    bool m_mapDragging = false;          // the map view is being dragged
    qint64 m_mapPressX = 0;              // where the drag began, in the picture (twips)
    qint64 m_mapPressY = 0;
};

} // namespace visits
