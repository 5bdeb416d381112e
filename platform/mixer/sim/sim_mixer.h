// A simulated mixer: cards whose values live in memory, for tests and for machines where
// the simulated line input stands in for a sound card. The standard card has a speakers
// destination (master volume and mute; wave, synthesizer, CD, line and microphone sources)
// and a recording destination (master capture volume, a recording-source selector listing
// its sources in reverse order, a peak meter; microphone, line, CD and auxiliary sources).
// Variants change one thing each. Faults can be injected per card. A card's values are
// readable per control and channel (or item) and outlive every handle, so a test can check
// what a user of the mixer left behind; a card can keep them in a file, so that they outlive
// the process too, as a real card's do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mixer/mixer_system.h"

namespace platform::mixer::sim {

enum class SimVariant {
    Standard,
    AuxNoLine,     // the line input is missing on both destinations; an auxiliary input on both
    MixerNotMux,   // the recording selector is a multiple-select list (MIXER)
    OddBounds,     // speakers volumes 0..31, recording volumes -12800..0
    LongSelector,  // 40 recording sources and a 40-item selector (microphone 35, line 36)
    LongLine,      // the speakers' wave source has 40 controls
};

// The layout of a variant, finished (IDs numbered).
MixerLayout sim_layout(SimVariant variant, const std::string& product = "Simulated Mixer");

struct SimMixerFaults {
    bool refuse_open = false;           // open answers open_result
    MixerResult open_result = mr::NoDriver;
    bool refuse_uniform = false;        // one channel for all is refused on lines of two
    bool vanished = false;              // every query answers NoDriver
};

class SimMixerCard : public MixerCard {
public:
    explicit SimMixerCard(MixerLayout layout);

    const MixerLayout& layout() const override { return layout_; }
    MixerResult before_query() override;
    MixerResult open() override;
    void close() override;
    bool accepts_uniform() const override { return !faults_.refuse_uniform; }
    MixerResult read(const MixerControl& c, std::vector<int32_t>& values) override;
    MixerResult write(const MixerControl& c, const std::vector<int32_t>& values) override;

    SimMixerFaults& faults() { return faults_; }
    // The n-th query from now (1 = the next) fails once with code.
    void fail_query(int32_t n, MixerResult code);
    uint32_t queries() const { return queries_; }
    int32_t open_handles() const { return open_; }
    uint32_t writes() const { return writes_; }

    // Values by control ID: per channel of a plain control, per item of a list control.
    int32_t value(uint32_t control_id, uint32_t channel_or_item = 0) const;
    const std::vector<int32_t>& values(uint32_t control_id) const;
    void set_values(uint32_t control_id, std::vector<int32_t> values);
    // From now on the values live in file as well: taken from it now (a control the file
    // does not hold as this card could be given keeps its value) and written whole at every
    // change, so the next process that keeps its card there finds them as this one left them.
    void keep_state_in(const std::filesystem::path& file);
    // Told the number of writes so far once each write has reached the card (and its file).
    void set_write_listener(std::function<void(uint32_t writes)> listener) { written_ = std::move(listener); }
    // Every control's values, to compare a state before and after.
    const std::map<uint32_t, std::vector<int32_t>>& state() const { return values_; }
    // The ID of the first control of a type on destination d (source < 0) or on its source,
    // or -1.
    int64_t control_id(uint32_t d, int32_t source, uint32_t type) const;

private:
    void save_state();

    MixerLayout layout_;
    std::map<uint32_t, std::vector<int32_t>> values_;
    std::filesystem::path state_file_;
    bool state_unsaved_ = false;  // the last save of the file failed
    std::function<void(uint32_t)> written_;
    SimMixerFaults faults_;
    int32_t fail_countdown_ = 0;
    MixerResult fail_code_ = mr::Ok;
    uint32_t queries_ = 0;
    uint32_t writes_ = 0;
    int32_t open_ = 0;
};

class SimMixerSystem : public MixerSystem {
public:
    SimMixerSystem() = default;  // no device
    explicit SimMixerSystem(SimVariant variant) { add_card(variant); }

    // Adds a device; the second and later are named "Simulated Mixer <n>".
    SimMixerCard& add_card(SimVariant variant = SimVariant::Standard);
    // Adds a device of a layout of the caller's (finished with finish_layout).
    SimMixerCard& add_card(MixerLayout layout);
    SimMixerCard& card(uint32_t index) { return *cards_.at(index); }

    std::string name() const override { return "sim"; }
    uint32_t device_count() override { return static_cast<uint32_t>(cards_.size()); }
    MixerCard* device(uint32_t index) override {
        return index < cards_.size() ? cards_[index].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<SimMixerCard>> cards_;
};

}  // namespace platform::mixer::sim
