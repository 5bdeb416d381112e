/*
 * Checks rounding and the range checks made when a value goes into a narrower type.
 * round_half_even, int_floor and fix_trunc stay in double; cint, clng and cbyte round to even and
 * then check the range, while the floor, trunc and narrow functions check it after their own step.
 * int_div and int_mod round their operands before dividing. A result that does not fit raises
 * error 6, and a zero divisor raises 11.
 */
#include "platform/basic/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/basic/tests/error_of.h"

namespace platform::basic {
namespace {

using testing::error_of;

// The three functions part on negative values: -1.5 gives -2 to even, -2 by floor and -1 by
// cutting. At 1e15 doubles are 1/8 apart, so 1e15 + 0.5 is stored exactly and is a true half.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in, even, floor, trunc;
    } cases[] = {
        {0.5, 0, 0, 0},       {1.5, 2, 1, 1},      {2.5, 2, 2, 2},      {3.5, 4, 3, 3},
        {-0.5, 0, -1, 0},     {-1.5, -2, -2, -1},  {-2.5, -2, -3, -2},  {2.4999, 2, 2, 2},
        {2.5001, 3, 2, 2},    {-2.7, -3, -3, -2},  {1e15 + 0.5, 1e15, 1e15, 1e15},
    };
    for (const Case& c : cases) {
        // This comparison takes -0.0 and 0 as equal, so the table says nothing about the sign of a
        // zero result.
        EXPECT_EQ(round_half_even(c.in), c.even) << c.in;
        EXPECT_EQ(int_floor(c.in), c.floor) << c.in;
        EXPECT_EQ(fix_trunc(c.in), c.trunc) << c.in;
    }
    EXPECT_FALSE(std::signbit(round_half_even(0.4)));
}

// The in-line rounding gives exactly what rounding away from zero and then mending the
// halves gives, sign of zero included, on halves, their neighbours, large values and specials.
TEST(Rounding, InLineFormMatchesRoundingWithMendedHalves) {
    // std::round sends halves away from zero. A distance of exactly 0.5 marks such a half, and
    // doubling the rounded half of v gives the even neighbour: 2.5 first gives 3, then 2 *
    // round(1.25) = 2.
    auto reference = [](double v) {
        if (!std::isfinite(v)) return v;
        double r = std::round(v);
        if (std::fabs(r - v) == 0.5) r = 2.0 * std::round(v / 2.0);
        return r;
    };
    // 0.49999999999999994 is the last double below a half, and adding 0.5 to it already gives 1,
    // which defeats rounding by add and cut. 4503599627370495.5 is the last half there is, as
    // doubles from 2^52 on have no fraction.
    std::vector<double> values = {0.0, -0.0, 0.49999999999999994, -0.49999999999999994, 4503599627370495.5,
                                  -4503599627370495.5, 4503599627370496.0, 9007199254740993.0, 1e300, -1e300,
                                  std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (int i = -40000; i <= 40000; ++i) {
        const double half = i + 0.5;
        values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9), i * 0.1, i * 1.7});
    }
    // The fixed start value makes every run test the same bit patterns, so a failure can be
    // repeated.
    uint64_t x = 88172645463325252ull;  // xorshift: any bit pattern of a double
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        double d;
        std::memcpy(&d, &x, sizeof d);
        values.push_back(d);
    }
    for (double v : values) {
        const double want = reference(v), got = round_half_even(v);
        // NaN is unequal even to itself and has many bit patterns, so being NaN is all that is
        // asked.
        if (std::isnan(v)) {
            ASSERT_TRUE(std::isnan(got));
            continue;
        }
        // Comparing the bytes tells -0.0 from 0.0, which == would not.
        ASSERT_EQ(std::memcmp(&want, &got, sizeof got), 0) << std::hexfloat << v << " gave " << got << " not " << want;
    }
}

TEST(Rounding, InLineFloorToSixteenBitsRoundsDownAndChecksTheWidth) {
    // The range applies to the floored value: 32767.99 fits as 32767, but -32768.01 becomes -32769
    // and does not. Even -1e-300 has to go down to -1.
    for (double v : {-32768.0, -32767.5, -2.5, -1.0, -0.5, -0.0, 0.0, 0.49, 1.0, 2.5, 32767.0, 32767.99, -1e-300}) {
        EXPECT_EQ(floor16(v), static_cast<int16_t>(std::floor(v))) << v;
    }
    // NaN fails every comparison, so a range check has to be written in such a way that NaN counts
    // as outside.
    for (double v : {-32768.01, 32768.0, 1e10, -1e10, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(error_of([&] { floor16(v); }), 6) << v;
}

TEST(Rounding, StoringInIntegersChecksTheWidth) {
    // Values at the edges: rounding decides whether they fit.
    EXPECT_EQ(cint(32767.4), 32767);
    EXPECT_EQ(cint(-32768.5), -32768);  // half to even keeps it in range
    EXPECT_EQ(cint(2.5), 2);
    EXPECT_EQ(clng(-2147483648.4), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(cbyte(255.4), 255);
    EXPECT_EQ(cbyte(-0.5), 0);
    // The even neighbour of 32767.5 is 32768, one too many, whereas 32767.4 above still fits.
    for (double v : {32767.5, -32769.0, 1e10, std::nan("")}) EXPECT_EQ(error_of([&] { cint(v); }), 6) << v;
    for (double v : {2147483647.5, -2147483649.0}) EXPECT_EQ(error_of([&] { clng(v); }), 6) << v;
    for (double v : {255.5, -0.6}) EXPECT_EQ(error_of([&] { cbyte(v); }), 6) << v;
    // The largest float is about 3.4e38; a larger value raises an error and does not turn into
    // infinity.
    EXPECT_EQ(error_of([] { csng(1e39); }), 6);
    EXPECT_EQ(csng(0.1), 0.1f);
}

TEST(Rounding, FloorAndTruncateIntoIntegers) {
    EXPECT_EQ(floor16(-0.01), -1);
    EXPECT_EQ(trunc16(-0.99), 0);
    EXPECT_EQ(floor32(2.99), 2);
    EXPECT_EQ(trunc32(-2.99), -2);
    // The same input overflows or fits depending on direction: floor takes -32768.5 to -32769,
    // cutting takes it to -32768.
    EXPECT_EQ(error_of([] { floor16(-32768.5); }), 6);
    EXPECT_EQ(trunc16(-32768.5), -32768);
    EXPECT_EQ(error_of([] { trunc32(2147483648.0); }), 6);
}

TEST(Rounding, NarrowingRaisesOverflow) {
    EXPECT_EQ(narrow16(-32768), -32768);
    EXPECT_EQ(narrow32(2147483647LL), 2147483647);
    EXPECT_EQ(narrow8(255), 255);
    EXPECT_EQ(error_of([] { narrow16(32768); }), 6);
    EXPECT_EQ(error_of([] { narrow32(-2147483649LL); }), 6);
    EXPECT_EQ(error_of([] { narrow8(-1); }), 6);
}

// 9.6 by 3.4 becomes 10 by 3, which is 3 with 1 left over, and 7 by 2.5 becomes 7 by 2. The
// quotient is cut toward zero and the remainder has the sign of the dividend: -7 by 2 gives -3 and
// -1, while 7 by -2 gives -3 and 1.
TEST(Rounding, IntegerDivisionRoundsOperandsThenCuts) {
    struct Case {
        double a, b;
        int32_t quotient, remainder;
    } cases[] = {
        {7, 2, 3, 1},     {-7, 2, -3, -1}, {7, -2, -3, 1},  {2.5, 1, 2, 0},  // 2.5 rounds to 2
        {3.5, 1, 4, 0},   {7, 2.5, 3, 1},  {9.6, 3.4, 3, 1}, {0.4, 3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int_div(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
        EXPECT_EQ(int_mod(c.a, c.b), c.remainder) << c.a << " mod " << c.b;
    }
    EXPECT_EQ(error_of([] { int_div(1, 0.4); }), 11);  // 0.4 rounds to 0
    EXPECT_EQ(error_of([] { int_mod(1, 0); }), 11);
    // The quotient 2147483648 is one above the 32-bit range, and the plain C++ division would be
    // undefined, so this case must be caught beforehand.
    EXPECT_EQ(error_of([] { int_div(-2147483648.0, -1); }), 6);
    EXPECT_EQ(int_div16(-32767, 2), -16383);
    EXPECT_EQ(error_of([] { int_div16(-32768, -1); }), 6);
    EXPECT_EQ(error_of([] { int_div16(1, 0); }), 11);
}

}  // namespace
}  // namespace platform::basic
