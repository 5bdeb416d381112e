/*
 * Text and lines are appended, with copies of the present pen and font, to the open page, which
 * the first of them opens; NewPage and EndDoc close it.
 */
#include "display/recording_printer.h"

#include "platform/basic/error.h"

namespace display {

void RecordingPrinter::set_Orientation(int16_t o) {
    if (o != orientation::Portrait && o != orientation::Landscape)
        platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    orientation_ = o;
}

void RecordingPrinter::set_DrawWidth(int16_t w) {
    if (w < 1) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    draw_width_ = w;
}

RecordingPrinter::Page& RecordingPrinter::page() {
    if (!page_open_) {
        // Orientation is copied when the page opens, so a later change shows only in the next
        // page's record.
        pages_.push_back(Page{orientation_, {}});
        page_open_ = true;
    }
    return pages_.back();
}

float RecordingPrinter::TextHeight(const std::string& text) const {
    return platform::ui::measure_text(font_, text).height;
}

float RecordingPrinter::TextWidth(const std::string& text) const {
    return platform::ui::measure_text(font_, text).width;
}

void RecordingPrinter::Print(const std::string& text) {
    const auto e = platform::ui::measure_text(font_, text);
    page().ops.push_back(Op{Op::Kind::Text, x_, y_, x_ + e.width, y_ + e.height, colour_, draw_width_, text, font_});
    // Back to the left edge, one line down: text 200 high printed at y 100 leaves y at 300.
    x_ = 0;
    y_ += e.height;
}

void RecordingPrinter::Line(float x1, float y1, float x2, float y2) {
    page().ops.push_back(Op{Op::Kind::Line, x1, y1, x2, y2, colour_, draw_width_, {}, font_});
    x_ = x2;
    y_ = y2;
}

void RecordingPrinter::NewPage() {
    page();  // an empty page still counts
    page_open_ = false;
    x_ = y_ = 0;
}

void RecordingPrinter::EndDoc() {
    // Unlike NewPage, this opens no page, so an empty job is counted but adds none.
    if (page_open_) page_open_ = false;
    ++jobs_;
    x_ = y_ = 0;
}

}  // namespace display
