/*
 * Works out the figures of one LOVE segment from the arguments alone and keeps no state, so the
 * caller holds the level, run, actor state and top level and passes them back for the next
 * segment. The middle band share feeds the level, and the level and run then decide the actor's
 * step.
 */
#include "testrun/love_rules.h"

#include <cmath>

#include "platform/basic/rounding.h"

namespace testrun {

std::optional<BandShareResult> BandShares(const double* bands, int n) {
    double sum = 0;
    // Bands are read from element 1, so the array must hold n + 1 values.
    for (int i = 1; i <= n; ++i) sum += bands[i];
    if (sum == 0 || !std::isfinite(sum)) return std::nullopt;
    BandShareResult r;
    for (int i = 1; i <= n && i <= kLoveBands; ++i) r.Share[static_cast<size_t>(i)] = bands[i] / sum * 100;
    const auto& s = r.Share;
    r.low = s[1] + s[2] + s[3];
    r.middle = s[11] + s[12] + s[13];
    r.high = s[14] + s[15] + s[16];
    return r;
}

float next_love_level(float level, bool boost, double spec_extra, double middle, double spec_res1) {
    auto add = [&](double change) { level = static_cast<float>(static_cast<double>(level) + change); };
    // The steps add up: middle 55 passes three tests for 0.4, and spec_res1 above 40 adds another
    // 0.3.
    if (boost) add(0.3);
    if (spec_extra > 9.5) add(0.1);
    if (middle > 32) add(0.1);
    if (middle > 37) add(0.1);
    if (middle > 50) add(0.2);
    if (middle < 17) add(-0.1);
    if (spec_res1 > 40 && middle > 40) add(0.3);
    if (level < -1) level = -1;
    if (level > 5) level = 5;
    return level;
}

LoveRunStep next_love_run(int32_t run, double spec_res3) {
    LoveRunStep r;
    if (spec_res3 > 7) {
        r.run = run + 1;
        r.counted = true;
    }
    // The second segment in a row resets the run to 0 but still returns counted as true.
    if (r.run == 2) r.run = 0;
    return r;
}

ActorStep next_actor(int32_t state, float level, int32_t love_run, int16_t actor_set,
                     const std::function<float()>& random) {
    const int32_t s = state;
    int32_t n = 0;  // none
    if (s < 3) n = s + 1 == 3 ? 0 : s + 1;
    // Level 2.5 lets draws 0, 1 and 2 of 0..7 win, a chance of 3 in 8.
    if (s != 3 && level > 1) {
        const double r = std::floor(static_cast<double>(random()) * 8);
        if (r < level) n = 3;
    }
    // Later tests override earlier ones, so state 3 with a level above 2 gives 4 even when the run
    // asks for 5.
    if (love_run == 1) n = 5;
    if (s == 3 && level > 2) n = 4;

    ActorStep a;
    a.state = n;
    const bool second = actor_set == 1;
    switch (n) {
    case 3: a.frame = second ? 24 : 13; break;
    case 4: a.frame = second ? 25 : 13; break;
    case 5: a.frame = second ? 22 : 11; break;
    default: {
        const double draw = static_cast<double>(random());
        a.frame = second ? 16 + 2 * static_cast<int32_t>(std::floor(draw * 3))
                         : 1 + 2 * static_cast<int32_t>(std::floor(draw * 4));
    }
    }
    return a;
}

LoveVerdict love_verdict(float level) {
    LoveVerdict v;
    if (level > 1) v = {126, platform::ui::RGB(255, 255, 255)};
    if (level > 2.5) v = {127, platform::ui::RGB(255, 125, 125)};
    if (level > 4) v = {63, platform::ui::RGB(255, 0, 0)};
    return v;
}

int16_t next_max_love_level(int16_t max_level, float level) {
    if (level > max_level) return static_cast<int16_t>(platform::basic::round_half_even(level));
    return max_level;
}

// Floor matters below zero: -0.5 gives -1, where a plain cast would give 0.
int32_t love_lamp_frame(float level) { return static_cast<int32_t>(std::floor(level)); }

}  // namespace testrun
