// Numbers as text and text as numbers, the same on every locale: the decimal separator is
// always ".". One formatter serves every text the program builds from a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::basic {

// General number format: up to 15 significant digits for a Double, 7 for a Single, no
// trailing zeros, "." as separator; exponent form ("1E-05", "1.5E+15") for very small or
// very large magnitudes and where the plain form would need more digits than are significant.
std::string general_number(double v);
std::string general_number(float v);
std::string general_number(int32_t v);
inline std::string general_number(int16_t v) { return general_number(static_cast<int32_t>(v)); }
inline std::string general_number(uint8_t v) { return general_number(static_cast<int32_t>(v)); }

// Str: the general number with a blank in front of a number that is not negative (" 5", "-5").
std::string str_number(double v);
std::string str_number(float v);
// A number printed on a line of a text file: Str plus one trailing blank (" 5 ", "-5 ").
std::string print_number(double v);
std::string print_number(float v);
std::string str_number(int32_t v);
std::string print_number(int32_t v);

// Val: the leading number of a text, 0 when the text does not begin with one. Blanks, tabs
// and line breaks are skipped wherever they stand ("1 2" is 12). Accepts an optional sign,
// digits, "." and an exponent (E or D), or a literal "&H..." (hexadecimal) or "&O..." (octal).
// A literal of up to four hexadecimal (six octal) digits is a 16-bit value and one with a
// trailing "&" or more digits a 32-bit value, so "&HFFFF" is -1 and "&HFFFF&" is 65535.
// A magnitude beyond the Double range raises error 6.
double val(std::string_view text);
inline double val(const char* text) { return val(std::string_view(text)); }
inline double val(const std::string& text) { return val(std::string_view(text)); }

// Strict reading of a whole text as a number (blanks around it allowed), as conversions of
// a text do: empty when the text is not a number. "&H"/"&O" literals are accepted.
std::optional<double> parse_number(std::string_view text);
// Same, raising error 13 (type mismatch) when the text is not a number.
double parse_number_or_raise(std::string_view text);

// Format with a digit pattern such as "0", "0.0", "0.00" or "00000.0": as many decimals as
// the pattern has digit places after the point, at least as many integer digits as it has
// zeros before it ("#" places add none). Rounds half away from zero on the decimal form of
// the value (15 significant digits for a Double, 7 for a Single). An empty pattern gives the
// general number. A pattern with other characters raises error 5.
std::string format_number(double v, std::string_view pattern);
std::string format_number(float v, std::string_view pattern);
inline std::string format_number(int32_t v, std::string_view pattern) {
    return format_number(static_cast<double>(v), pattern);
}

}  // namespace platform::basic
