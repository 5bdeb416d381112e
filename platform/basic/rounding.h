// Rounding and checked narrowing of numbers as the program does them.
// A floating value stored in an integer is rounded half to even; a value that does not fit
// the target width raises error 6 (overflow).
#pragma once

#include <cmath>
#include <cstdint>

namespace platform::basic {

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); the
// sign of a zero result is that of v. In line: the scans call it for every position.
// The same for 0 <= v < 2^52, without the checks, for per-sample loops: adding 2^52 leaves
// no fraction bits, so the sum is rounded to a whole number the way the arithmetic rounds,
// half to even, and taking 2^52 away again is exact. Below 0 the result is at most 0, not
// always whole.
inline double round_half_even_in_range(double v) noexcept {
    constexpr double kNoFraction = 4503599627370496.0;  // 2^52
    return (v + kNoFraction) - kNoFraction;
}
inline double round_half_even(double v) noexcept {
    // From 2^52 on every double is whole, and NaN and the infinities fail the test: all come
    // back as they are.
    const double m = std::fabs(v);
    if (!(m < 4503599627370496.0)) return v;
    return std::copysign(round_half_even_in_range(m), v);
}
// Largest whole number not above v (Int: -2.5 -> -3).
double int_floor(double v) noexcept;
// Cuts toward zero (Fix: -2.5 -> -2).
double fix_trunc(double v) noexcept;

// Stored in an integer: rounded half to even, error 6 when it does not fit (or is NaN).
int16_t cint(double v);
int32_t clng(double v);
uint8_t cbyte(double v);
// To a 32-bit float; error 6 when the magnitude is beyond the float range.
float csng(double v);

// Raises error 6; for the in-line conversions below.
[[noreturn]] void raise_overflow();

// Whole-number conversions that round down or cut toward zero instead, with the same checks.
// floor16 is in line: the scan control rescales every sample with it.
inline int16_t floor16(double v) {
    if (!(v >= -32768.0 && v < 32768.0)) raise_overflow();  // NaN too
    auto whole = static_cast<int32_t>(v);                   // cut toward zero
    if (static_cast<double>(whole) > v) --whole;
    return static_cast<int16_t>(whole);
}
int32_t floor32(double v);
int16_t trunc16(double v);
int32_t trunc32(double v);

// Checked narrowing of integers (error 6). narrow16 is in line: the Vorn gate stores every
// sample through it.
inline int16_t narrow16(int64_t v) {
    if (v < -32768 || v > 32767) raise_overflow();
    return static_cast<int16_t>(v);
}
int32_t narrow32(int64_t v);
uint8_t narrow8(int64_t v);

// Integer division: both operands are first rounded half to even to 32 bits, the quotient
// is cut toward zero. Divisor 0 raises error 11; a quotient that does not fit raises 6.
int32_t int_div(double a, double b);
int16_t int_div16(int16_t a, int16_t b);
// Remainder with the sign of the dividend, operands rounded as for int_div (error 11 for 0).
int32_t int_mod(double a, double b);

}  // namespace platform::basic
