// The printer of the system: a drawing surface in twips laid over the printable area of the
// page, with Orientation per page, fonts, ForeColor, DrawWidth (printer pixels), CurrentX and
// CurrentY, Print, TextHeight, Line, NewPage and EndDoc. Pages are recorded as display lists;
// EndDoc hands the document to the installed print service, which prints it (the Qt service:
// the default printer, else a PDF in the program's folder) and says where it went.
// Without a service every printer call raises error 482.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/draw_surface.h"

namespace platform::ui {

namespace err {
constexpr int32_t PrinterError = 482;
}  // namespace err

namespace orientation {
constexpr int16_t Portrait = 1;
constexpr int16_t Landscape = 2;
}  // namespace orientation

// The paper and its printable area, portrait, in twips.
struct PageMetrics {
    float paper_width = 11906;  // A4
    float paper_height = 16838;
    float left_margin = 360;
    float top_margin = 360;
    float printable_width = 11186;
    float printable_height = 16118;
    float dpi = 600;  // device resolution: what a printer pixel is
};

struct PrintedPage {
    int16_t orientation = orientation::Portrait;
    PageMetrics metrics;  // as laid out for this page's orientation
    std::vector<DrawOp> ops;
};

struct PrintJob {
    std::string title;
    std::vector<PrintedPage> pages;
};

struct PrintOutcome {
    bool on_printer = false;     // true: sent to a printer (device names it)
    std::string device;          // printer name
    std::filesystem::path file;  // the PDF written when no printer was there
};

class PrintService {
public:
    virtual ~PrintService() = default;
    // The default printer's paper, portrait.
    virtual PageMetrics page_metrics() = 0;
    // Prints a finished document; raises (482 or a file error) when it cannot.
    virtual PrintOutcome print(const PrintJob& job) = 0;
};

void set_print_service(PrintService* service);
PrintService* print_service();

// Landscape metrics of a portrait page: paper and printable area turned.
PageMetrics turned(const PageMetrics& portrait);

class Printer : public VisualControl, public DrawSurface {
public:
    explicit Printer(std::string name = "Printer");
    const char* kind() const override { return "Printer"; }

    Prop<int16_t> Orientation;  // 1 portrait, 2 landscape; takes effect on a page not yet drawn on
    Prop<std::string> DocumentTitle;

    // Width and Height are the paper; ScaleWidth and ScaleHeight (twips unless a scale is
    // set) the printable area of the current page.
    float client_width() const override { return metrics_.printable_width; }
    float client_height() const override { return metrics_.printable_height; }

    // Print that would run past the page's bottom starts a new page first.
    void Print(const std::string& text, PrintEnd end = PrintEnd::NewLine);
    void Line(float x1, float y1, float x2, float y2, Colour colour = kForeColor, BoxStyle box = BoxStyle::None);
    void LineTo(float x2, float y2, Colour colour = kForeColor, BoxStyle box = BoxStyle::None);
    void PSet(float x, float y, Colour colour = kForeColor);
    void Circle(float x, float y, float radius, Colour colour = kForeColor);
    void NewPage();
    // Sends the document (an empty last page is left out) and starts a new one.
    PrintOutcome EndDoc();
    // Drops the document.
    void KillDoc();
    int16_t Page() const { return int16_t(pages_.size() + 1); }
    const std::vector<PrintedPage>& pages_so_far() const { return pages_; }
    const PrintOutcome& last_outcome() const { return last_; }

private:
    PrintService& service() const;
    void begin_drawing();
    void lay_out();

    std::vector<PrintedPage> pages_;
    PageMetrics metrics_;
    int16_t page_orientation_ = orientation::Portrait;
    bool page_started_ = false;  // something drawn on the current page
    PrintOutcome last_;
};

// The program's printer object; reset_printer gives a new one (tests).
Printer& printer();
void reset_printer();

}  // namespace platform::ui
