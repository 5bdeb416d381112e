#include "platform/basic/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/basic/error.h"

namespace platform::basic {

namespace {

// |v| as significant decimal digits d1 d2 ... dn with value d1.d2...dn x 10^exp.
struct Decimal {
    std::string digits;
    int exp = 0;
};

Decimal decompose(double magnitude, int significant) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, magnitude);
    Decimal d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    if (*p == 'e') d.exp = std::atoi(p + 1);
    return d;
}

std::string non_finite_text(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Inf" : "Inf";
}

std::string general(double v, int significant) {
    if (v == 0.0) return "0";
    if (!std::isfinite(v)) return non_finite_text(v);
    Decimal d = decompose(std::fabs(v), significant);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exp;
    std::string out = v < 0 ? "-" : "";
    // Plain form only while every shown place is significant.
    if (e > -5 && e < significant && n - 1 - e <= significant) {
        if (e >= 0) {
            for (int i = 0; i <= e; ++i) out.push_back(i < n ? d.digits[i] : '0');
            if (n > e + 1) out += "." + d.digits.substr(e + 1);
        } else {
            out += "0." + std::string(-e - 1, '0') + d.digits;
        }
        return out;
    }
    out.push_back(d.digits[0]);
    if (n > 1) out += "." + d.digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return out + exp;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int digit_value(char c, int base) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else return -1;
    return v < base ? v : -1;
}

// Value of a "&H"/"&O" literal's digits. Width: 16 bits for short literals without a
// trailing "&", else 32 bits; the top bit of the width makes the value negative.
double literal_value(uint64_t value, int digit_count, int base, bool long_suffix) {
    if (value > 0xFFFFFFFFull) raise(err::Overflow);
    const int short_digits = base == 16 ? 4 : 6;
    if (!long_suffix && digit_count <= short_digits && value <= 0xFFFF)
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(value)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

// The desktop's locale (which the toolkit applies to the whole process) may use another
// decimal separator; number texts always read with ".".
locale_t c_locale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

double to_double(const std::string& cleaned) {
    double r = ::strtod_l(cleaned.c_str(), nullptr, c_locale());
    if (std::isinf(r)) raise(err::Overflow);
    return r;
}

// Reads a literal starting at text[i] == '&'. On success sets value and moves i past it.
bool read_literal(std::string_view text, size_t& i, double& value, bool skip_blanks) {
    size_t j = i + 1;
    auto skip = [&] {
        while (skip_blanks && j < text.size() && is_blank(text[j])) ++j;
    };
    skip();
    if (j >= text.size()) return false;
    int base;
    if (text[j] == 'H' || text[j] == 'h') base = 16;
    else if (text[j] == 'O' || text[j] == 'o') base = 8;
    else return false;
    ++j;
    uint64_t v = 0;
    int count = 0;
    bool significant = false;
    bool any_digit = false;
    for (;;) {
        skip();
        if (j >= text.size()) break;
        int dv = digit_value(text[j], base);
        if (dv < 0) break;
        v = v * base + dv;
        any_digit = true;
        if (dv != 0) significant = true;
        if (significant) ++count;
        if (v > 0xFFFFFFFFull) raise(err::Overflow);
        ++j;
    }
    if (!any_digit) return false;
    size_t after_digits = j;
    bool long_suffix = false;
    skip();
    if (j < text.size() && text[j] == '&') {
        long_suffix = true;
        ++j;
    } else {
        j = after_digits;
    }
    value = literal_value(v, count, base, long_suffix);
    i = j;
    return true;
}

// Reads sign, digits, point and exponent from text[i], skipping blanks when asked.
// Returns the cleaned number text (empty when there are no digits) and moves i past it.
std::string read_decimal(std::string_view text, size_t& i, bool skip_blanks) {
    std::string out;
    size_t j = i;
    auto skip = [&] {
        while (skip_blanks && j < text.size() && is_blank(text[j])) ++j;
    };
    skip();
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
        out.push_back(text[j]);
        ++j;
    }
    bool any_digit = false;
    bool point = false;
    for (;;) {
        skip();
        if (j >= text.size()) break;
        char c = text[j];
        if (c >= '0' && c <= '9') {
            out.push_back(c);
            any_digit = true;
        } else if (c == '.' && !point) {
            out.push_back(c);
            point = true;
        } else {
            break;
        }
        ++j;
    }
    if (!any_digit) return {};
    // Exponent only when at least one digit follows it.
    size_t mark = j;
    if (j < text.size() && (text[j] == 'E' || text[j] == 'e' || text[j] == 'D' || text[j] == 'd')) {
        std::string exp = "e";
        ++j;
        skip();
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exp.push_back(text[j]);
            ++j;
        }
        bool exp_digit = false;
        for (;;) {
            skip();
            if (j >= text.size() || text[j] < '0' || text[j] > '9') break;
            exp.push_back(text[j]);
            exp_digit = true;
            ++j;
        }
        if (exp_digit) out += exp;
        else j = mark;
    }
    i = j;
    return out;
}

struct Pattern {
    int min_int = 0;
    int decimals = 0;
};

Pattern parse_pattern(std::string_view pattern) {
    Pattern p;
    bool point = false;
    for (char c : pattern) {
        if (c == '.' && !point) point = true;
        else if (c == '0' && point) ++p.decimals;
        else if (c == '0') ++p.min_int;
        else if (c == '#' && !point) {
        } else raise(err::InvalidProcedureCall, "Unsupported number pattern \"" + std::string(pattern) + "\"");
    }
    return p;
}

std::string format_with(double v, int significant, std::string_view pattern) {
    if (pattern.empty()) return general(v, significant);
    Pattern p = parse_pattern(pattern);
    if (!std::isfinite(v)) return non_finite_text(v);
    // scaled = |v| x 10^decimals as a digit string, rounded half away from zero on the
    // decimal form of v.
    std::string scaled;
    if (v != 0.0) {
        Decimal d = decompose(std::fabs(v), significant);
        const int keep = d.exp + p.decimals + 1;  // digits at or above 10^-decimals
        if (keep >= static_cast<int>(d.digits.size())) {
            scaled = d.digits + std::string(keep - d.digits.size(), '0');
        } else if (keep >= 0) {
            scaled = d.digits.substr(0, keep);
            if (d.digits[keep] >= '5') {
                int k = keep - 1;
                for (; k >= 0 && scaled[k] == '9'; --k) scaled[k] = '0';
                if (k >= 0) ++scaled[k];
                else scaled.insert(scaled.begin(), '1');
            }
        }
    }
    size_t first = scaled.find_first_not_of('0');
    scaled = first == std::string::npos ? std::string() : scaled.substr(first);
    const bool negative = v < 0 && !scaled.empty();
    if (static_cast<int>(scaled.size()) < p.decimals) scaled.insert(0, p.decimals - scaled.size(), '0');
    std::string int_part = scaled.substr(0, scaled.size() - p.decimals);
    std::string frac_part = scaled.substr(scaled.size() - p.decimals);
    if (static_cast<int>(int_part.size()) < p.min_int) int_part.insert(0, p.min_int - int_part.size(), '0');
    std::string out = negative ? "-" : "";
    out += int_part;
    if (p.decimals > 0) out += "." + frac_part;
    return out;
}

std::string with_sign_blank(std::string s) { return s[0] == '-' ? s : " " + s; }

}  // namespace

std::string general_number(double v) { return general(v, 15); }
std::string general_number(float v) { return general(static_cast<double>(v), 7); }
std::string general_number(int32_t v) { return std::to_string(v); }

std::string str_number(double v) { return with_sign_blank(general_number(v)); }
std::string str_number(float v) { return with_sign_blank(general_number(v)); }
std::string print_number(double v) { return str_number(v) + " "; }
std::string print_number(float v) { return str_number(v) + " "; }
std::string str_number(int32_t v) { return with_sign_blank(general_number(v)); }
std::string print_number(int32_t v) { return str_number(v) + " "; }

double val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i < text.size() && text[i] == '&') {
        double v = 0;
        return read_literal(text, i, v, true) ? v : 0.0;
    }
    std::string cleaned = read_decimal(text, i, true);
    return cleaned.empty() ? 0.0 : to_double(cleaned);
}

std::optional<double> parse_number(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    size_t end = text.size();
    while (end > i && is_blank(text[end - 1])) --end;
    text = text.substr(0, end);
    if (i >= text.size()) return std::nullopt;
    double v = 0;
    if (text[i] == '&') {
        if (!read_literal(text, i, v, false)) return std::nullopt;
    } else {
        std::string cleaned = read_decimal(text, i, false);
        if (cleaned.empty()) return std::nullopt;
        v = to_double(cleaned);
    }
    if (i != text.size()) return std::nullopt;
    return v;
}

double parse_number_or_raise(std::string_view text) {
    std::optional<double> v = parse_number(text);
    if (!v) raise(err::TypeMismatch);
    return *v;
}

std::string format_number(double v, std::string_view pattern) { return format_with(v, 15, pattern); }
std::string format_number(float v, std::string_view pattern) {
    return format_with(static_cast<double>(v), 7, pattern);
}

}  // namespace platform::basic
