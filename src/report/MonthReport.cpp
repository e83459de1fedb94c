/*
 * Shows a calendar month's report in a window, and lets the user step to other months, copy the
 * text, print the card or save it as a PDF. open builds the window only when a date is selected
 * and the main record source exists, and shows it only if the first read succeeds. showMonth is
 * the one place figures are read, and m_figures keeps the last month read successfully. The month
 * buttons step from m_figures, and printing and saving draw from it. lastFolder is shared by every
 * report window in the run.
 */
#include "report/MonthReport.h"

#include "binding/StoreGuard.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "platform/SaveFileChooser.h"
#include "report/ReportCard.h"
#include "store/RecordSource.h"
#include "store/SharedState.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace report {

namespace {
// The folder the last report was saved in during this run; the home folder at first.
QString& lastFolder() {
    // A function-local static, so it lasts for the whole run and is shared by every report window.
    // It stays empty until the first PDF is saved.
    static QString folder;
    return folder;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default otherwise, so Enter could press whichever button
    // had focus.
    b->setAutoDefault(false);
    return b;
}
} // namespace

MonthReport::MonthReport(store::SharedState& state, QWidget* parent) : QDialog(parent), m_state(state) {
    setObjectName(QStringLiteral("MonthReport"));
    setWindowTitle(QStringLiteral("月の報告"));

    PrevMonth = button(this, QStringLiteral("PrevMonth"), QStringLiteral("◀"));
    PrevMonth->setToolTip(QStringLiteral("前の月"));
    NextMonth = button(this, QStringLiteral("NextMonth"), QStringLiteral("▶"));
    NextMonth->setToolTip(QStringLiteral("次の月"));
    MonthLabel = new QLabel(this);
    MonthLabel->setObjectName(QStringLiteral("MonthLabel"));
    MonthLabel->setAlignment(Qt::AlignCenter);
    auto* months = new QHBoxLayout;
    months->addWidget(PrevMonth);
    months->addWidget(MonthLabel, 1);
    months->addWidget(NextMonth);

    ReportText = new QPlainTextEdit(this);
    ReportText->setObjectName(QStringLiteral("ReportText"));
    ReportText->setReadOnly(true);
    ReportText->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = ReportText->font();
    // The report text is shown at 1.25 times the widget's default point size.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    ReportText->setFont(font);

    CopyButton = button(this, QStringLiteral("CopyButton"), QStringLiteral("コピー"));
    PrintButton = button(this, QStringLiteral("PrintButton"), QStringLiteral("印刷…"));
    PdfButton = button(this, QStringLiteral("PdfButton"), QStringLiteral("PDFに保存…"));
    CloseButton = button(this, QStringLiteral("CloseButton"), QStringLiteral("閉じる"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(CopyButton);
    actions->addWidget(PrintButton);
    actions->addWidget(PdfButton);
    actions->addStretch(1);
    actions->addWidget(CloseButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(months);
    layout->addWidget(ReportText, 1);
    layout->addLayout(actions);
    resize(480, 440);

    connect(PrevMonth, &QPushButton::clicked, this, &MonthReport::PrevMonth_Click);
    connect(NextMonth, &QPushButton::clicked, this, &MonthReport::NextMonth_Click);
    connect(CopyButton, &QPushButton::clicked, this, &MonthReport::CopyButton_Click);
    connect(PrintButton, &QPushButton::clicked, this, &MonthReport::PrintButton_Click);
    connect(PdfButton, &QPushButton::clicked, this, &MonthReport::PdfButton_Click);
    // Closing deletes the window once open has set WA_DeleteOnClose.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

MonthReport* MonthReport::open(store::SharedState& state, int year, int month, QWidget* owner) {
    // With no selected year or no main record source there is nothing to read, so no window is
    // made.
    if (state.selectedYear == 0 || !state.Data1)
        return nullptr;
    auto* report = new MonthReport(state, owner);
    // A failed first read deletes the window at once, so no empty report is ever shown. The error
    // has already been shown.
    if (!report->showMonth(year, month)) {
        delete report;
        return nullptr;
    }
    // Set only after the read succeeds, so the explicit delete above and the close-time delete
    // never both apply.
    report->setAttribute(Qt::WA_DeleteOnClose);
    // Qualified because the static open hides QDialog::open. The dialog is shown window-modal, and
    // the call returns at once with the pointer.
    report->QDialog::open();
    return report;
}

bool MonthReport::showMonth(int year, int month) {
    MonthFigures figures;
    // The read goes into a local copy. m_figures, the label and the text change only when the read
    // succeeds, so a failed step leaves the previous month shown.
    const bool read = binding::guarded([&] {
        // Values typed into the day's boxes reach its row before the rows are added up, as for the totals.
        m_state.Data1->UpdateRecord();
        figures = readMonthFigures(m_state.Data1->databaseName(), year, month, m_state.prefs.goal);
    });
    if (!read)
        return false;
    m_figures = figures;
    MonthLabel->setText(QStringLiteral("%1年%2月").arg(year).arg(month));
    ReportText->setPlainText(reportText(m_figures));
    return true;
}

void MonthReport::PrevMonth_Click() {
    // Steps from the last month read successfully, not from the label's text.
    int year = m_figures.year, month = m_figures.month;
    stepMonth(year, month, -1);
    showMonth(year, month);
}

void MonthReport::NextMonth_Click() {
    int year = m_figures.year, month = m_figures.month;
    stepMonth(year, month, +1);
    showMonth(year, month);
}

void MonthReport::CopyButton_Click() {
    QGuiApplication::clipboard()->setText(ReportText->toPlainText());
}

void MonthReport::PrintButton_Click() {
    const platform::PrintJob card{
        reportHeading(m_figures.year, m_figures.month), QPageSize(QPageSize::A5),
        [this](QPainter& painter, double dotsPerMm) { paintCard(painter, QPointF(0, 0), dotsPerMm, m_figures); }};
    // Filled by printThroughDialog and used only in the Unavailable message.
    QString trouble;
    const platform::PrintOutcome outcome = platform::printThroughDialog(this, card, &trouble);
    // A cancelled or successful print shows no message, because only these two outcomes are
    // handled.
    if (outcome == platform::PrintOutcome::Failed)
        platform::MsgBox(QStringLiteral("奉仕報告を印刷できませんでした。\r\nプリンターの状態や、ファイルへの印刷なら"
                                        "保存先のフォルダーを確かめてください・・・"),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, platform::ConfirmTitle);
    else if (outcome == platform::PrintOutcome::Unavailable)
        platform::MsgBox(
            QStringLiteral("印刷する%1ため、奉仕報告を印刷できません。プログラムを入れ直してください。").arg(trouble),
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, platform::ConfirmTitle);
}

void MonthReport::PdfButton_Click() {
    // Falls back to the home folder before the first save, or when the remembered folder no longer
    // exists.
    const QString folder = !lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir() ? lastFolder() : QDir::homePath();
    const QString path = platform::chooseSaveFile(
        this, QStringLiteral("PDFに保存"), QDir(folder).filePath(reportFileName(m_figures.year, m_figures.month)),
        QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    if (const std::optional<QString> failed = writeCardPdf(path, m_figures)) {
        platform::MsgBox(*failed, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, platform::ConfirmTitle);
        return;
    }
    // The folder is remembered only after a successful write, so a failed save leaves the next
    // dialog where it was.
    lastFolder() = QFileInfo(path).absolutePath();
}

} // namespace report
