/*
 * Opens the device and walks its destinations and their sources, stopping at the first match. A
 * device that cannot be queried or opened counts as having no wave line.
 */
#include "platform/mixer/wave_line.h"

#include "platform/mixer/mixer_device.h"

namespace platform::mixer {

namespace {

// The query's success is the answer; the control it describes is not looked at.
bool has_volume(MixerHandle h, const MixerLine& line) {
    LineControls q;
    q.dwLineID = line.dwLineID;
    q.dwControlType = control::Volume;
    q.cControls = 1;
    return mixer_get_line_controls(h, q, LineControlsBy::OneByType) == mr::Ok;
}

bool speakers_have_wave_line(MixerHandle h, uint32_t destinations) {
    for (uint32_t d = 0; d < destinations; ++d) {
        MixerLine dest;
        dest.dwDestination = d;
        // A line that gives no information is passed over, so it does not hide a match further on.
        if (mixer_get_line_info(h, dest, LineInfoBy::Destination) != mr::Ok) continue;
        if (dest.dwComponentType != component::DstSpeakers) continue;
        for (uint32_t s = 0; s < dest.cConnections; ++s) {
            MixerLine src;
            src.dwDestination = d;
            src.dwSource = s;
            if (mixer_get_line_info(h, src, LineInfoBy::Source) != mr::Ok) continue;
            if (src.dwComponentType == component::SrcWaveOut && has_volume(h, src)) return true;
        }
    }
    return false;
}

}  // namespace

bool has_wave_line(uint32_t device) {
    MixerCaps caps;
    if (mixer_get_dev_caps(device, caps) != mr::Ok) return false;
    MixerHandle h = 0;
    if (mixer_open(h, device) != mr::Ok) return false;
    // Held in a variable so that the handle is closed whether or not a line was found.
    const bool found = speakers_have_wave_line(h, caps.cDestinations);
    mixer_close(h);
    return found;
}

}  // namespace platform::mixer
