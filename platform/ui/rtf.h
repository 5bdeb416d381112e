// Rich text as the rich-text box keeps it, and its reading from and writing to RTF. Only
// what the box's members use is kept: bold, italic, underline, colour, font name and size
// per character, and left, right or centred alignment per paragraph. A paragraph ends in
// CR LF, as the box's Text gives it; its alignment lives on the LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/colour.h"

namespace platform::ui {

namespace rtfalign {
constexpr int16_t Left = 0;
constexpr int16_t Right = 1;
constexpr int16_t Center = 2;
}  // namespace rtfalign

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Colour colour = 0;  // RGB; no system colours here
    std::string font = "Arial";
    float size = 8.25f;  // points
    bool operator==(const CharFormat&) const = default;
};

struct RichChar {
    char32_t ch = 0;
    CharFormat format;
    int16_t align = rtfalign::Left;  // on the LF of a paragraph's CR LF
};

struct RichDocument {
    std::vector<RichChar> chars;
    int16_t last_align = rtfalign::Left;  // the paragraph that has no CR LF after it

    std::string plain_text() const;  // UTF-8
};

// An RTF document that a word processor opens. Sizes are kept to half points.
std::string write_rtf(const RichDocument& doc, const CharFormat& defaults);
// Reads an RTF document; what it does not know it skips. Text before the RTF header or
// after its last brace is ignored. Raises error 5 for text that is not RTF at all.
RichDocument read_rtf(std::string_view rtf, const CharFormat& defaults);
bool looks_like_rtf(std::string_view text);

std::u32string utf8_to_u32(std::string_view s);
std::string u32_to_utf8(std::u32string_view s);

}  // namespace platform::ui
