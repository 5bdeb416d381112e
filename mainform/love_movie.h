// The LOVE panel's animation in Flash1: a main timeline of two frames (0 calm, 1 the level
// above 4), the clip "/Actor" of 26 frames (0..13 the first actor, 14..25 the second) and
// the clip "/LoveLits" of 6 frames (0..5 lamps lit).
#pragma once

#include <vector>

#include "platform/ui/movie.h"

namespace mainform {

inline constexpr int32_t kActorFrames = 26;
inline constexpr int32_t kLoveLampFrames = 6;

// Gives the movie its timeline, clips and drawing.
void load_love_movie(platform::ui::Movie& movie);

// The drawing of the present frames on a stage w x h twips.
std::vector<platform::ui::DrawOp> love_movie_frame(const platform::ui::Movie& movie, float w, float h);

}  // namespace mainform
