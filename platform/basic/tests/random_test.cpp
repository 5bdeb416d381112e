/*
 * Checks that rnd() gives values from 0 up to but not including 1, whether they come from the
 * seeded generator or from a test's own source.
 */
#include "platform/basic/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform::basic {
namespace {

TEST(Random, DrawsStayInTheUnitInterval) {
    seed_random(7);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float r = rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        sum += r;
    }
    // The mean of 10000 even draws strays by about 0.003, so 0.02 leaves ample room.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    // Int(rnd * 8) reaches every value 0..7.
    int seen = 0;
    for (int i = 0; i < 1000; ++i) seen |= 1 << static_cast<int>(std::floor(rnd() * 8));
    // Each value sets its own bit, so 0xFF means that all eight came up.
    EXPECT_EQ(seen, 0xFF);
}

TEST(Random, ScriptedDrawsForTests) {
    double script[] = {0.25, 1.0, -0.5};
    int i = 0;
    set_random_for_tests([&] { return script[i++]; });
    EXPECT_EQ(rnd(), 0.25f);
    EXPECT_LT(rnd(), 1.0f);  // clamped below 1
    EXPECT_EQ(rnd(), 0.0f);
    // An empty function brings the generator back; one more scripted draw would read past the
    // array.
    set_random_for_tests({});
    EXPECT_LT(rnd(), 1.0f);
}

}  // namespace
}  // namespace platform::basic
