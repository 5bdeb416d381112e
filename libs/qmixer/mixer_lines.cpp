/*
 * Finds a destination or source line by kind and writes to its volume, mute or selector control. A
 * caller first gets a MixerLine from findDestLine or findSrcLine, then passes it with the same
 * handle to a setter, which looks the control up by type on that line, reads its details and
 * writes new ones. No lookup is cached here: the line's ID ties the steps together, and the device
 * number comes from the settings at each lookup. The selector functions work on item numbers,
 * which selectorItemFor derives from a source line.
 */
#include "libs/qmixer/mixer_lines.h"

#include "platform/mixer/mixer_device.h"
#include "platform/profile/private_profile.h"

namespace libs::qmixer {

namespace pm = platform::mixer;

namespace {

constexpr int32_t kFailed = -1;

// Asks for a single control of the type; out is assigned only on success, so callers must not use
// it after false.
bool control_of_type(MixerHandle h, const MixerLine& line, uint32_t type, pm::MixerControl& out) {
    pm::LineControls q;
    q.dwLineID = line.dwLineID;
    q.dwControlType = type;
    q.cControls = 1;
    if (pm::mixer_get_line_controls(h, q, pm::LineControlsBy::OneByType) != pm::mr::Ok || q.controls.empty())
        return false;
    out = q.controls.front();
    return true;
}

// Reads the control's one value, then writes value to all channels.
int32_t write_plain(MixerHandle h, const MixerLine& line, uint32_t type, int32_t (*value_of)(const pm::MixerControl&, int32_t),
                    int32_t arg) {
    pm::MixerControl c;
    if (!control_of_type(h, line, type, c)) return kFailed;
    pm::ControlDetails d;
    d.dwControlID = c.dwControlID;
    d.cChannels = 1;
    d.cMultipleItems = 0;
    // The value read is replaced below; the read serves as a check, since its failure ends the
    // call before anything is written.
    if (pm::mixer_get_control_details(h, d, pm::DetailsOf::Value) != pm::mr::Ok) return kFailed;
    d.values = {value_of(c, arg)};
    return pm::mixer_set_control_details(h, d) == pm::mr::Ok ? 0 : kFailed;
}

int32_t select_item(MixerHandle h, const MixerLine& line, uint32_t type, int32_t item) {
    pm::MixerControl c;
    if (!control_of_type(h, line, type, c)) return kFailed;
    pm::ControlDetails d;
    d.dwControlID = c.dwControlID;
    d.cChannels = 1;
    d.cMultipleItems = c.cMultipleItems;
    if (pm::mixer_get_control_details(h, d, pm::DetailsOf::Value) != pm::mr::Ok) return kFailed;
    // Tested before the write, so a refused item leaves the selection alone; a control with no
    // items refuses every item.
    if (item < 0 || static_cast<uint32_t>(item) >= c.cMultipleItems) return kFailed;
    // One flag for each item, with a single one set: item 2 of 4 writes 0, 0, 1, 0.
    d.values.assign(c.cMultipleItems, 0);  // sized from the control, however many items it has
    d.values[static_cast<size_t>(item)] = 1;
    return pm::mixer_set_control_details(h, d) == pm::mr::Ok ? 0 : kFailed;
}

}  // namespace

int32_t setting(std::string_view section, std::string_view key, int32_t def) {
    return platform::profile::get_private_profile_int(section, key, def, "qmixer.ini");
}

int32_t configured_device() { return setting("DEVICE", "DEVICE", 0); }

int32_t destKindToType(int32_t destKind) {
    switch (destKind) {
    case 0: return static_cast<int32_t>(pm::component::DstWaveIn);
    case 1: return static_cast<int32_t>(pm::component::DstSpeakers);
    default: return kFailed;
    }
}

// There is no range check: kind 3 gives 4099, and -1 wraps to 4095, below the source types.
int32_t srcKindToType(int32_t srcKind) {
    return static_cast<int32_t>(pm::component::SrcFirst + static_cast<uint32_t>(srcKind));
}

// The destination count comes from the configured device and not from h, so h must be that same
// device, opened.
int32_t findDestLine(MixerHandle h, int32_t destKind, MixerLine& line) {
    const int32_t device = configured_device();
    if (device < 0 || static_cast<uint32_t>(device) >= pm::mixer_get_num_devs()) return kFailed;
    pm::MixerCaps caps;
    if (pm::mixer_get_dev_caps(static_cast<uint32_t>(device), caps) != pm::mr::Ok) return kFailed;
    const int32_t type = destKindToType(destKind);
    if (type == kFailed) return kFailed;
    for (uint32_t i = 0; i < caps.cDestinations; ++i) {
        // Cleared on each pass, so that nothing from the previous destination goes into the next
        // query.
        line = MixerLine{};
        line.dwDestination = i;
        if (pm::mixer_get_line_info(h, line, pm::LineInfoBy::Destination) != pm::mr::Ok) return kFailed;
        // The first match wins. On -1, line may hold a destination of another type, so it counts
        // only when the result is 0.
        if (line.dwComponentType == static_cast<uint32_t>(type)) return 0;
    }
    return kFailed;
}

int32_t findSrcLine(MixerHandle h, int32_t destKind, int32_t srcKind, MixerLine& line) {
    MixerLine dest;
    if (findDestLine(h, destKind, dest) != 0) return kFailed;
    const uint32_t type = static_cast<uint32_t>(srcKindToType(srcKind));
    for (uint32_t s = 0; s < dest.cConnections; ++s) {
        line = MixerLine{};
        line.dwDestination = dest.dwDestination;
        line.dwSource = s;
        if (pm::mixer_get_line_info(h, line, pm::LineInfoBy::Source) != pm::mr::Ok) return kFailed;
        // The result is an index and 0 is a valid one, so callers must test for a negative value.
        if (line.dwComponentType == type) return static_cast<int32_t>(s);
    }
    return kFailed;
}

int32_t setLineVolume(MixerHandle h, const MixerLine& line, int32_t volume) {
    if (volume < 0 || volume > 100) return kFailed;
    return write_plain(
        h, line, pm::control::Volume,
        [](const pm::MixerControl& c, int32_t percent) {
            // The span is 64 bits wide because the full int32_t range would overflow 32. With
            // 0..65535 and 50 percent, 3276750 / 100 gives 32767.
            const int64_t span = int64_t{c.lMaximum} - c.lMinimum;
            return static_cast<int32_t>(c.lMinimum + span * percent / 100);
        },
        volume);
}

int32_t setLineMute(MixerHandle h, const MixerLine& line, int32_t mute) {
    return write_plain(
        h, line, pm::control::Mute, [](const pm::MixerControl&, int32_t m) { return m; }, mute);
}

int32_t selectMuxItem(MixerHandle h, const MixerLine& line, int32_t item) {
    return select_item(h, line, pm::control::Mux, item);
}

int32_t selectMixerItem(MixerHandle h, const MixerLine& line, int32_t item) {
    return select_item(h, line, pm::control::Mixer, item);
}

// A failed query also answers false, just like a missing control.
bool hasControl(MixerHandle h, const MixerLine& line, uint32_t type) {
    pm::MixerControl c;
    return control_of_type(h, line, type, c);
}

int32_t selectorItemFor(MixerHandle h, const MixerLine& line, uint32_t type, const MixerLine& source,
                        int32_t index) {
    pm::MixerControl c;
    if (!control_of_type(h, line, type, c)) return kFailed;
    pm::ControlDetails d;
    d.dwControlID = c.dwControlID;
    d.cChannels = 1;
    d.cMultipleItems = c.cMultipleItems;
    if (pm::mixer_get_control_details(h, d, pm::DetailsOf::ListText) != pm::mr::Ok) return kFailed;
    // The smaller of the two counts bounds both loops and the final index, so no item without a
    // text is read or returned.
    const auto count = static_cast<int32_t>(std::min<size_t>(d.texts.size(), c.cMultipleItems));
    // IDs are tried over the whole list before names: if item 0 has the source's name but item 2
    // its line ID, the result is 2.
    for (int32_t k = 0; k < count; ++k) {
        if (d.texts[static_cast<size_t>(k)].dwParam1 == source.dwLineID) return k;
    }
    for (int32_t k = 0; k < count; ++k) {
        const auto& name = d.texts[static_cast<size_t>(k)].szName;
        // An unnamed item must not match a source whose own name is empty.
        if (!name.empty() && (name == source.szName || name == source.szShortName)) return k;
    }
    // The source's position is the last resort: index 2 in a list of 3 is taken, index 3 gives -1.
    return index >= 0 && index < count ? index : kFailed;
}

}  // namespace libs::qmixer
