#pragma once

#include "service/CalendarRules.h"

#include <QFrame>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class ImageBox;
class PictureBox;
class TextBox;
} // namespace platform

namespace store {
struct SharedState;
}

namespace service {

// The service-record notebook (Frame3(0)): three month panes, the day's seven entry boxes bound to the day's
// row of 奉仕の記録, the input palette and the time calculator.
class ServiceRecordPage : public QFrame {
    Q_OBJECT
public:
    ServiceRecordPage(store::SharedState& state, QWidget* parent = nullptr);

    // Calendar
    void Calender(int& year, int& month);
    void GetDay(float x, float y);
    void MarkToday(int day);
    // Marks a day in the current month's pane and names it in the caption, without loading its row.
    void markDay(int day);
    void ChangeMonth(int delta);
    void Image4_Click() { ChangeMonth(-1); }
    void Image5_Click() { ChangeMonth(+1); }
    // Day clicks in the current, previous and next month's pane; positions in twips.
    void Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void Picture2_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void Picture4_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    // What the three do: paneOffset 0 current, -1 previous, +1 next month. A click that hits no day of that
    // month changes nothing.
    void dayClick(int paneOffset, double x, double y);

    // Day entry
    void LoadDayRecord();
    // Writes the hours and minutes into the minutes holder of the day's row.
    void updateDayMinutes();
    // Leaving the day shown: its time and boxes are written into its row (a row that went missing is made
    // again; a pending new row that holds nothing is dropped), then a row holding only defaults is deleted.
    // Throws StoreError when the row cannot be written; nothing is taken as saved then.
    void leaveDay();
    // The same, at shut-down.
    void leaveDayAtClose();
    bool isDayEmpty() const;
    void DeleteEmptyDayRecord();
    void ClearTimeCalculator();
    void focusHoursBox();
    void Text1_Change(int index);
    void Text1_GotFocus(int index);
    void Command1_Click(int index);
    void Text2_Change(int index);
    void Text2_GotFocus(int index);
    void Command2_Click();

    // Today's service year as the holder Label14 keeps it.
    int serviceYearShown() const;
    void applyMemoFont(const QFont& font, const QColor& color);

    const CellGeometry& cells() const { return m_cells; }
    int firstWeekday() const { return m_firstWeekday; }
    int daysInMonth() const { return m_daysInMonth; }

    std::array<platform::TextBox*, 7> Text1{};
    std::array<platform::TextBox*, 8> Text2{};
    std::array<QPushButton*, 12> Command1{};
    std::array<QLabel*, 3> Label5{};
    QPushButton* Command2 = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    platform::PictureBox* Picture2 = nullptr;
    platform::PictureBox* Picture4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label14 = nullptr;
    QFrame* Shpday = nullptr;
    platform::ImageBox* Image4 = nullptr;
    platform::ImageBox* Image5 = nullptr;

private:
    void buildCalendar();
    void buildEntryBoxes();
    void buildPalette();
    void buildCalculator();
    void drawMonth(platform::PictureBox* pane, int year, int month);
    // Starts the day's new row (AddNew with its date fields); it is saved by the next write-back.
    void startDayRow(int year, int month, int day);
    void showMinutes(int minutes);
    void paneBackground(platform::PictureBox* pane, int month);

    store::SharedState& m_state;
    CellGeometry m_cells;
    int m_firstWeekday = 1;
    int m_daysInMonth = 31;
    int m_paletteTarget = 0;
};

} // namespace service
