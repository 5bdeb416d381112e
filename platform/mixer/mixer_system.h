// The mixer cards the process uses. One system is installed at a time (the real card's
// or the simulated one, chosen by the program with the sound card; tests install a
// simulated one); the program and the mixer library loaded into it share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mixer/mixer_layout.h"

namespace platform::mixer {

// One mixer device. The device layer answers the line and control queries from the layout
// and checks every argument; the card keeps the values.
class MixerCard {
public:
    virtual ~MixerCard() = default;
    virtual const MixerLayout& layout() const = 0;

    // Run before every query of the device (capabilities, open, line and control queries,
    // reads and writes): a result other than Ok fails that query with it.
    virtual MixerResult before_query() { return mr::Ok; }
    virtual MixerResult open() { return mr::Ok; }
    virtual void close() {}
    // Whether a read or write with one channel for all may be made on a control whose line
    // has more than one channel.
    virtual bool accepts_uniform() const { return true; }

    // The raw values of a control: one per channel of its line for a plain control, one per
    // item for a list control. Writes come checked (counts, bounds, on/off as 0 or 1, a
    // single-select list with exactly one item set).
    virtual MixerResult read(const MixerControl& c, std::vector<int32_t>& values) = 0;
    virtual MixerResult write(const MixerControl& c, const std::vector<int32_t>& values) = 0;
};

class MixerSystem {
public:
    virtual ~MixerSystem() = default;
    virtual std::string name() const = 0;
    virtual uint32_t device_count() = 0;
    virtual MixerCard* device(uint32_t index) = 0;  // nullptr past the count
};

// The installed system; nullptr while none is (no device then). Installing another, or
// nullptr, closes every handle open on the one before.
MixerSystem* mixer_system();
void set_mixer_system(MixerSystem* system);

}  // namespace platform::mixer
