#pragma once

#include "platform/PrintDialog.h"

#include <QtPlugin>

namespace platform {

// What the printing plugin gives the print dialog's seam: a job printed through the system's print dialog, or
// through the responder a test installed. The plugin (Qt Print Support) is loaded when the user first prints.
class PrintEngine {
public:
    virtual ~PrintEngine() = default;
    virtual PrintOutcome print(QWidget* owner, const PrintJob& job, const PrintDialogResponder& responder) = 0;
};

} // namespace platform

#define RERAVI_PRINT_ENGINE_IID "reravi.PrintEngine/1"
Q_DECLARE_INTERFACE(platform::PrintEngine, RERAVI_PRINT_ENGINE_IID)
