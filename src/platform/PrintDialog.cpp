/*
 * Lets the user choose a printer in the system dialog, owned by the given window, unless a test's
 * responder is installed; that then answers with no window shown.
 */
#include "platform/PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {
PrintDialogResponder& printDialogResponder() {
    static PrintDialogResponder r;
    return r;
}
} // namespace

void setPrintDialogResponder(PrintDialogResponder r) {
    printDialogResponder() = std::move(r);
}

bool choosePrinter(QWidget* owner, QPrinter& printer) {
    if (printDialogResponder())
        return printDialogResponder()(printer);
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
