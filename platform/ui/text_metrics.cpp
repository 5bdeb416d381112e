/*
 * Measures text through one replaceable function held for the whole program, with arithmetic as
 * the fallback.
 */
#include "platform/ui/text_metrics.h"

namespace platform::ui {

namespace {
TextMeasurer& measurer() {
    static TextMeasurer m;
    return m;
}
}  // namespace

void set_text_measurer(TextMeasurer m) { measurer() = std::move(m); }

TextExtent measure_text(const FontSpec& font, std::string_view text) {
    if (measurer()) return measurer()(font, text);
    std::size_t chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;  // count UTF-8 characters, not bytes
    // Ten characters at size 8 come to 800 twips wide and 192 high.
    return TextExtent{float(chars) * font.size * 0.5f * 20.0f, font.size * 1.2f * 20.0f};
}

}  // namespace platform::ui
