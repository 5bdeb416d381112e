#include "platform/ui/colour.h"

namespace platform::ui {

Colour resolve_colour(Colour c) {
    if (!is_system_colour(c)) return Colour(uint32_t(c) & 0xFFFFFFu);
    static constexpr Colour palette[] = {
        RGB(212, 208, 200),  // 0 scroll bars
        RGB(58, 110, 165),   // 1 desktop
        RGB(10, 36, 106),    // 2 active title bar
        RGB(128, 128, 128),  // 3 inactive title bar
        RGB(212, 208, 200),  // 4 menu bar
        RGB(255, 255, 255),  // 5 window background
        RGB(0, 0, 0),        // 6 window frame
        RGB(0, 0, 0),        // 7 menu text
        RGB(0, 0, 0),        // 8 window text
        RGB(255, 255, 255),  // 9 title bar text
        RGB(212, 208, 200),  // 10 active border
        RGB(212, 208, 200),  // 11 inactive border
        RGB(128, 128, 128),  // 12 application workspace
        RGB(10, 36, 106),    // 13 highlight
        RGB(255, 255, 255),  // 14 highlight text
        RGB(212, 208, 200),  // 15 button face
        RGB(128, 128, 128),  // 16 button shadow
        RGB(128, 128, 128),  // 17 grey text
        RGB(0, 0, 0),        // 18 button text
        RGB(212, 208, 200),  // 19 inactive title bar text
        RGB(255, 255, 255),  // 20 3D highlight
        RGB(64, 64, 64),     // 21 3D dark shadow
        RGB(212, 208, 200),  // 22 3D light
        RGB(0, 0, 0),        // 23 tool tip text
        RGB(255, 255, 225),  // 24 tool tip background
    };
    const uint32_t n = uint32_t(c) & 0xFFu;
    return n < sizeof(palette) / sizeof(palette[0]) ? palette[n] : RGB(0, 0, 0);
}

}  // namespace platform::ui
