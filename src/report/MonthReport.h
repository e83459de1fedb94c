#pragma once

#include "report/MonthFigures.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace store {
struct SharedState;
}

namespace report {

// The month's report window: the report of a calendar month as plain text, to read, copy, print or keep as
// a PDF card, with buttons to the month before and after. It reads the service record through the main
// window's record source, so what was typed for the day shown is written before it is counted.
class MonthReport : public QDialog {
    Q_OBJECT
public:
    explicit MonthReport(store::SharedState& state, QWidget* parent = nullptr);

    // Opens the window over owner on a month, as the menu does. Nothing opens before the selected date is set
    // or when the month cannot be read (the store error is shown); the window closes itself when done.
    static MonthReport* open(store::SharedState& state, int year, int month, QWidget* owner);

    // Writes what waits in the service record's row, reads the month and shows it. False when a store error
    // was shown; the window then keeps the month it showed.
    bool showMonth(int year, int month);
    const MonthFigures& figures() const { return m_figures; }

    void PrevMonth_Click();
    void NextMonth_Click();
    // Puts exactly the shown text on the clipboard.
    void CopyButton_Click();
    // Prints the card through the system's print dialog (A5 paper offered).
    void PrintButton_Click();
    // Saves the card as a PDF file chosen in the save dialog ("奉仕報告-2005-02.pdf" offered).
    void PdfButton_Click();

    QPlainTextEdit* ReportText = nullptr;
    QPushButton* PrevMonth = nullptr;
    QPushButton* NextMonth = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* PdfButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* MonthLabel = nullptr;

private:
    store::SharedState& m_state;
    MonthFigures m_figures;
};

} // namespace report
