// The rules of a LOVE segment, apart from the controls they drive: the band shares and their
// three sums, the love level's steps, the love run, the actor's next state and frame, the
// verdict, the top love level and the lamp frame. The LOVE path applies them in its order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ui/colour.h"

namespace testrun {

inline constexpr int kLoveBands = 16;

// Shares 1..16 in percent of the band sum, and the low (1-3), middle (11-13) and high
// (14-16) sums. A sum of 0 gives no shares at all.
struct BandShareResult {
    std::array<double, kLoveBands + 1> Share{};  // element 0 unused
    double low = 0, middle = 0, high = 0;
};
std::optional<BandShareResult> BandShares(const double* bands, int n);

// The level after one segment's rules, each step added in double and stored as a float,
// held between -1 and 5.
float next_love_level(float level, bool boost, double spec_extra, double middle, double spec_res1);

// The run of segments with result 3 above 7: 1, 0, 1, 0, ... Returns the new run and
// whether the segment counts as one of the run.
struct LoveRunStep {
    int32_t run = 0;
    bool counted = false;
};
LoveRunStep next_love_run(int32_t run, double spec_res3);

// The actor's next state (0 none, else 0..5 as the movie knows them; none and 0 alike)
// and the frame to show, one based. random() is a fresh uniform draw in [0, 1) each call.
struct ActorStep {
    int32_t state = 0;
    int32_t frame = 1;
};
ActorStep next_actor(int32_t state, float level, int32_t love_run, int16_t actor_set,
                     const std::function<float()>& random);

// The verdict's text number and colour for a level.
struct LoveVerdict {
    int32_t text = 60;
    platform::ui::Colour colour = platform::ui::RGB(125, 125, 125);
};
LoveVerdict love_verdict(float level);

// The top level after a segment: the level rounded half to even when it passes the top.
int16_t next_max_love_level(int16_t max_level, float level);

// The frame of "/LoveLits": the level rounded down, -1..5.
int32_t love_lamp_frame(float level);

}  // namespace testrun
