// What the user is told at start when an earlier run that did not end left the card
// changed: how many settings were put back, how many were changed again since and left,
// how many entries named another card, and a restore file that could not be read. Each
// count is one sentence, in the singular for one; "" when there is nothing to tell.
#pragma once

#include <string>

#include "platform/mixer/mixer_restore.h"

namespace mixer {

std::string put_back_note_text(const platform::mixer::PutBack& put_back);

}  // namespace mixer
