// What one mixer card holds, as the device layer answers its queries: destinations, each
// with its own controls and its source lines, each line with its controls and a list
// control with its items. A backend builds the layout and finish_layout numbers it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/mixer/mixer_types.h"

namespace platform::mixer {

struct LayoutControl {
    MixerControl control;
    std::vector<ListText> items;  // one per list item; their dwParam1 hold source indexes until
                                  // finish_layout turns them into line IDs (see below)
};

struct LayoutLine {
    MixerLine line;
    std::vector<LayoutControl> controls;
};

struct LayoutDestination {
    LayoutLine line;
    std::vector<LayoutLine> sources;
};

struct MixerLayout {
    MixerCaps caps;
    std::vector<LayoutDestination> destinations;
};

// Line IDs: destination d is 0xFFFF0000 + d, source s of destination d is s * 65536 + d.
constexpr uint32_t destination_line_id(uint32_t d) { return 0xFFFF0000u + d; }
constexpr uint32_t source_line_id(uint32_t d, uint32_t s) { return s * 65536u + d; }

// Numbers the layout: destination and source indexes, line IDs, flags, connection and
// control counts, control IDs dense from 0 in walk order (a destination's controls, then
// each of its sources' controls), item counts. An item's dwParam1 names the source of its
// destination by index on the way in and by line ID on the way out (its dwParam2 becomes
// that line's component type); an index past the sources leaves the item naming no line
// (dwParam1 0xFFFFFFFF).
void finish_layout(MixerLayout& layout);

// Where a control or a line sits in a finished layout.
struct ControlPlace {
    uint32_t destination = 0;
    std::optional<uint32_t> source;  // none for a destination's own control
    uint32_t index = 0;              // among its line's controls
};
const LayoutLine* find_line(const MixerLayout& layout, uint32_t line_id);
std::optional<ControlPlace> find_control(const MixerLayout& layout, uint32_t control_id);
const LayoutLine& line_of(const MixerLayout& layout, const ControlPlace& place);
const LayoutControl& control_at(const MixerLayout& layout, const ControlPlace& place);

// Whether a control holds a value per list item, and whether its values are on/off.
bool is_list_control(const MixerControl& c);
bool is_switch_control(const MixerControl& c);
bool is_meter_control(const MixerControl& c);
// Whether raw values (one per channel, or per item) are what a card's write of the control
// may be given, as the device layer checks them: no meter, on/off and list values 0 or 1,
// a single-select list with exactly one item set, other values within the control's bounds.
bool raw_values_fit(const MixerControl& c, const std::vector<int32_t>& raw);

}  // namespace platform::mixer
