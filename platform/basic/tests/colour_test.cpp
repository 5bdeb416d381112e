#include "platform/basic/colour.h"

#include <gtest/gtest.h>

#include "platform/basic/tests/error_of.h"

namespace platform::basic {
namespace {

using testing::error_of;

TEST(Colour, FromText) {
    struct Case {
        const char* text;
        Colour colour;
    } cases[] = {
        {"&H00C0FFC0&", rgb(0xC0, 0xFF, 0xC0)},
        {"&H008D5C4E&", rgb(0x4E, 0x5C, 0x8D)},
        {"12648384", rgb(0xC0, 0xFF, 0xC0)},
        {" 255 ", rgb(255, 0, 0)},
        {"&HFF&", rgb(255, 0, 0)},
        {"&H8000000F&", system_colour(15)},
        {"2147483663", system_colour(15)},  // 2147483648 + 15 written in decimal
        {"-2147483633", system_colour(15)},
        {"", 0},
        {"red", 0},
        {"4294967295", static_cast<Colour>(0xFFFFFFFFu)},
        {"-2147483648", static_cast<Colour>(0x80000000u)},
        // Too large for a colour: no colour, as for other text.
        {"4294967296", 0},
        {"99999999999", 0},
        {"-2147483649", 0},
        {"&HFFFFFFFFFF", 0},
        {"1e10", 0},
        {"1e400", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(colour_from_text(c.text), c.colour) << '"' << c.text << '"';
}

TEST(Colour, LiteralRoundTrips) {
    for (Colour c : {rgb(0xC0, 0xFF, 0xC0), rgb(0, 0, 0), rgb(255, 255, 255), system_colour(9)})
        EXPECT_EQ(colour_from_text(colour_literal(c)), c) << colour_literal(c);
    EXPECT_EQ(colour_literal(rgb(0xC0, 0xFF, 0xC0)), "&H00C0FFC0&");
    EXPECT_EQ(colour_literal(system_colour(18)), "&H80000012&");
}

TEST(Colour, SystemColoursAndPalette) {
    Colour c = system_colour(syscolour::ButtonFace);
    EXPECT_TRUE(is_system_colour(c));
    EXPECT_EQ(system_colour_index(c), 15);
    EXPECT_FALSE(is_system_colour(rgb(255, 255, 255)));
    EXPECT_EQ(resolve_colour(c), rgb(192, 192, 192));
    EXPECT_EQ(resolve_colour(system_colour(syscolour::ButtonText)), rgb(0, 0, 0));
    EXPECT_EQ(resolve_colour(system_colour(200)), 0);
    EXPECT_EQ(resolve_colour(rgb(1, 2, 3)), rgb(1, 2, 3));

    EXPECT_EQ(palette_colour(0), rgb(0, 0, 0));
    EXPECT_EQ(palette_colour(1), rgb(0, 0, 128));
    EXPECT_EQ(palette_colour(6), rgb(128, 128, 0));
    EXPECT_EQ(palette_colour(12), rgb(255, 0, 0));
    EXPECT_EQ(palette_colour(14), rgb(255, 255, 0));
    EXPECT_EQ(palette_colour(15), rgb(255, 255, 255));
    EXPECT_EQ(error_of([] { palette_colour(16); }), 5);
    EXPECT_EQ(red_of(rgb(1, 2, 3)), 1);
    EXPECT_EQ(green_of(rgb(1, 2, 3)), 2);
    EXPECT_EQ(blue_of(rgb(1, 2, 3)), 3);
}

}  // namespace
}  // namespace platform::basic
