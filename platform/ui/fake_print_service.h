// Print service for tests: keeps every document it is given. It can play a machine with no
// printer (documents "go" to a PDF path it names) or a printer that fails.
#pragma once

#include <vector>

#include "platform/ui/printer.h"

namespace platform::ui {

class FakePrintService : public PrintService {
public:
    FakePrintService();  // installs itself
    ~FakePrintService() override;

    PageMetrics page_metrics() override { return metrics_; }
    PrintOutcome print(const PrintJob& job) override;

    void set_metrics(const PageMetrics& m) { metrics_ = m; }
    // No printer: documents are reported as written to this file.
    void no_printer(std::filesystem::path pdf) { pdf_ = std::move(pdf); }
    void fail_next() { fail_ = true; }

    const std::vector<PrintJob>& jobs() const { return jobs_; }
    const PrintJob& last() const { return jobs_.back(); }

private:
    PageMetrics metrics_;
    std::filesystem::path pdf_;
    bool fail_ = false;
    std::vector<PrintJob> jobs_;
};

}  // namespace platform::ui
