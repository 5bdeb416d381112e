// Colours are 32-bit numbers, red + 256 * green + 65536 * blue; with the top bit set,
// 0x80000000 + n names the system colour n. The numbers come from platform/basic; here
// they are spelt as the controls use them.
#pragma once

#include <cstdint>

#include "platform/basic/colour.h"

namespace platform::ui {

using Colour = platform::basic::Colour;
using platform::basic::blue_of;
using platform::basic::green_of;
using platform::basic::is_system_colour;
using platform::basic::red_of;
using platform::basic::resolve_colour;
using platform::basic::system_colour;

constexpr Colour RGB(int r, int g, int b) { return platform::basic::rgb(r, g, b); }

namespace syscolour {
namespace n = platform::basic::syscolour;
constexpr Colour WindowBackground = system_colour(n::WindowBackground);
constexpr Colour WindowText = system_colour(n::WindowText);
constexpr Colour TitleBarText = system_colour(n::TitleBarText);
constexpr Colour Highlight = system_colour(n::Highlight);
constexpr Colour HighlightText = system_colour(n::HighlightText);
constexpr Colour ButtonFace = system_colour(n::ButtonFace);
constexpr Colour ButtonShadow = system_colour(n::ButtonShadow);
constexpr Colour GrayText = system_colour(n::GrayText);
constexpr Colour ButtonText = system_colour(n::ButtonText);
constexpr Colour InfoText = system_colour(n::InfoText);
constexpr Colour InfoBackground = system_colour(n::InfoBackground);
}  // namespace syscolour

}  // namespace platform::ui
