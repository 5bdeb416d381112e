/*
 * Copies text byte by byte and replaces control bytes with a four-character code. A carriage
 * return counts as a line break just before a line feed; alone it becomes \x0D.
 */
#include "programstate/escaped_text.h"

#include <cstdio>

namespace programstate {

std::string escaped_controls(std::string_view text, bool keep_line_breaks) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // Unsigned, so that bytes from 0x80 up do not compare as negative and get escaped.
        const auto byte = static_cast<unsigned char>(ch);
        const bool control = byte < 0x20 || byte == 0x7F;
        const bool line_break = ch == '\n' || ch == '\t' || (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        if (!control || (keep_line_breaks && line_break)) {
            out += ch;
            continue;
        }
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", byte);
        out += code;
    }
    return out;
}

}  // namespace programstate
