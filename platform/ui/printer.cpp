/*
 * Records drawing calls page by page and hands the finished pages to the installed print service.
 * The drawing methods pass through begin_drawing, which demands a service and, at a page's first
 * mark, settles its orientation. NewPage and EndDoc store the display list with the metrics it was
 * laid out for, then clear the surface and lay out the next page.
 */
#include "platform/ui/printer.h"

#include <atomic>
#include <memory>

#include "platform/basic/error.h"

namespace platform::ui {

namespace {
std::atomic<PrintService*> service_ptr{nullptr};
std::unique_ptr<Printer>& printer_store() {
    static std::unique_ptr<Printer> p;
    return p;
}
}  // namespace

void set_print_service(PrintService* service) { service_ptr.store(service); }
PrintService* print_service() { return service_ptr.load(); }

// A4 portrait, 11906 by 16838, becomes 16838 by 11906, and the margins swap with the sides; dpi
// stays as copied.
PageMetrics turned(const PageMetrics& p) {
    PageMetrics t = p;
    t.paper_width = p.paper_height;
    t.paper_height = p.paper_width;
    t.left_margin = p.top_margin;
    t.top_margin = p.left_margin;
    t.printable_width = p.printable_height;
    t.printable_height = p.printable_width;
    return t;
}

Printer::Printer(std::string name)
    : VisualControl(std::move(name)),
      DrawSurface(static_cast<VisualControl&>(*this)),
      Orientation(*this, "Orientation", orientation::Portrait),
      DocumentTitle(*this, "DocumentTitle", std::string("TavrixPro")) {
    ForeColor.store(0);
    BackColor.store(RGB(255, 255, 255));
    FontSize.store(10.0f);
    Orientation.on_check([](int16_t& v) {
        if (v != orientation::Portrait && v != orientation::Landscape)
            platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    });
    // A page takes the orientation in force when the first thing is drawn on it.
    Orientation.on_after([this] {
        if (!page_started_) lay_out();
    });
    lay_out();
}

PrintService& Printer::service() const {
    PrintService* s = print_service();
    if (!s) platform::basic::raise(err::PrinterError, "Printer error");
    return *s;
}

// Must not raise without a service, since the constructor calls it: the default metrics then stand
// in for the paper.
void Printer::lay_out() {
    PageMetrics portrait;
    if (PrintService* s = print_service()) portrait = s->page_metrics();
    page_orientation_ = Orientation();
    metrics_ = page_orientation_ == orientation::Landscape ? turned(portrait) : portrait;
    Width.store(metrics_.paper_width);
    Height.store(metrics_.paper_height);
    surface_resized();
}

void Printer::begin_drawing() {
    // Called only for the error it raises when no service is installed.
    service();
    if (!page_started_) {
        if (Orientation() != page_orientation_) lay_out();
        page_started_ = true;
    }
}

void Printer::Print(const std::string& text, PrintEnd end) {
    service();
    // Only a started page can overflow. Text taller than a whole page is therefore printed on a
    // fresh one instead of asking for yet another.
    if (page_started_) {
        const float bottom = ScaleTop() + ScaleHeight();
        if (CurrentY() + TextHeight(text) > bottom) {
            const float x = CurrentX();
            NewPage();
            CurrentX = x;
        }
    }
    begin_drawing();
    DrawSurface::Print(text, end);
}

void Printer::Line(float x1, float y1, float x2, float y2, Colour colour, BoxStyle box) {
    begin_drawing();
    DrawSurface::Line(x1, y1, x2, y2, colour, box);
}

void Printer::LineTo(float x2, float y2, Colour colour, BoxStyle box) { Line(CurrentX(), CurrentY(), x2, y2, colour, box); }

void Printer::PSet(float x, float y, Colour colour) {
    begin_drawing();
    DrawSurface::PSet(x, y, colour);
}

void Printer::Circle(float x, float y, float radius, Colour colour) {
    begin_drawing();
    DrawSurface::Circle(x, y, radius, colour);
}

void Printer::NewPage() {
    service();
    // page_orientation_ is stored, not Orientation, which may have been set for the next page
    // after this one was begun.
    pages_.push_back(PrintedPage{page_orientation_, metrics_, display_list()});
    Cls();
    page_started_ = false;
    lay_out();
}

PrintOutcome Printer::EndDoc() {
    PrintService& s = service();
    if (page_started_) pages_.push_back(PrintedPage{page_orientation_, metrics_, display_list()});
    // The pages leave the printer before the service runs, so if print raises, the printer already
    // stands at a new document and the old one is gone.
    PrintJob job{DocumentTitle(), std::move(pages_)};
    pages_.clear();
    Cls();
    page_started_ = false;
    lay_out();
    // With nothing to print the service is not called, and last_outcome keeps the result of the
    // job before.
    if (job.pages.empty()) return PrintOutcome{};
    last_ = s.print(job);
    return last_;
}

void Printer::KillDoc() {
    pages_.clear();
    Cls();
    page_started_ = false;
    lay_out();
}

Printer& printer() {
    auto& p = printer_store();
    if (!p) p = std::make_unique<Printer>();
    return *p;
}

void reset_printer() { printer_store().reset(); }

}  // namespace platform::ui
