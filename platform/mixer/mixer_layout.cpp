/*
 * Turns a card's lines and controls, as a backend listed them, into a numbered layout, and finds
 * lines and controls in it by those numbers. finish_layout must run before the lookups, since the
 * IDs they compare are set there. find_control gives a place made of indexes, which line_of and
 * control_at turn back into the records. The value checks at raw_values_fit look only at a
 * control's type and bounds, not at the layout.
 */
#include "platform/mixer/mixer_layout.h"

namespace platform::mixer {

namespace {

void finish_line(MixerLine& line, uint32_t d, uint32_t s, bool source, size_t controls,
                 uint32_t& next_id, std::vector<LayoutControl>& list) {
    line.dwDestination = d;
    line.dwSource = source ? s : 0;
    line.dwLineID = source ? source_line_id(d, s) : destination_line_id(d);
    // A line the backend marked as disconnected is not made active; its other flags stay.
    line.fdwLine = (line.fdwLine & linef::Disconnected) ? line.fdwLine : (line.fdwLine | linef::Active);
    if (source) line.fdwLine |= linef::Source;
    line.cControls = static_cast<uint32_t>(controls);
    for (auto& c : list) {
        // The counter runs on across lines, so control IDs are unique in the whole card. With 2
        // controls on the first destination and 3 on its first source, they get 0 to 1 and 2 to 4.
        c.control.dwControlID = next_id++;
        if (is_list_control(c.control)) {
            c.control.cMultipleItems = static_cast<uint32_t>(c.items.size());
            c.control.fdwControl |= controlf::Multiple;
        }
    }
}

}  // namespace

// The class bits of the type decide, so a new list type of that class needs no change here.
bool is_list_control(const MixerControl& c) {
    return (c.dwControlType & control::ClassMask) == control::ClassList;
}
bool is_switch_control(const MixerControl& c) {
    return (c.dwControlType & control::ClassMask) == control::ClassSwitch;
}
bool is_meter_control(const MixerControl& c) {
    return (c.dwControlType & control::ClassMask) == control::ClassMeter;
}

// The number of values is not compared with the line's channels or the list's items, except that
// none at all is refused; the caller checks that. For a MUX {0,1,0} fits, while {1,1,0} and
// {0,0,0} do not.
bool raw_values_fit(const MixerControl& c, const std::vector<int32_t>& raw) {
    if (is_meter_control(c) || raw.empty()) return false;
    const bool on_off = is_list_control(c) || is_switch_control(c) || c.dwControlType == control::Button;
    int32_t set = 0;
    for (const int32_t v : raw) {
        if (on_off ? (v != 0 && v != 1) : (v < c.lMinimum || v > c.lMaximum)) return false;
        set += v != 0;
    }
    const bool single_select = c.dwControlType == control::Mux || c.dwControlType == control::SingleSelect;
    return !single_select || set == 1;
}

// Run it once per layout: a second run would take the line IDs already in the items for source
// indexes.
void finish_layout(MixerLayout& layout) {
    uint32_t next_id = 0;
    layout.caps.cDestinations = static_cast<uint32_t>(layout.destinations.size());
    for (uint32_t d = 0; d < layout.destinations.size(); ++d) {
        auto& dest = layout.destinations[d];
        dest.line.line.cConnections = static_cast<uint32_t>(dest.sources.size());
        finish_line(dest.line.line, d, 0, false, dest.line.controls.size(), next_id, dest.line.controls);
        for (uint32_t s = 0; s < dest.sources.size(); ++s) {
            auto& src = dest.sources[s];
            src.line.cConnections = 0;
            src.line.dwTargetType = dest.line.line.dwTargetType;
            finish_line(src.line, d, s, true, src.controls.size(), next_id, src.controls);
        }
        // Comes after the source loop because it copies the line IDs set there. In destination 1
        // an item with index 2 gets 2 * 65536 + 1 = 131073. Only the destination's own controls
        // are resolved; items of a source's list controls stay as the backend gave them.
        for (auto& c : dest.line.controls) {
            for (auto& item : c.items) {
                if (item.dwParam1 < dest.sources.size()) {
                    const auto& src = dest.sources[item.dwParam1].line;
                    item.dwParam1 = src.dwLineID;
                    item.dwParam2 = src.dwComponentType;
                } else {
                    item.dwParam1 = 0xFFFFFFFFu;
                    item.dwParam2 = 0;
                }
            }
        }
    }
}

// The pointer leads into the layout, so it holds only while the layout lives and its lists are not
// changed; null means no such line.
const LayoutLine* find_line(const MixerLayout& layout, uint32_t line_id) {
    for (const auto& dest : layout.destinations) {
        if (dest.line.line.dwLineID == line_id) return &dest.line;
        for (const auto& src : dest.sources) {
            if (src.line.dwLineID == line_id) return &src;
        }
    }
    return nullptr;
}

// Walks in the order in which finish_layout gave out the IDs.
std::optional<ControlPlace> find_control(const MixerLayout& layout, uint32_t control_id) {
    for (uint32_t d = 0; d < layout.destinations.size(); ++d) {
        const auto& dest = layout.destinations[d];
        for (uint32_t i = 0; i < dest.line.controls.size(); ++i) {
            if (dest.line.controls[i].control.dwControlID == control_id) return ControlPlace{d, std::nullopt, i};
        }
        for (uint32_t s = 0; s < dest.sources.size(); ++s) {
            const auto& src = dest.sources[s];
            for (uint32_t i = 0; i < src.controls.size(); ++i) {
                if (src.controls[i].control.dwControlID == control_id) return ControlPlace{d, s, i};
            }
        }
    }
    return std::nullopt;
}

// The place must come from the same layout: at() throws std::out_of_range for an index that is not
// there.
const LayoutLine& line_of(const MixerLayout& layout, const ControlPlace& place) {
    const auto& dest = layout.destinations.at(place.destination);
    return place.source ? dest.sources.at(*place.source) : dest.line;
}

const LayoutControl& control_at(const MixerLayout& layout, const ControlPlace& place) {
    return line_of(layout, place).controls.at(place.index);
}

}  // namespace platform::mixer
