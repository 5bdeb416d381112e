// Prints the printer object's documents: on the default printer when the desktop has one,
// otherwise into a PDF file in the program's folder (or a folder the caller names), whose
// path comes back so that the caller can tell the user where the pages went. Each page is
// laid out in its own orientation.
#pragma once

#include <filesystem>

#include "platform/ui/printer.h"

class QPainter;

namespace platform::qt {

class QtPrintService : public platform::ui::PrintService {
public:
    enum class Target { DefaultPrinter, Pdf };
    // DefaultPrinter falls back to a PDF when there is no printer.
    explicit QtPrintService(Target target = Target::DefaultPrinter);

    platform::ui::PageMetrics page_metrics() override;
    platform::ui::PrintOutcome print(const platform::ui::PrintJob& job) override;

    // Where PDFs go; empty: the program's folder.
    void set_pdf_folder(std::filesystem::path folder) { pdf_folder_ = std::move(folder); }

    // Paints one page's display list; the painter's origin is the paper's top left and
    // dpi is what a printer pixel is.
    static void paint_page(QPainter& p, const platform::ui::PrintedPage& page, double dpi);

private:
    bool has_printer() const;
    platform::ui::PrintOutcome print_pdf(const platform::ui::PrintJob& job);
    platform::ui::PrintOutcome print_printer(const platform::ui::PrintJob& job);

    Target target_;
    std::filesystem::path pdf_folder_;
};

}  // namespace platform::qt
