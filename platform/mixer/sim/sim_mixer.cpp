/*
 * Builds the layout of a simulated card and keeps the values of its controls in a map keyed by
 * control ID. The small helpers assemble lines and controls, sim_layout joins them into two
 * destinations and has the result finished, and the card's constructor then gives each control its
 * starting values. Reads and writes go straight to that map. Once keep_state_in has named a file,
 * each later change is also saved there, and a failed save is reported on stderr without failing
 * the change.
 */
#include "platform/mixer/sim/sim_mixer.h"

#include <cstdio>
#include <span>
#include <stdexcept>

#include "platform/mixer/sim/sim_mixer_state.h"
#include "platform/records/file_replace.h"

namespace platform::mixer::sim {

namespace {

namespace ct = component;

LayoutControl plain(uint32_t type, std::string short_name, std::string long_name, int32_t lo, int32_t hi) {
    LayoutControl c;
    c.control.dwControlType = type;
    c.control.szShortName = std::move(short_name);
    c.control.szName = std::move(long_name);
    c.control.lMinimum = lo;
    c.control.lMaximum = hi;
    // The subtraction runs in 64 bits because a range of 32-bit bounds can exceed int32_t; -32768
    // to 32767 gives 65535 steps.
    c.control.cSteps = static_cast<uint32_t>(int64_t{hi} - lo);
    return c;
}

LayoutControl volume(const std::string& role, int32_t lo, int32_t hi) {
    return plain(control::Volume, role + " Volume", role + " Volume", lo, hi);
}

LayoutControl mute(const std::string& role) {
    LayoutControl c = plain(control::Mute, role + " Mute", role + " Mute", 0, 1);
    c.control.fdwControl = controlf::Uniform;
    return c;
}

LayoutLine line(uint32_t type, std::string short_name, std::string long_name, uint32_t channels) {
    LayoutLine l;
    l.line.dwComponentType = type;
    l.line.szShortName = std::move(short_name);
    l.line.szName = std::move(long_name);
    l.line.cChannels = channels;
    return l;
}

struct SourceSpec {
    uint32_t type;
    const char* role;
    const char* name;
    uint32_t channels;
};

constexpr SourceSpec kWave{ct::SrcWaveOut, "Wave", "Wave Out", 2};
constexpr SourceSpec kSynth{ct::SrcSynthesizer, "Synth", "Synthesizer", 2};
constexpr SourceSpec kCd{ct::SrcCompactDisc, "CD", "CD Audio", 2};
constexpr SourceSpec kLine{ct::SrcLine, "Line", "Line In", 2};
constexpr SourceSpec kMic{ct::SrcMicrophone, "Mic", "Microphone", 1};
constexpr SourceSpec kAux{ct::SrcAuxiliary, "Aux", "Auxiliary", 2};

LayoutLine source(const SourceSpec& s, int32_t lo, int32_t hi) {
    LayoutLine l = line(s.type, s.role, s.name, s.channels);
    l.controls.push_back(volume(s.role, lo, hi));
    l.controls.push_back(mute(s.role));
    return l;
}

}  // namespace

MixerLayout sim_layout(SimVariant variant, const std::string& product) {
    MixerLayout layout;
    layout.caps.wMid = 1;
    layout.caps.wPid = 1;
    layout.caps.vDriverVersion = 0x0100;
    layout.caps.szPname = product.substr(0, kProductNameChars);

    const bool odd = variant == SimVariant::OddBounds;
    const int32_t play_lo = 0, play_hi = odd ? 31 : 65535;
    const int32_t rec_lo = odd ? -12800 : 0, rec_hi = odd ? 0 : 65535;
    const bool aux = variant == SimVariant::AuxNoLine;

    LayoutDestination speakers;
    speakers.line = line(ct::DstSpeakers, "Speakers", "Speakers", 2);
    speakers.line.line.dwTargetType = target::WaveOut;
    speakers.line.controls.push_back(volume("Master", play_lo, play_hi));
    speakers.line.controls.push_back(mute("Master"));
    for (const SourceSpec& s : {kWave, kSynth, kCd, aux ? kAux : kLine, kMic})
        speakers.sources.push_back(source(s, play_lo, play_hi));
    // The wave source is the first one added above, which is why front() finds it. It already has
    // a volume and a mute, so the loop adds Band 1 to Band 38 to reach 40.
    if (variant == SimVariant::LongLine) {
        auto& wave = speakers.sources.front();
        for (int k = 1; wave.controls.size() < 40; ++k)
            wave.controls.push_back(plain(control::Equalizer, "Band " + std::to_string(k),
                                          "Wave Band " + std::to_string(k), 0, 65535));
    }

    LayoutDestination recording;
    recording.line = line(ct::DstWaveIn, "Recording", "Recording Control", 2);
    recording.line.line.dwTargetType = target::WaveIn;
    recording.line.controls.push_back(plain(control::Volume, "Master Capture", "Master Capture Volume", rec_lo, rec_hi));
    if (variant == SimVariant::LongSelector) {
        for (int s = 0; s < 40; ++s) {
            if (s == 35) {
                recording.sources.push_back(source(kMic, rec_lo, rec_hi));
            } else if (s == 36) {
                recording.sources.push_back(source(kLine, rec_lo, rec_hi));
            } else {
                const std::string n = "Input " + std::to_string(s + 1);
                // The spec only points into n, so n has to live until source() has copied the
                // texts into the line.
                const SourceSpec spec{ct::SrcUndefined, n.c_str(), n.c_str(), 2};
                recording.sources.push_back(source(spec, rec_lo, rec_hi));
            }
        }
    } else {
        const std::vector<SourceSpec> inputs =
            aux ? std::vector<SourceSpec>{kMic, kCd, kAux} : std::vector<SourceSpec>{kMic, kLine, kCd, kAux};
        for (const SourceSpec& s : inputs) recording.sources.push_back(source(s, rec_lo, rec_hi));
    }
    const bool mixer_list = variant == SimVariant::MixerNotMux;
    LayoutControl selector = plain(mixer_list ? control::Mixer : control::Mux, "Recording Source",
                                   "Recording Source", 0, 1);
    selector.control.fdwControl = controlf::Uniform | controlf::Multiple;
    // Runs after all sources are in place, since it takes their names. The test comes before the
    // decrement, so the unsigned index ends at 0 without wrapping: four sources give items for 3,
    // 2, 1, 0.
    for (size_t s = recording.sources.size(); s-- > 0;) {
        selector.items.push_back({static_cast<uint32_t>(s), 0, recording.sources[s].line.szName});
    }
    recording.line.controls.push_back(std::move(selector));
    LayoutControl meter = plain(control::PeakMeter, "Peak Meter", "Recording Peak Meter", -32768, 32767);
    meter.control.fdwControl = controlf::Uniform;
    recording.line.controls.push_back(std::move(meter));

    layout.destinations.push_back(std::move(speakers));
    layout.destinations.push_back(std::move(recording));
    // Must come after the last line and control is added, because it numbers the IDs by which the
    // card later stores values.
    finish_layout(layout);
    return layout;
}

// Expects a finished layout: values are stored by control ID, so two controls with the same ID
// would share one entry.
SimMixerCard::SimMixerCard(MixerLayout layout) : layout_(std::move(layout)) {
    auto fill = [&](const LayoutLine& l) {
        for (const auto& c : l.controls) {
            const MixerControl& m = c.control;
            std::vector<int32_t> v;
            if (is_list_control(m)) {
                v.assign(m.cMultipleItems, 0);
                // Exactly one item starts selected, which also suits a single-select list. A list
                // without items keeps an empty value list.
                if (!v.empty()) v.front() = 1;  // the first item selected
            } else {
                // Switches and meters start at 0, other controls at three quarters of their range:
                // 0..65535 gives 49151, 0..31 gives 23 and -12800..0 gives -3200. The product is
                // formed in 64 bits so that a wide range cannot overflow.
                const int32_t start = is_switch_control(m) || is_meter_control(m)
                                          ? 0
                                          : static_cast<int32_t>(m.lMinimum + (int64_t{m.lMaximum} - m.lMinimum) * 3 / 4);
                // A line that states no channels still gets one value.
                v.assign(std::max<uint32_t>(1, l.line.cChannels), start);
            }
            values_[m.dwControlID] = std::move(v);
        }
    };
    for (const auto& d : layout_.destinations) {
        fill(d.line);
        for (const auto& s : d.sources) fill(s);
    }
}

// Counts the query even when it fails. A vanished card answers first and leaves the countdown
// alone, so a planned failure stays pending until the card is back. With a countdown of 3, two
// queries pass, the third returns the code, and the countdown then rests at 0, which means none is
// planned.
MixerResult SimMixerCard::before_query() {
    ++queries_;
    if (faults_.vanished) return mr::NoDriver;
    if (fail_countdown_ > 0 && --fail_countdown_ == 0) return fail_code_;
    return mr::Ok;
}

MixerResult SimMixerCard::open() {
    // A refused open is not counted, so it must not be matched by a close().
    if (faults_.refuse_open) return faults_.open_result;
    ++open_;
    return mr::Ok;
}

void SimMixerCard::close() { --open_; }

// Holds one planned failure at a time: a second call replaces the first, and n of 0 or less
// cancels it.
void SimMixerCard::fail_query(int32_t n, MixerResult code) {
    fail_countdown_ = n;
    fail_code_ = code;
}

MixerResult SimMixerCard::read(const MixerControl& c, std::vector<int32_t>& values) {
    values = this->values(c.dwControlID);
    return mr::Ok;
}

// A wrong number of values is refused before anything changes, and an unknown control ID throws
// from at(). The listener runs last, so it sees the new values in memory and the save already
// attempted; a failed save still returns Ok.
MixerResult SimMixerCard::write(const MixerControl& c, const std::vector<int32_t>& values) {
    auto& held = values_.at(c.dwControlID);
    if (held.size() != values.size()) return mr::InvalidParam;
    held = values;
    ++writes_;
    save_state();
    if (written_) written_(writes_);
    return mr::Ok;
}

int32_t SimMixerCard::value(uint32_t control_id, uint32_t channel_or_item) const {
    return values(control_id).at(channel_or_item);
}

// The reference is to the card's own list, so later writes show through it. Copy it to compare a
// state before and after.
const std::vector<int32_t>& SimMixerCard::values(uint32_t control_id) const {
    const auto it = values_.find(control_id);
    if (it == values_.end()) throw std::out_of_range("no such simulated control");
    return it->second;
}

// Changes the card from outside the mixer calls: the write count stays as it is and the write
// listener is not told. The number of values is checked, their bounds are not.
void SimMixerCard::set_values(uint32_t control_id, std::vector<int32_t> values) {
    auto& held = values_.at(control_id);
    if (held.size() != values.size()) throw std::invalid_argument("wrong number of simulated values");
    held = std::move(values);
    save_state();
}

void SimMixerCard::keep_state_in(const std::filesystem::path& file) {
    // Set before the read, so later changes are saved here even if the file is missing or
    // unreadable now. Nothing is written until the first change.
    state_file_ = file;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = records::read_file_if_exists(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "TavrixPro: the simulated mixer's file %s could not be read: %s\n", file.c_str(), e.what());
    }
    const auto kept = bytes ? sim_state_values(std::string(bytes->begin(), bytes->end()), layout_.caps.szPname)
                            : std::nullopt;
    if (!kept) return;  // a new card: its power-on values
    // Walks the card's own controls, so IDs found only in the file are ignored. Each control is
    // judged alone: a stored pair for a control with one value is skipped while the others are
    // still taken.
    for (auto& [id, held] : values_) {
        const auto it = kept->find(id);
        const auto place = find_control(layout_, id);
        if (it == kept->end() || !place || it->second.size() != held.size()) continue;
        if (raw_values_fit(control_at(layout_, *place).control, it->second)) held = it->second;
    }
}

void SimMixerCard::save_state() {
    if (state_file_.empty()) return;
    const std::string text = sim_state_text(layout_.caps.szPname, values_);
    try {
        records::replace_file(state_file_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        state_unsaved_ = false;
    } catch (const std::exception& e) {
        // The card still holds the values; only the next process would not find them.
        if (!state_unsaved_)
            std::fprintf(stderr, "TavrixPro: the simulated mixer's file %s could not be written: %s\n",
                         state_file_.c_str(), e.what());
        state_unsaved_ = true;
    }
}

// The result is 64 bits wide so that -1 cannot be mistaken for a 32-bit control ID. A destination
// or source index past the end also gives -1.
int64_t SimMixerCard::control_id(uint32_t d, int32_t source, uint32_t type) const {
    if (d >= layout_.destinations.size()) return -1;
    const auto& dest = layout_.destinations[d];
    if (source >= 0 && static_cast<size_t>(source) >= dest.sources.size()) return -1;
    const LayoutLine& l = source < 0 ? dest.line : dest.sources[static_cast<size_t>(source)];
    for (const auto& c : l.controls) {
        if (c.control.dwControlType == type) return c.control.dwControlID;
    }
    return -1;
}

SimMixerCard& SimMixerSystem::add_card(SimVariant variant) {
    const std::string product =
        cards_.empty() ? "Simulated Mixer" : "Simulated Mixer " + std::to_string(cards_.size() + 1);
    return add_card(sim_layout(variant, product));
}

SimMixerCard& SimMixerSystem::add_card(MixerLayout layout) {
    // Each card is held by its own pointer, so references handed out earlier stay valid when the
    // vector grows.
    cards_.push_back(std::make_unique<SimMixerCard>(std::move(layout)));
    return *cards_.back();
}

}  // namespace platform::mixer::sim
