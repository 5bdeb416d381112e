// What the device layer tells the restore record around each write (inside the layer only).
#pragma once

#include "platform/mixer/mixer_system.h"

namespace platform::mixer::restore_hook {

// Before a write of values to the control: saves the list with the values about to be
// written (and, at the control's first change in this record, its values before), so that a
// crash between the write and the next save still finds the control as the program's own.
void before_write(MixerCard& card, const MixerControl& control, const std::vector<int32_t>& values);
// After a write that went through: keeps what the control holds now.
void after_write(MixerCard& card, const MixerControl& control);

}  // namespace platform::mixer::restore_hook
