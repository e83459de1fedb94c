#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace platform {

// The system's print dialog for printer, owned by a window. True when the user chose to print; the printer
// then holds what was chosen (the printer, the paper, the copies).
bool choosePrinter(QWidget* owner, QPrinter& printer);

// Tests answer the dialog themselves (typically by pointing the printer at a PDF file): while a responder is
// installed no window is shown.
using PrintDialogResponder = std::function<bool(QPrinter& printer)>;
void setPrintDialogResponder(PrintDialogResponder responder);

} // namespace platform
