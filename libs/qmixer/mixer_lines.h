// The library's lower layer: its settings, the kinds of destinations and sources, the
// lookup of a destination or source line of a kind on the open device, and the routines
// that set a line's volume or mute or select an item of its selector. Each returns 0 (or an
// index) when done and -1 at the first failing query; nothing is retried or shown.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/mixer/mixer_types.h"

namespace libs::qmixer {

using platform::mixer::MixerHandle;
using platform::mixer::MixerLine;

// An integer of qmixer.ini (in the system folder), read afresh at every call.
int32_t setting(std::string_view section, std::string_view key, int32_t def);
// The device to use: DEVICE of section DEVICE, default 0.
int32_t configured_device();

// Destination kind 0 is the recording destination (7), 1 the speakers (4); else -1.
int32_t destKindToType(int32_t destKind);
// 4096 + srcKind.
int32_t srcKindToType(int32_t srcKind);

// The first destination of the kind's type, into line: 0, or -1.
int32_t findDestLine(MixerHandle h, int32_t destKind, MixerLine& line);
// The first source of the kind's type under that destination, into line: its index, or -1.
int32_t findSrcLine(MixerHandle h, int32_t destKind, int32_t srcKind, MixerLine& line);

// Writes min + (max - min) * volume / 100 (truncated) to every channel of the line's volume
// control, after a read of the control; volume outside 0..100 is refused.
int32_t setLineVolume(MixerHandle h, const MixerLine& line, int32_t volume);
// Writes mute (1 muted, 0 sound on) to every channel of the line's mute control.
int32_t setLineMute(MixerHandle h, const MixerLine& line, int32_t mute);
// Selects item alone on the line's single-select (MUX) or multiple-select (MIXER) list;
// an item outside the list is refused and nothing is written.
int32_t selectMuxItem(MixerHandle h, const MixerLine& line, int32_t item);
int32_t selectMixerItem(MixerHandle h, const MixerLine& line, int32_t item);

// Whether the line has a control of the type.
bool hasControl(MixerHandle h, const MixerLine& line, uint32_t type);
// The item of the line's list of that type that stands for the source: the item naming the
// source's line ID, else the item of the source's name, else index when it is inside the
// list; -1 when none (or no such list).
int32_t selectorItemFor(MixerHandle h, const MixerLine& line, uint32_t type, const MixerLine& source,
                        int32_t index);

}  // namespace libs::qmixer
