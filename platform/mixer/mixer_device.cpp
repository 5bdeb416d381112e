/*
 * Answers mixer queries and changes by turning a handle into a card of the installed system and
 * checking the request against that card's layout. A system must be installed before a device can
 * be opened, and the handle from mixer_open then leads later calls to its card through one shared
 * table. Results go into the caller's record only after the last check has passed. Writes also go
 * through the restore hook, before and after the card's own write. The shared state has no lock,
 * so calls must not overlap across threads.
 */
#include "platform/mixer/mixer_device.h"

#include <map>

#include "platform/mixer/mixer_restore_hook.h"
#include "platform/mixer/mixer_system.h"

namespace platform::mixer {

namespace {

// Not owned: the system must outlive its installation, so install another or null before
// destroying it.
MixerSystem* installed = nullptr;
// Points into the installed system's cards; several handles may lead to the same card.
std::map<MixerHandle, MixerCard*> open_handles;
MixerHandle last_handle = 0;

MixerCard* card_of(MixerHandle handle) {
    const auto it = open_handles.find(handle);
    return it == open_handles.end() ? nullptr : it->second;
}

MixerCard* device_card(uint32_t device) {
    if (!installed || device >= installed->device_count()) return nullptr;
    return installed->device(device);
}

// These list types hold exactly one chosen item; other lists may have any number set.
bool is_single_select(const MixerControl& c) {
    return c.dwControlType == control::Mux || c.dwControlType == control::SingleSelect;
}

// The checks shared by reads and writes of details; Ok and the control's place when they pass.
MixerResult check_details(MixerCard& card, const ControlDetails& d, const MixerControl*& control,
                          uint32_t& line_channels) {
    // On a stereo line a count of 2 passes, 1 passes only if the card accepts one value for all
    // channels, and 3 is refused. A line that states 0 channels is treated as having 1, so callers
    // can rely on at least one value.
    const auto place = find_control(card.layout(), d.dwControlID);
    if (!place) return mr::InvalidControl;
    control = &control_at(card.layout(), *place).control;
    line_channels = std::max<uint32_t>(1, line_of(card.layout(), *place).line.cChannels);
    if (d.cChannels == 1) {
        if (line_channels > 1 && !card.accepts_uniform()) return mr::InvalidParam;
    } else if (d.cChannels != line_channels) {
        return mr::InvalidParam;
    }
    const uint32_t items = is_list_control(*control) ? control->cMultipleItems : 0;
    if (d.cMultipleItems != items) return mr::InvalidParam;
    return mr::Ok;
}

}  // namespace

MixerSystem* mixer_system() { return installed; }

// The table is emptied because its pointers belong to the system being replaced; a handle from
// before then gets InvalidHandle.
void set_mixer_system(MixerSystem* system) {
    installed = system;
    open_handles.clear();
}

uint32_t mixer_get_num_devs() { return installed ? installed->device_count() : 0; }

MixerResult mixer_get_dev_caps(uint32_t device, MixerCaps& caps) {
    MixerCard* card = device_card(device);
    if (!card) return mr::BadDeviceId;
    if (const MixerResult r = card->before_query(); r != mr::Ok) return r;
    caps = card->layout().caps;
    return mr::Ok;
}

MixerResult mixer_open(MixerHandle& handle, uint32_t device) {
    MixerCard* card = device_card(device);
    if (!card) return mr::BadDeviceId;
    if (const MixerResult r = card->before_query(); r != mr::Ok) return r;
    if (const MixerResult r = card->open(); r != mr::Ok) return r;
    // Zero is never given out, and once the counter has wrapped round, numbers still open are
    // passed over, so that a new handle cannot take over an old one's entry.
    do {
        ++last_handle;
    } while (last_handle == 0 || open_handles.count(last_handle));
    open_handles[last_handle] = card;
    handle = last_handle;
    return mr::Ok;
}

MixerResult mixer_close(MixerHandle handle) {
    MixerCard* card = card_of(handle);
    if (!card) return mr::InvalidHandle;
    // Balances the one open() made for this handle; other handles on the same card stay in the
    // table.
    card->close();
    open_handles.erase(handle);
    return mr::Ok;
}

MixerResult mixer_get_line_info(MixerHandle handle, MixerLine& line, LineInfoBy by) {
    MixerCard* card = card_of(handle);
    if (!card) return mr::InvalidHandle;
    if (by != LineInfoBy::Destination && by != LineInfoBy::Source && by != LineInfoBy::LineId)
        return mr::InvalidFlag;
    if (const MixerResult r = card->before_query(); r != mr::Ok) return r;
    const auto& dests = card->layout().destinations;
    const LayoutLine* found = nullptr;
    // A line ID is looked up across the whole layout, while the other two ways use indexes, which
    // are checked against the sizes before use. For a destination query dwSource is ignored.
    if (by == LineInfoBy::LineId) {
        found = find_line(card->layout(), line.dwLineID);
    } else if (line.dwDestination < dests.size()) {
        const auto& dest = dests[line.dwDestination];
        if (by == LineInfoBy::Destination) found = &dest.line;
        else if (line.dwSource < dest.sources.size()) found = &dest.sources[line.dwSource];
    }
    if (!found) return mr::InvalidLine;
    line = found->line;
    return mr::Ok;
}

MixerResult mixer_get_line_controls(MixerHandle handle, LineControls& q, LineControlsBy by) {
    MixerCard* card = card_of(handle);
    if (!card) return mr::InvalidHandle;
    if (by != LineControlsBy::All && by != LineControlsBy::OneById && by != LineControlsBy::OneByType)
        return mr::InvalidFlag;
    if (const MixerResult r = card->before_query(); r != mr::Ok) return r;
    const MixerLayout& layout = card->layout();
    // A control ID is unique within the card, so the line given by the caller is not consulted but
    // filled in.
    if (by == LineControlsBy::OneById) {
        if (q.cControls != 1) return mr::InvalidParam;
        const auto place = find_control(layout, q.dwControlID);
        if (!place) return mr::InvalidControl;
        q.dwLineID = line_of(layout, *place).line.dwLineID;
        q.controls = {control_at(layout, *place).control};
        return mr::Ok;
    }
    const LayoutLine* line = find_line(layout, q.dwLineID);
    if (!line) return mr::InvalidLine;
    if (by == LineControlsBy::All) {
        // The caller states the count beforehand, normally from cControls of the line's info; a
        // line without controls takes 0 and gives an empty list.
        if (q.cControls != line->controls.size()) return mr::InvalidParam;
        q.controls.clear();
        for (const auto& c : line->controls) q.controls.push_back(c.control);
        return mr::Ok;
    }
    if (q.cControls != 1) return mr::InvalidParam;
    for (const auto& c : line->controls) {
        if (c.control.dwControlType == q.dwControlType) {
            q.controls = {c.control};
            return mr::Ok;
        }
    }
    return mr::InvalidControl;
}

MixerResult mixer_get_control_details(MixerHandle handle, ControlDetails& d, DetailsOf of) {
    MixerCard* card = card_of(handle);
    if (!card) return mr::InvalidHandle;
    if (of != DetailsOf::Value && of != DetailsOf::ListText) return mr::InvalidFlag;
    if (const MixerResult r = card->before_query(); r != mr::Ok) return r;
    const MixerControl* control = nullptr;
    uint32_t line_channels = 1;
    if (const MixerResult r = check_details(*card, d, control, line_channels); r != mr::Ok) return r;
    const bool list = is_list_control(*control);
    if (of == DetailsOf::ListText) {
        if (!list) return mr::InvalidParam;
        // check_details has already found this ID in the same layout, so the place is there. The
        // names repeat per channel: 2 channels and 3 items give 6 texts.
        const auto place = find_control(card->layout(), d.dwControlID);
        const auto& items = control_at(card->layout(), *place).items;
        d.texts.clear();
        for (uint32_t ch = 0; ch < d.cChannels; ++ch) d.texts.insert(d.texts.end(), items.begin(), items.end());
        return mr::Ok;
    }
    std::vector<int32_t> raw;
    if (const MixerResult r = card->read(*control, raw); r != mr::Ok) return r;
    // A card gives one value per item for a list, whatever the channel count, and one per channel
    // otherwise. Another size is refused before d.values is touched, which also makes raw.front()
    // below valid.
    const size_t expected = list ? control->cMultipleItems : line_channels;
    if (raw.size() != expected) return mr::Error;
    d.values.clear();
    if (list) {
        // A list has one state for all channels, so its block is repeated: {0,1,0} asked for with
        // 2 channels becomes {0,1,0,0,1,0}. For a plain control asked for with one channel, the
        // first channel's value stands for the line.
        for (uint32_t ch = 0; ch < d.cChannels; ++ch) d.values.insert(d.values.end(), raw.begin(), raw.end());
    } else if (d.cChannels == 1) {
        d.values = {raw.front()};
    } else {
        d.values = raw;
    }
    return mr::Ok;
}

MixerResult mixer_set_control_details(MixerHandle handle, const ControlDetails& d) {
    MixerCard* card = card_of(handle);
    if (!card) return mr::InvalidHandle;
    if (const MixerResult r = card->before_query(); r != mr::Ok) return r;
    const MixerControl* control = nullptr;
    uint32_t line_channels = 1;
    if (const MixerResult r = check_details(*card, d, control, line_channels); r != mr::Ok) return r;
    const bool list = is_list_control(*control);
    const size_t per_channel = list ? control->cMultipleItems : 1;
    // Must come before the block copy and front() below, which rely on this size. A list of 4
    // items with 2 channels needs 8 values, of which the first 4 are used.
    if (d.values.size() != size_t{d.cChannels} * per_channel) return mr::InvalidParam;
    if (is_meter_control(*control)) return mr::InvalidParam;

    std::vector<int32_t> raw;
    if (list) {
        raw.assign(d.values.begin(), d.values.begin() + static_cast<std::ptrdiff_t>(per_channel));
        int32_t set = 0;
        // Made 0 or 1 before counting, so that {0,5,0} counts as one item set and the card and the
        // restore hook see the same form.
        for (auto& v : raw) {
            v = v != 0 ? 1 : 0;
            set += v;
        }
        if (is_single_select(*control) && set != 1) return mr::InvalidParam;
    } else {
        // One value is spread over the line's channels: 70 on a stereo line becomes {70,70}.
        // Out-of-range values are refused, not clamped, and nothing has reached the card by then.
        raw = d.cChannels == 1 ? std::vector<int32_t>(line_channels, d.values.front()) : d.values;
        for (auto& v : raw) {
            if (is_switch_control(*control) || control->dwControlType == control::Button) {
                v = v != 0 ? 1 : 0;
            } else if (v < control->lMinimum || v > control->lMaximum) {
                return mr::InvalidValue;
            }
        }
    }
    // The order matters: the hook reads the card's present values and saves them before they are
    // overwritten, so that a crash after the write can still be undone. The second call reads back
    // what the card really holds, and is left out when the write failed.
    restore_hook::before_write(*card, *control, raw);
    const MixerResult written = card->write(*control, raw);
    if (written == mr::Ok) restore_hook::after_write(*card, *control);
    return written;
}

}  // namespace platform::mixer
