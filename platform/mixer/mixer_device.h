// The mixer device interface: device count and capabilities, open and close, line
// information by destination, source or line ID, a line's controls (all, one by ID, one by
// type), and control details read and written with a channel count and items, over the
// installed mixer system. Every call answers with a result code (mixer_types.h) and
// changes nothing when it fails.
#pragma once

#include <cstdint>

#include "platform/mixer/mixer_types.h"

namespace platform::mixer {

// Number of mixer devices of the installed system (0 with none installed).
uint32_t mixer_get_num_devs();
// BadDeviceId for a device at or past the count.
MixerResult mixer_get_dev_caps(uint32_t device, MixerCaps& caps);
MixerResult mixer_open(MixerHandle& handle, uint32_t device);
// InvalidHandle for a handle that is not open.
MixerResult mixer_close(MixerHandle handle);

// By destination: line.dwDestination in. By source: line.dwDestination and line.dwSource in.
// By line ID: line.dwLineID in. The whole record out. InvalidLine for a line that is not there.
MixerResult mixer_get_line_info(MixerHandle handle, MixerLine& line, LineInfoBy by);

// All: the line's controls; q.cControls must be the line's count (InvalidParam otherwise).
// One by ID: q.dwControlID in, the control and its line's ID (q.dwLineID) out. One by type:
// the first control of q.dwControlType on line q.dwLineID. For one, q.cControls must be 1.
// InvalidLine for a missing line, InvalidControl for a missing control.
MixerResult mixer_get_line_controls(MixerHandle handle, LineControls& q, LineControlsBy by);

// Reads the values or the item names of a control (see ControlDetails). InvalidParam for a
// channel count other than 1 or the line's, or an item count other than the control's
// (0 for a plain control, which has no item names).
MixerResult mixer_get_control_details(MixerHandle handle, ControlDetails& d, DetailsOf of);

// Writes d.values, sized as a read would give them; with one channel for all every channel
// is written, with one channel block per channel of a list control the first block counts.
// On/off values are taken as 0 or not 0. InvalidParam for wrong counts, a meter, or a
// single-select list (MUX) with other than exactly one item set; InvalidValue for a value
// outside the control's bounds.
MixerResult mixer_set_control_details(MixerHandle handle, const ControlDetails& d);

}  // namespace platform::mixer
