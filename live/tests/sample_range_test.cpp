#include "live/sample_range.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace live {
namespace {

// Every 16-bit sample against the distance of its coarse value, for thresholds the line can
// hold: ordinary ones, none or negative, wider than the range, and offsets at either end.
TEST(SampleRangeTest, HoldsExactlyTheSamplesWhoseCoarseValueIsNearEnough) {
    struct Case {
        int32_t centre, threshold;
    };
    const Case cases[] = {{0, 1},   {0, 2},    {0, 0},     {0, -3},   {1, 4},    {-1, 4},   {3, 1},
                          {-3, 1},  {0, 128},  {0, 300},   {127, 5},  {-128, 5}, {200, 90}, {-200, 90},
                          {0, 2147483647}, {-2147483647, 2147483647}, {12, -2147483647}};
    for (const int32_t unit : {128, 256}) {
        for (const Case& c : cases) {
            const auto below = SampleRange::nearer_than(c.centre, c.threshold, unit);
            const auto within = SampleRange::at_most(c.centre, c.threshold, unit);
            for (int32_t s = -32768; s <= 32767; ++s) {
                const int64_t distance = std::llabs(static_cast<int64_t>(s / unit) - c.centre);
                ASSERT_EQ(below.holds(s), distance < c.threshold)
                    << "unit " << unit << " centre " << c.centre << " threshold " << c.threshold << " sample " << s;
                ASSERT_EQ(within.holds(s), distance <= c.threshold)
                    << "unit " << unit << " centre " << c.centre << " threshold " << c.threshold << " sample " << s;
            }
        }
    }
}

}  // namespace
}  // namespace live
