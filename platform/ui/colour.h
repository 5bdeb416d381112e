// Colours are 32-bit numbers, red + 256 * green + 65536 * blue; with the top bit set,
// 0x80000000 + n names the system colour n.
#pragma once

#include <cstdint>

namespace platform::ui {

using Colour = int32_t;

constexpr Colour RGB(int r, int g, int b) { return Colour((r & 255) | ((g & 255) << 8) | ((b & 255) << 16)); }
constexpr Colour system_colour(int n) { return Colour(uint32_t(0x80000000u) | uint32_t(n & 0xFF)); }
constexpr bool is_system_colour(Colour c) { return (uint32_t(c) & 0x80000000u) != 0; }

namespace syscolour {
constexpr Colour ScrollBars = system_colour(0);
constexpr Colour Desktop = system_colour(1);
constexpr Colour ActiveTitleBar = system_colour(2);
constexpr Colour InactiveTitleBar = system_colour(3);
constexpr Colour MenuBar = system_colour(4);
constexpr Colour WindowBackground = system_colour(5);
constexpr Colour WindowFrame = system_colour(6);
constexpr Colour MenuText = system_colour(7);
constexpr Colour WindowText = system_colour(8);
constexpr Colour TitleBarText = system_colour(9);
constexpr Colour Highlight = system_colour(13);
constexpr Colour HighlightText = system_colour(14);
constexpr Colour ButtonFace = system_colour(15);
constexpr Colour ButtonShadow = system_colour(16);
constexpr Colour GrayText = system_colour(17);
constexpr Colour ButtonText = system_colour(18);
constexpr Colour InfoText = system_colour(23);
constexpr Colour InfoBackground = system_colour(24);
}  // namespace syscolour

// The plain RGB value that a colour shows as: system colours through a fixed light palette.
Colour resolve_colour(Colour c);

inline int red_of(Colour c) { return int(uint32_t(c) & 255); }
inline int green_of(Colour c) { return int((uint32_t(c) >> 8) & 255); }
inline int blue_of(Colour c) { return int((uint32_t(c) >> 16) & 255); }

}  // namespace platform::ui
