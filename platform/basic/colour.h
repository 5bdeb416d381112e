// Colours: 32-bit numbers red + 256 x green + 65536 x blue. A number with the top bit set
// (2147483648 + n) names system colour n. Colour texts are decimal or "&H00BBGGRR&".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::basic {

using Colour = int32_t;

constexpr Colour rgb(int red, int green, int blue) noexcept {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int red_of(Colour c) noexcept { return c & 0xFF; }
constexpr int green_of(Colour c) noexcept { return (c >> 8) & 0xFF; }
constexpr int blue_of(Colour c) noexcept { return (c >> 16) & 0xFF; }

// System colour n (0..30) as a colour number.
constexpr Colour system_colour(int n) noexcept {
    return static_cast<Colour>(0x80000000u | static_cast<uint32_t>(n & 0xFF));
}
constexpr bool is_system_colour(Colour c) noexcept { return (static_cast<uint32_t>(c) & 0x80000000u) != 0; }
constexpr int system_colour_index(Colour c) noexcept { return static_cast<int>(static_cast<uint32_t>(c) & 0xFFu); }

// Names of the system colours the program uses.
namespace syscolour {
constexpr int ScrollBar = 0, Desktop = 1, ActiveTitleBar = 2, InactiveTitleBar = 3, MenuBar = 4,
              WindowBackground = 5, WindowFrame = 6, MenuText = 7, WindowText = 8, TitleBarText = 9,
              ActiveBorder = 10, InactiveBorder = 11, ApplicationWorkspace = 12, Highlight = 13,
              HighlightText = 14, ButtonFace = 15, ButtonShadow = 16, GrayText = 17, ButtonText = 18,
              InactiveCaptionText = 19, ButtonHighlight = 20, ButtonDarkShadow = 21, ButtonLight = 22,
              InfoText = 23, InfoBackground = 24;
}

// The plain colour that a colour number shows: itself, or for a system colour the value of
// the standard light desktop scheme (unknown indices give black).
Colour resolve_colour(Colour c) noexcept;

// Entry n (0..15) of the standard 16-colour palette: 0 black, 1 dark blue, 2 dark green,
// 3 dark cyan, 4 dark red, 5 dark magenta, 6 brown, 7 light grey, 8 dark grey, 9 blue,
// 10 green, 11 cyan, 12 red, 13 magenta, 14 yellow, 15 white. Error 5 outside 0..15.
Colour palette_colour(int n);

// Colour from its text by the numeric-literal rules of val(): "&H00C0FFC0&" and "12648384"
// both work, other text gives 0. A decimal text from 2147483648 to 4294967295 gives the
// colour with the top bit set. A value beyond 32 bits ("4294967296", "&HFFFFFFFFFF", "1e10")
// is no colour either and gives 0.
Colour colour_from_text(std::string_view text);
// "&H00C0FFC0&": eight upper-case hexadecimal digits between "&H" and "&".
std::string colour_literal(Colour c);

}  // namespace platform::basic
