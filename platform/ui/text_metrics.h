// Measuring text for layout and for TextWidth/TextHeight. The toolkit installs a real
// measurer; without one an even-width estimate keeps headless tests deterministic.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

struct FontSpec {
    std::string name = "Arial";
    float size = 8.25f;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

struct TextExtent {
    float width = 0;   // twips
    float height = 0;  // twips
};

using TextMeasurer = std::function<TextExtent(const FontSpec&, std::string_view)>;

// An empty function restores the estimate: each character half the point size wide,
// a line 1.2 times the point size high (20 twips to the point).
void set_text_measurer(TextMeasurer m);
TextExtent measure_text(const FontSpec& font, std::string_view text);

}  // namespace platform::ui
