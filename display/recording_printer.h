// A printer that keeps what was drawn, page by page, for tests and for a preview: each
// text and line with its pen, font and position.
#pragma once

#include <string>
#include <vector>

#include "display/printer.h"

namespace display {

class RecordingPrinter : public Printer {
public:
    // Printable page size in twips, portrait; landscape swaps them.
    RecordingPrinter(float width = 11520, float height = 15840) : width_(width), height_(height) {}

    struct Op {
        enum class Kind { Line, Text } kind;
        float x1, y1, x2, y2;  // text: its position and its extent
        platform::ui::Colour colour;
        int16_t width;
        std::string text;
        platform::ui::FontSpec font;
    };
    struct Page {
        int16_t orientation;
        std::vector<Op> ops;
    };

    int16_t Orientation() const override { return orientation_; }
    void set_Orientation(int16_t o) override;
    float ScaleWidth() const override { return orientation_ == orientation::Landscape ? height_ : width_; }
    float ScaleHeight() const override { return orientation_ == orientation::Landscape ? width_ : height_; }
    platform::ui::FontSpec Font() const override { return font_; }
    void set_Font(const platform::ui::FontSpec& f) override { font_ = f; }
    platform::ui::Colour ForeColor() const override { return colour_; }
    void set_ForeColor(platform::ui::Colour c) override { colour_ = c; }
    int16_t DrawWidth() const override { return draw_width_; }
    void set_DrawWidth(int16_t w) override;
    float CurrentX() const override { return x_; }
    void set_CurrentX(float x) override { x_ = x; }
    float CurrentY() const override { return y_; }
    void set_CurrentY(float y) override { y_ = y; }
    void Print(const std::string& text) override;
    float TextHeight(const std::string& text) const override;
    float TextWidth(const std::string& text) const override;
    void Line(float x1, float y1, float x2, float y2) override;
    void NewPage() override;
    void EndDoc() override;

    // Pages of the jobs ended so far, and of the one in progress.
    const std::vector<Page>& pages() const { return pages_; }
    int jobs_ended() const { return jobs_; }

private:
    Page& page();

    float width_, height_;
    int16_t orientation_ = orientation::Portrait;
    platform::ui::FontSpec font_{"Arial", 10.0f};
    platform::ui::Colour colour_ = 0;
    int16_t draw_width_ = 1;
    float x_ = 0, y_ = 0;
    std::vector<Page> pages_;
    bool page_open_ = false;
    int jobs_ = 0;
};

}  // namespace display
