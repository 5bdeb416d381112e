/*
 * Finds characters by their first bytes: each byte that isn't a continuation byte (10xxxxxx)
 * starts a new one.
 */
#include "display/utf8_text.h"

namespace display {

namespace {
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t utf8_length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if (!continuation(c)) ++n;
    return n;
}

std::string utf8_char_at(std::string_view text, std::size_t pos) {
    if (pos == 0) return {};
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuation(static_cast<unsigned char>(text[i]))) continue;
        if (++n == pos) {
            // Takes in the continuation bytes that follow: for "aé" and pos 2, i is 1 and j stops
            // at 3, so both bytes are returned.
            std::size_t j = i + 1;
            while (j < text.size() && continuation(static_cast<unsigned char>(text[j]))) ++j;
            return std::string(text.substr(i, j - i));
        }
    }
    return {};
}

}  // namespace display
