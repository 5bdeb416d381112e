/*
 * Keeps each job it accepts and reports it as sent to a printer, or to the PDF path when one is
 * set.
 */
#include "platform/ui/fake_print_service.h"

#include "platform/basic/error.h"

namespace platform::ui {

FakePrintService::FakePrintService() { set_print_service(this); }

FakePrintService::~FakePrintService() {
    if (print_service() == this) set_print_service(nullptr);
}

PrintOutcome FakePrintService::print(const PrintJob& job) {
    if (fail_) {
        // Cleared before raising, so one fail_next call spoils one job only.
        fail_ = false;
        platform::basic::raise(err::PrinterError, "Printer error");
    }
    jobs_.push_back(job);
    PrintOutcome out;
    if (pdf_.empty()) {
        out.on_printer = true;
        out.device = "Test printer";
    } else {
        out.file = pdf_;
    }
    return out;
}

}  // namespace platform::ui
