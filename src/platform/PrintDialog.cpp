// The printing plugin: the system's print dialog and the printer, with Qt Print Support, loaded when the user
// first prints (PrintDialogSeam.cpp).
#include "platform/PrintEngine.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

class PrintSupportEngine : public QObject, public PrintEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RERAVI_PRINT_ENGINE_IID)
    Q_INTERFACES(platform::PrintEngine)
public:
    PrintOutcome print(QWidget* owner, const PrintJob& job, const PrintDialogResponder& responder) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(job.paper);
        printer.setFullPage(true); // the job is laid out from the paper's corner
        printer.setDocName(job.name);
        if (responder) {
            if (!responder(printer))
                return PrintOutcome::Cancelled;
        } else if (QPrintDialog dialog(&printer, owner); dialog.exec() != QDialog::Accepted) {
            return PrintOutcome::Cancelled;
        }
        QPainter painter;
        if (!painter.begin(&printer))
            return PrintOutcome::Failed;
        job.draw(painter, printer.resolution() / 25.4);
        return painter.end() && printer.printerState() != QPrinter::Error ? PrintOutcome::Printed
                                                                          : PrintOutcome::Failed;
    }
};

} // namespace

} // namespace platform

#include "PrintDialog.moc"
