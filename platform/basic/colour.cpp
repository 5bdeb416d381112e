#include "platform/basic/colour.h"

#include <cstdio>

#include "platform/basic/error.h"
#include "platform/basic/number_text.h"
#include "platform/basic/rounding.h"

namespace platform::basic {

namespace {

constexpr Colour kScheme[] = {
    rgb(200, 200, 200),  // scroll bar
    rgb(0, 128, 128),    // desktop
    rgb(0, 0, 128),      // active title bar
    rgb(128, 128, 128),  // inactive title bar
    rgb(192, 192, 192),  // menu bar
    rgb(255, 255, 255),  // window background
    rgb(0, 0, 0),        // window frame
    rgb(0, 0, 0),        // menu text
    rgb(0, 0, 0),        // window text
    rgb(255, 255, 255),  // title bar text
    rgb(192, 192, 192),  // active border
    rgb(192, 192, 192),  // inactive border
    rgb(128, 128, 128),  // application workspace
    rgb(0, 0, 128),      // highlight
    rgb(255, 255, 255),  // highlight text
    rgb(192, 192, 192),  // button face
    rgb(128, 128, 128),  // button shadow
    rgb(128, 128, 128),  // grey text
    rgb(0, 0, 0),        // button text
    rgb(192, 192, 192),  // inactive caption text
    rgb(255, 255, 255),  // button highlight
    rgb(64, 64, 64),     // button dark shadow
    rgb(223, 223, 223),  // button light
    rgb(0, 0, 0),        // info text
    rgb(255, 255, 225),  // info background
};

constexpr Colour kPalette[16] = {
    rgb(0, 0, 0),       rgb(0, 0, 128),     rgb(0, 128, 0),   rgb(0, 128, 128),
    rgb(128, 0, 0),     rgb(128, 0, 128),   rgb(128, 128, 0), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 255),     rgb(0, 255, 0),   rgb(0, 255, 255),
    rgb(255, 0, 0),     rgb(255, 0, 255),   rgb(255, 255, 0), rgb(255, 255, 255),
};

}  // namespace

Colour resolve_colour(Colour c) noexcept {
    if (!is_system_colour(c)) return c & 0xFFFFFF;
    int n = system_colour_index(c);
    if (n < static_cast<int>(sizeof kScheme / sizeof kScheme[0])) return kScheme[n];
    return 0;
}

Colour palette_colour(int n) {
    if (n < 0 || n > 15) raise(err::InvalidProcedureCall);
    return kPalette[n];
}

Colour colour_from_text(std::string_view text) {
    double v = 0;
    try {
        v = round_half_even(val(text));
    } catch (const Error& e) {
        if (e.number() != err::Overflow) throw;
        return 0;  // a literal or number too large for any reading
    }
    if (v >= 2147483648.0 && v <= 4294967295.0) return static_cast<Colour>(static_cast<uint32_t>(v));
    // Too large for a colour: no colour, as any other text that names none. A decision shown
    // in such a colour must still be shown, counted and drawn.
    if (v < -2147483648.0 || v > 2147483647.0) return 0;
    return clng(v);
}

std::string colour_literal(Colour c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "&H%08X&", static_cast<unsigned>(static_cast<uint32_t>(c)));
    return buf;
}

}  // namespace platform::basic
