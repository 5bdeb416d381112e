// What the device layer tells the restore record around each write (inside the layer only).
#pragma once

#include "platform/mixer/mixer_system.h"

namespace platform::mixer::restore_hook {

// Before a write of the control: keeps its values and saves the list when it is the
// control's first change in this record.
void before_write(MixerCard& card, const MixerControl& control);
// After a write that went through: keeps what the control holds now.
void after_write(MixerCard& card, const MixerControl& control);

}  // namespace platform::mixer::restore_hook
