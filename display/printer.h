// The printer as the graph printing sees it: a page in twips with a scale size, a font, a
// pen (ForeColor, DrawWidth), a print position, text and lines, and the page and job ends.
// The program installs the real printer; tests install a recording one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/colour.h"
#include "platform/ui/text_metrics.h"

namespace display {

namespace orientation {
constexpr int16_t Portrait = 1;
constexpr int16_t Landscape = 2;
}  // namespace orientation

class Printer {
public:
    virtual ~Printer() = default;

    // For the next page (and the first one when nothing is drawn yet).
    virtual int16_t Orientation() const = 0;
    virtual void set_Orientation(int16_t o) = 0;
    // The printable area of the page in the present orientation, in twips.
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;

    virtual platform::ui::FontSpec Font() const = 0;
    virtual void set_Font(const platform::ui::FontSpec& f) = 0;
    virtual platform::ui::Colour ForeColor() const = 0;
    virtual void set_ForeColor(platform::ui::Colour c) = 0;
    // Pen width in printer pixels.
    virtual int16_t DrawWidth() const = 0;
    virtual void set_DrawWidth(int16_t w) = 0;
    virtual float CurrentX() const = 0;
    virtual void set_CurrentX(float x) = 0;
    virtual float CurrentY() const = 0;
    virtual void set_CurrentY(float y) = 0;

    // Prints at CurrentX/CurrentY in the font and ForeColor; the position goes to the start
    // of the next line.
    virtual void Print(const std::string& text) = 0;
    virtual float TextHeight(const std::string& text) const = 0;
    virtual float TextWidth(const std::string& text) const = 0;
    // A line in ForeColor and DrawWidth; the position moves to its end.
    virtual void Line(float x1, float y1, float x2, float y2) = 0;
    virtual void NewPage() = 0;
    // Ends the job: the pages go to the printer (or the file).
    virtual void EndDoc() = 0;
};

// The process-wide printer; set_printer(nullptr) removes it. printer() raises error 482
// (printer error) when none is installed.
Printer& printer();
void set_printer(Printer* p);
bool has_printer();

}  // namespace display
