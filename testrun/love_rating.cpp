/*
 * Turns the collected sums of a LOVE test into localised report lines: each mean or share is
 * compared with fixed bounds, the outcome picks a text number, and FR_EZLOC supplies the words.
 */
#include "testrun/love_rating.h"

#include "localisation/fr_ezloc.h"

namespace testrun {

namespace {
std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }
}  // namespace

int32_t love_rating_text(double value, double lower, double upper) {
    int32_t n = 37;
    if (value < lower) n = 58;
    if (value > upper) n = 59;
    return n;
}

int32_t love_level_text(int16_t max_love_level) {
    if (max_love_level <= 1) return 60;
    if (max_love_level <= 3) return 61;
    if (max_love_level == 4) return 62;
    return 63;
}

std::string love_rating_lines(const std::array<double, 13>& s, int16_t max_love_level) {
    const double n = s[12];
    struct Row {
        int32_t text;
        double value, lower, upper;
    };
    std::string lines;
    // s[12] divides these four rows and must not be 0. With s[12] = 10 and s[11] = 3 the share is
    // 30, above 20, so row 66 gets text 59.
    for (const Row& r : {Row{64, s[10] / n, 15, 35}, Row{65, s[7] / n, 13, 32}, Row{66, s[11] / n * 100, 5, 20},
                         Row{67, s[9] / n, 10, 27}})
        lines += text(r.text) + text(love_rating_text(r.value, r.lower, r.upper)) + "\r\n";
    lines += text(68) + text(love_level_text(max_love_level)) + "\r\n";
    return lines;
}

}  // namespace testrun
