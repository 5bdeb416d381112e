// The five rated rows of a LOVE test that the end-of-test report and the profile both write:
// mean r1, mean middle-band share, love-run share and mean high-band share against fixed
// bounds, and the highest love level reached.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace testrun {

// The rating of a value: text 37 inside the bounds, 58 below the lower, 59 above the upper
// (both strict).
int32_t love_rating_text(double value, double lower, double upper);

// The love level row's text: 60 up to level 1, 61 for 2 and 3, 62 for 4 and 63 from 5 on.
int32_t love_level_text(int16_t max_love_level);

// Rows 64..68, each its row text and its rating, each line ending in CR LF. The caller makes
// sure more than five LOVE segments were counted.
std::string love_rating_lines(const std::array<double, 13>& stats, int16_t max_love_level);

}  // namespace testrun
