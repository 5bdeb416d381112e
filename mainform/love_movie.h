// The LOVE panel's animation in Flash1: a main timeline of two frames (0 calm, 1 the level
// above 4), the clip "/Actor" of 26 frames (0..13 the first actor, 14..25 the second) and
// the clip "/LoveLits" of 6 frames (0..5 lamps lit).
// The actor's poses are short moves that end on a stop frame, so a play from a pose's first
// frame shows the pose and holds it until the next play; no pose runs into the next one or
// into the other actor. Frames counted from 0:
//   first actor   0 at rest; 0-1, 2-3, 4-5, 6-7 standing; 8-9 spare; 10-11 a heart held out; 12-13 arms
//                 raised, a big heart
//   second actor  14 at rest; 15-16, 17-18, 19-20 standing; 21-22 a heart held out; 23 arms
//                 raised (a pose of one frame); 24-25 arms raised, a big heart
// Two small spots in the stage's top left corner, in the two actors' colours, choose the
// actor: a click sends the command "ACT" with "M" (the first) or "F" (the second). The
// spot of the actor on the stage is ringed in white.
#pragma once

#include <array>
#include <vector>

#include "platform/ui/movie.h"

namespace mainform {

inline constexpr int32_t kActorFrames = 26;
inline constexpr int32_t kLoveLampFrames = 6;
inline constexpr int32_t kSecondActorFrame = 14;
inline constexpr std::array<int32_t, 14> kActorStopFrames = {1, 3, 5, 7, 9, 11, 13, 14, 16, 18, 20, 22, 23, 25};

// The frame on which a play of "/Actor" from the given frame stops.
int32_t actor_stop_frame(int32_t frame);

// Gives the movie its timeline, clips and drawing.
void load_love_movie(platform::ui::Movie& movie);

// The drawing of the present frames on a stage w x h twips.
std::vector<platform::ui::DrawOp> love_movie_frame(const platform::ui::Movie& movie, float w, float h);

}  // namespace mainform
