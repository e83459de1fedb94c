// The print dialog's seam: the printing plugin, loaded the first time the user prints, answered by the responder
// a test installed.
#include "platform/Plugins.h"
#include "platform/PrintDialog.h"
#include "platform/PrintEngine.h"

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

PrintOutcome printThroughDialog(QWidget* owner, const PrintJob& job, QString* trouble) {
    if (auto* engine = loadPluginAs<PrintEngine>(QStringLiteral("reravi_print"), trouble))
        return engine->print(owner, job, printDialogResponder());
    return PrintOutcome::Unavailable;
}

} // namespace platform
