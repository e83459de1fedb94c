#pragma once

#include <QPageSize>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace platform {

// A document of one page to print: its name in the print queue, the paper offered in the print dialog, and what
// draws it on the paper (its corner the origin, dotsPerMm the printer's dots to a millimetre).
struct PrintJob {
    QString name;
    QPageSize paper;
    std::function<void(QPainter& painter, double dotsPerMm)> draw;
};

enum class PrintOutcome { Printed, Cancelled, Failed, Unavailable };

// Prints a job through the system's print dialog, owned by a window: Cancelled when the user closed the dialog,
// Failed when the printer (or the file printed into) refused the page. Printing is a plugin
// (libreravi_print.so, with Qt Print Support) loaded the first time; Unavailable when it cannot be, and then
// trouble says why, in loadPlugin's words.
PrintOutcome printThroughDialog(QWidget* owner, const PrintJob& job, QString* trouble);

// Tests answer the dialog themselves (typically by pointing the printer at a PDF file): while a responder is
// installed no window is shown. True when the user chose to print; the printer then holds what was chosen.
using PrintDialogResponder = std::function<bool(QPrinter& printer)>;
void setPrintDialogResponder(PrintDialogResponder responder);

} // namespace platform
