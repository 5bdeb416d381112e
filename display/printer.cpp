/*
 * Keeps the process-wide printer as a bare pointer that is not deleted here, so the installer must
 * outlive its use.
 */
#include "display/printer.h"

#include "platform/basic/error.h"

namespace display {

namespace {
Printer* current = nullptr;
constexpr int32_t kPrinterError = 482;
}  // namespace

Printer& printer() {
    if (!current) platform::basic::raise(kPrinterError, "Printer error");
    return *current;
}

void set_printer(Printer* p) { current = p; }

bool has_printer() { return current != nullptr; }

}  // namespace display
