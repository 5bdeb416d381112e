#include "programstate/escaped_text.h"

#include <cstdio>

namespace programstate {

std::string escaped_controls(std::string_view text, bool keep_line_breaks) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool control = byte < 0x20 || byte == 0x7F;
        if (!control || (keep_line_breaks && (ch == '\n' || ch == '\t'))) {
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
