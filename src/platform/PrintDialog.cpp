#include "platform/PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {
PrintDialogResponder& responder() {
    static PrintDialogResponder r;
    return r;
}
} // namespace

void setPrintDialogResponder(PrintDialogResponder r) {
    responder() = std::move(r);
}

bool choosePrinter(QWidget* owner, QPrinter& printer) {
    if (responder())
        return responder()(printer);
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
