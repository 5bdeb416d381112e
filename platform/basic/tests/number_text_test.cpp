/*
 * Checks numbers turned into text and text turned back into numbers. general_number, str_number
 * and print_number write without a pattern and format_number with one, while val and parse_number
 * read, the first leniently and the second strictly. Tables pair each input with the exact result,
 * and error_of compares failures by number: 5 for a refused pattern, 6 for a value that does not
 * fit, 13 for text that is not a number.
 */
#include "platform/basic/number_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/basic/tests/error_of.h"
#include "platform/basic/tests/test_locale.h"

namespace platform::basic {
namespace {

using testing::error_of;

// Exponent form takes over at both ends of the scale: 123456789012345 fills the 15 digits and
// stays plain while 1e15 needs a sixteenth, and 0.0001 stays plain while 0.00001 does not. Zeros
// at the end are dropped, and a negative zero shows no sign.
TEST(GeneralNumber, DoubleShowsUpToFifteenDigits) {
    struct Case {
        double in;
        const char* out;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1, "-1"},
        {0.33, "0.33"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123.456, "123.456"},
        {0.1 + 0.2, "0.3"},  // 0.30000000000000004 on 15 digits
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.000025, "-2.5E-05"},
        {1.0 / 60, "1.66666666666667E-02"},  // plain form would need 16 places
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e100, "1E+100"},
        {999999999999999.9, "1E+15"},  // rounding carries into a new digit
    };
    for (const Case& c : cases) EXPECT_EQ(general_number(c.in), c.out) << c.out;
}

TEST(GeneralNumber, SingleShowsUpToSevenDigits) {
    struct Case {
        float in;
        const char* single;
        const char* as_double;  // the same value widened to a Double
    } cases[] = {
        {0.1f, "0.1", "0.100000001490116"},
        {45296.13f, "45296.13", "45296.12890625"},  // seconds since midnight in trace lines
        {1234567.0f, "1234567", "1234567"},
        {12345678.0f, "1.234568E+07", "12345678"},
        {1.0f / 3, "0.3333333", "0.333333343267441"},
        {1.0f / 60, "1.666667E-02", "1.66666675359011E-02"},
        {-2.5f, "-2.5", "-2.5"},
        {0.00001f, "1E-05", "9.99999974737875E-06"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(general_number(c.in), c.single) << c.single;
        // Widening is exact, so the Double form brings out the float's own binary error, which
        // seven digits hide: 0.1f becomes 0.100000001490116.
        EXPECT_EQ(general_number(static_cast<double>(c.in)), c.as_double) << c.single;
    }
    EXPECT_EQ(general_number(int16_t{-32768}), "-32768");
    // A uint8_t is a character type in C++, so it needs care to come out as digits.
    EXPECT_EQ(general_number(uint8_t{255}), "255");
}

// Both put a blank where a minus sign would stand, and print_number adds one more blank behind the
// number, whatever its sign.
TEST(GeneralNumber, StrAndPrintLeaveRoomForTheSign) {
    EXPECT_EQ(str_number(5.0), " 5");
    EXPECT_EQ(str_number(-5.0), "-5");
    EXPECT_EQ(str_number(0.25f), " 0.25");
    EXPECT_EQ(print_number(75.0), " 75 ");
    EXPECT_EQ(print_number(-1.5f), "-1.5 ");
    EXPECT_EQ(print_number(int16_t{0}), " 0 ");
    EXPECT_EQ(str_number(-32768), "-32768");
}

// val takes the number at the front, stops without an error at the first character that does not
// fit, and gives 0 when there is no number. A hexadecimal literal takes its sign from its width:
// &HFFFF is 16 bits and gives -1, while the closing & makes it a Long, 65535. At 32 bits the sign
// bit counts in both forms: &H80000005& is 2147483653 - 4294967296 = -2147483643. The letter d
// marks an exponent just as e does.
TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* in;
        double out;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"  12.5 kHz", 12.5},
        {"825", 825},
        {"-3", -3},
        {"+3", 3},
        {"--3", 0},
        {"- 3", -3},  // blanks inside are skipped
        {"1 2 3", 123},
        {"\t\n7", 7},
        {".5", 0.5},
        {"-.5e1x", -5},
        {"1e3", 1000},
        {"1E+2", 100},
        {"2d2", 200},
        {"1e", 1},  // an exponent without digits is not part of the number
        {"1.2.3", 1.2},
        {"1,5", 1},  // the separator is always "."
        {".", 0},
        {"&H10", 16},
        {"&h1f", 31},
        {"&HFFFF", -1},  // short literal: 16 bits
        {"&HFFFF&", 65535},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&H00C0FFC0&", 12648384},
        {"&H80000005&", -2147483643.0},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&Hxyz", 0},
        {"&", 0},
        {"x12", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(val(c.in), c.out) << '"' << c.in << '"';
    // Unreadable text gives 0, but a number that is too large raises overflow: 1e400 is beyond a
    // Double, and nine hexadecimal digits are beyond 32 bits.
    EXPECT_EQ(error_of([] { val("1e400"); }), 6);
    EXPECT_EQ(error_of([] { val("&H100000000"); }), 6);
}

// Here the number must fill the whole text. Blanks may surround it but not split it, so "1 2" is
// refused although val skips blanks between digits.
TEST(ParseNumber, AcceptsOnlyAWholeNumber) {
    struct Case {
        const char* in;
        bool ok;
        double out;
    } cases[] = {
        {"12", true, 12},      {" 12.5 ", true, 12.5}, {"-0.25", true, -0.25}, {"1E-05", true, 1e-5},
        {"&H10", true, 16},    {"&HFF&", true, 255},   {"", false, 0},         {"   ", false, 0},
        {"12abc", false, 0},   {"1 2", false, 0},      {"abc", false, 0},      {"1,5", false, 0},
        {"-", false, 0},       {"&H", false, 0},       {"&HFF& x", false, 0},
    };
    for (const Case& c : cases) {
        std::optional<double> got = parse_number(c.in);
        EXPECT_EQ(got.has_value(), c.ok) << '"' << c.in << '"';
        // A wrong has_value is reported above without ending the test, so this guard keeps an
        // empty optional from being read.
        if (got && c.ok) {
            EXPECT_EQ(*got, c.out) << c.in;
        }
    }
    EXPECT_EQ(error_of([] { parse_number_or_raise("twelve"); }), 13);
    EXPECT_EQ(parse_number_or_raise("7"), 7);
}

// Halves go away from zero, not to the even neighbour as in cint. The rounding works on the
// decimal digits of the value: 1.005 is stored as slightly less, yet gives 1.01. Zeros before the
// point set a least width that leaves out the sign, so 12 gives 00012.0 while 1234567.89 keeps all
// its seven digits. With # in that place, a lone zero before the point is dropped.
TEST(Format, PatternsRoundHalfAwayOnTheDecimalForm) {
    struct Case {
        double in;
        const char* pattern;
        const char* out;
    } cases[] = {
        {0, "0", "0"},
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {0.4, "0", "0"},
        {-0.4, "0", "0"},  // no sign on a zero
        {-0.04, "0.0", "0.0"},
        {1234.5678, "0", "1235"},
        {0.05, "0.0", "0.1"},
        {0.15, "0.0", "0.2"},      // the binary value is below a half; its decimal form is not
        {2.675, "0.00", "2.68"},   // likewise
        {1.005, "0.00", "1.01"},
        {9.96, "0.0", "10.0"},
        {-9.96, "0.0", "-10.0"},
        {123.456, "0.00", "123.46"},
        {7, "0.00", "7.00"},
        {123.45, "00000.0", "00123.5"},
        {12, "00000.0", "00012.0"},  // an issue's stress in the ranking list
        {-12.34, "00000.0", "-00012.3"},
        {1234567.89, "00000.0", "1234567.9"},
        {0.004, "0.00", "0.00"},
        {0.005, "0.00", "0.01"},
        {1e-20, "0.0", "0.0"},
        {99.5, "0", "100"},
        {0.5, "#.0", ".5"},
        {1.0 / 3, "", "0.333333333333333"},  // no pattern: general number
    };
    for (const Case& c : cases) EXPECT_EQ(format_number(c.in, c.pattern), c.out) << c.in << " " << c.pattern;
}

TEST(Format, SingleRoundsOnItsSevenDigits) {
    // 2.675f is 2.67499995..., whose 7-digit form 2.675 rounds up; as a Double it rounds down.
    EXPECT_EQ(format_number(2.675f, "0.00"), "2.68");
    EXPECT_EQ(format_number(static_cast<double>(2.675f), "0.00"), "2.67");
    EXPECT_EQ(format_number(45296.13f, "0.0"), "45296.1");
    EXPECT_EQ(format_number(int32_t{42}, "00000.0"), "00042.0");
}

// The C library takes its decimal sign from the thread's locale, so number code built on strtod or
// printf would change its results here. The strtod line comes first to show that the comma is
// active; without that, the other checks could pass and prove nothing.
TEST(NumberText, TheDesktopsDecimalSeparatorChangesNothing) {
    // A decimal comma, as many desktops have it.
    testing::TestLocale comma("xx_COMMA", "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                                          "grouping 3;3\nEND LC_NUMERIC\n");
    // Without localedef there is no locale to test under, so the test is skipped, not failed.
    if (!comma) GTEST_SKIP() << "no locale can be built here";
    EXPECT_EQ(std::strtod("12.5", nullptr), 12.0);  // the locale is in force for the C library
    EXPECT_EQ(val("12.5 kHz"), 12.5);
    EXPECT_EQ(val("825"), 825);
    EXPECT_EQ(val("-.5e1"), -5);
    EXPECT_EQ(val("12,5"), 12);
    EXPECT_EQ(parse_number("0.25"), 0.25);
    // The comma stays foreign even where it is the local decimal sign: the strict reader refuses
    // it, and val above stops in front of it.
    EXPECT_EQ(parse_number("0,25"), std::nullopt);
    EXPECT_EQ(general_number(0.33), "0.33");
    EXPECT_EQ(general_number(45296.13f), "45296.13");
    EXPECT_EQ(general_number(1.0 / 60), "1.66666666666667E-02");
    EXPECT_EQ(format_number(123.456, "0.00"), "123.46");
}

// A pattern outside the supported forms raises error 5 and gives no partial result. The # is
// accepted before the point, as in "#.0", but "0.#" is refused.
TEST(Format, UnknownPatternIsRefused) {
    for (const char* p : {"0.0%", "x", "0..0", "0.#"}) EXPECT_EQ(error_of([&] { format_number(1.0, p); }), 5) << p;
}

}  // namespace
}  // namespace platform::basic
