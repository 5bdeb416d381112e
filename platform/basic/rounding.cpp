#include "platform/basic/rounding.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/basic/error.h"

namespace platform::basic {

namespace {

// Checks a whole-valued double against [lo, hi]; NaN never fits.
int64_t checked_whole(double r, double lo, double hi) {
    if (!(r >= lo && r <= hi)) raise(err::Overflow);
    return static_cast<int64_t>(r);
}

}  // namespace

double int_floor(double v) noexcept { return std::floor(v); }
double fix_trunc(double v) noexcept { return std::trunc(v); }

int16_t cint(double v) { return static_cast<int16_t>(checked_whole(round_half_even(v), -32768.0, 32767.0)); }
int32_t clng(double v) {
    return static_cast<int32_t>(checked_whole(round_half_even(v), -2147483648.0, 2147483647.0));
}
uint8_t cbyte(double v) { return static_cast<uint8_t>(checked_whole(round_half_even(v), 0.0, 255.0)); }

float csng(double v) {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(v)) return static_cast<float>(v);
    float f = static_cast<float>(v);
    if (std::isinf(f)) raise(err::Overflow);
    return f;
}

void raise_overflow() { raise(err::Overflow); }

int32_t floor32(double v) {
    return static_cast<int32_t>(checked_whole(std::floor(v), -2147483648.0, 2147483647.0));
}
int16_t trunc16(double v) { return static_cast<int16_t>(checked_whole(std::trunc(v), -32768.0, 32767.0)); }
int32_t trunc32(double v) {
    return static_cast<int32_t>(checked_whole(std::trunc(v), -2147483648.0, 2147483647.0));
}

int32_t narrow32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) raise(err::Overflow);
    return static_cast<int32_t>(v);
}
uint8_t narrow8(int64_t v) {
    if (v < 0 || v > 255) raise(err::Overflow);
    return static_cast<uint8_t>(v);
}

int32_t int_div(double a, double b) {
    int64_t x = clng(a);
    int64_t y = clng(b);
    if (y == 0) raise(err::DivisionByZero);
    return narrow32(x / y);
}

int16_t int_div16(int16_t a, int16_t b) {
    if (b == 0) raise(err::DivisionByZero);
    return narrow16(static_cast<int32_t>(a) / b);
}

int32_t int_mod(double a, double b) {
    int64_t x = clng(a);
    int64_t y = clng(b);
    if (y == 0) raise(err::DivisionByZero);
    return static_cast<int32_t>(x % y);
}

}  // namespace platform::basic
