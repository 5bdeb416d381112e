/*
 * Turns the plain facts of a card into a mixer layout and a table that ties each control ID to a
 * card element. map_card builds the speakers destination first and the recording destination
 * second, leaving out either one that has nothing to show. Controls have no usable ID while the
 * lines are being built, so each is noted in a pending list by its position. Once finish_layout
 * has run over the whole layout, the list is walked to key the bindings by the final IDs. Nothing
 * here calls ALSA.
 */
#include "platform/mixer/alsa/alsa_mapping.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string>

namespace platform::mixer::alsa {

namespace {

namespace ct = component;

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which bytes of non-ASCII names can be.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// An element of no recognised type keeps its own name as its role, so "Headphone" leads to
// "Headphone Volume" where "Mic Boost" leads to "Mic Volume".
std::string role_of(uint32_t type, const std::string& name) {
    switch (type) {
    case ct::SrcDigital: return "Digital";
    case ct::SrcLine: return "Line";
    case ct::SrcMicrophone: return "Mic";
    case ct::SrcSynthesizer: return "Synth";
    case ct::SrcCompactDisc: return "CD";
    case ct::SrcTelephone: return "Phone";
    case ct::SrcPcSpeaker: return "Beep";
    case ct::SrcWaveOut: return "Wave";
    case ct::SrcAuxiliary: return "Aux";
    case ct::SrcAnalog: return "Analog";
    default: return name;
    }
}

// ALSA ranges are held in 64 bits but the control's bounds have 32, so larger values stop at the
// limit instead of wrapping.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string cut(std::string s, size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// The step count is the width of the raw range: 0 to 87 gives 87 steps, and an inverted or empty
// range gives 0. Mute controls are marked uniform, so one value stands for the whole line.
LayoutControl make_control(uint32_t type, const std::string& short_name, const std::string& long_name,
                           int64_t lo, int64_t hi) {
    LayoutControl c;
    c.control.dwControlType = type;
    c.control.szShortName = cut(short_name, kShortNameChars);
    c.control.szName = cut(long_name, kNameChars);
    c.control.lMinimum = clamp32(lo);
    c.control.lMaximum = clamp32(hi);
    c.control.cSteps = static_cast<uint32_t>(std::max<int64_t>(0, hi - lo));
    if (type == control::Mute) c.control.fdwControl = controlf::Uniform;
    return c;
}

LayoutLine make_line(uint32_t type, const std::string& short_name, const std::string& long_name,
                     uint32_t channels) {
    LayoutLine l;
    l.line.dwComponentType = type;
    l.line.szShortName = cut(short_name, kShortNameChars);
    l.line.szName = cut(long_name, kNameChars);
    // Lines have one or two channels: 0 becomes 1, and 6 becomes 2.
    l.line.cChannels = std::max<uint32_t>(1, std::min<uint32_t>(channels, 2));
    return l;
}

bool named(const ElementFacts& e, std::string_view name) { return lower(e.name) == lower(name); }

// A control waiting for its ID: where it sits and what it is bound to.
struct Pending {
    uint32_t destination;
    int32_t source;  // -1 for the destination itself
    // A position in the line's control list, not a pointer, because the vectors can move their
    // contents as lines and controls are added.
    size_t index;
    Binding binding;
};

}  // namespace

// The tests run from top to bottom and the first match wins, so the order decides names that
// contain several words: "Headphone Mic" is a microphone. Plain "Headphone" contains "phone" but
// is kept out of the telephone type, and ends as undefined.
uint32_t source_type_from_name(std::string_view name) {
    const std::string n = lower(name);
    if (has(n, "mic")) return ct::SrcMicrophone;
    if (has(n, "line")) return ct::SrcLine;
    if (has(n, "cd")) return ct::SrcCompactDisc;
    if (has(n, "aux")) return ct::SrcAuxiliary;
    if (has(n, "synth") || has(n, "midi")) return ct::SrcSynthesizer;
    if (has(n, "pcm") || has(n, "wave")) return ct::SrcWaveOut;
    if (has(n, "phone") && !has(n, "headphone")) return ct::SrcTelephone;
    if (has(n, "beep") || has(n, "pc speaker")) return ct::SrcPcSpeaker;
    if (has(n, "iec958") || has(n, "spdif") || has(n, "digital")) return ct::SrcDigital;
    if (has(n, "analog") || has(n, "video")) return ct::SrcAnalog;
    return ct::SrcUndefined;
}

MappedCard map_card(const CardFacts& facts) {
    MappedCard mapped;
    MixerLayout& layout = mapped.layout;
    layout.caps.szPname = cut(facts.name, kProductNameChars);
    layout.caps.vDriverVersion = 0x0100;
    const auto& els = facts.elements;
    std::vector<Pending> pending;
    // Every control must be added through here, since this is what records its binding. The
    // position is taken before the push, so it is the index the new control will have. The
    // binding's channel count comes from the line and replaces the 1 that callers pass.
    auto add = [&](LayoutLine& line, uint32_t d, int32_t s, LayoutControl c, Binding b) {
        b.channels = line.line.cChannels;
        pending.push_back({d, s, line.controls.size(), b});
        line.controls.push_back(std::move(c));
    };

    // Playback: the master element and the other playback elements.
    auto plays = [](const ElementFacts& e) { return e.playback_volume || e.playback_switch; };
    std::optional<size_t> master;
    // The names are the outer loop, so preference beats card order: a "Master" at index 5 is
    // chosen over a "PCM" at index 0. An element that matches by name but has no playback volume
    // or switch is passed over.
    for (const char* name : {"Master", "Speaker", "Headphone", "PCM"}) {
        for (size_t i = 0; i < els.size() && !master; ++i) {
            if (named(els[i], name) && plays(els[i])) master = i;
        }
        if (master) break;
    }
    const bool any_playback = std::any_of(els.begin(), els.end(), plays);
    if (any_playback) {
        LayoutDestination speakers;
        speakers.line = make_line(ct::DstSpeakers, "Speakers", master ? els[*master].name : "Speakers",
                                  master ? els[*master].playback_channels : 2);
        speakers.line.line.dwTargetType = target::WaveOut;
        // The index this destination will get when it is pushed below; the pending entries need it
        // before then.
        const uint32_t d = static_cast<uint32_t>(layout.destinations.size());
        // With playback elements but no master, the speakers line stays without controls and only
        // its sources carry them.
        if (master) {
            const auto& m = els[*master];
            if (m.playback_volume)
                add(speakers.line, d, -1, make_control(control::Volume, "Master Volume", m.name + " Playback Volume", m.playback_min, m.playback_max),
                    {BindingKind::PlaybackVolume, *master, {}, 1});
            if (m.playback_switch)
                add(speakers.line, d, -1, make_control(control::Mute, "Master Mute", m.name + " Playback Switch", 0, 1),
                    {BindingKind::PlaybackMute, *master, {}, 1});
        }
        for (size_t i = 0; i < els.size(); ++i) {
            const auto& e = els[i];
            if (!plays(e) || (master && i == *master)) continue;
            const uint32_t type = source_type_from_name(e.name);
            const std::string role = role_of(type, e.name);
            speakers.sources.push_back(make_line(type, role, e.name, e.playback_channels));
            // This reference holds only until the next source is pushed, so all of this line's
            // controls are added within the same turn of the loop.
            auto& line = speakers.sources.back();
            const int32_t s = static_cast<int32_t>(speakers.sources.size() - 1);
            if (e.playback_volume)
                add(line, d, s, make_control(control::Volume, role + " Volume", e.name + " Playback Volume", e.playback_min, e.playback_max),
                    {BindingKind::PlaybackVolume, i, {}, 1});
            if (e.playback_switch)
                add(line, d, s, make_control(control::Mute, role + " Mute", e.name + " Playback Switch", 0, 1),
                    {BindingKind::PlaybackMute, i, {}, 1});
        }
        layout.destinations.push_back(std::move(speakers));
    }

    // Recording: the capture element, the selector and the recording sources.
    std::optional<size_t> capture;
    // The first usable "Capture" element becomes the recording master. It is kept out of the
    // selector and the sources below, so it does not appear as a source of itself.
    for (size_t i = 0; i < els.size() && !capture; ++i) {
        if (named(els[i], "Capture") && (els[i].capture_volume || els[i].capture_switch)) capture = i;
    }
    std::optional<size_t> enum_selector;
    for (size_t i = 0; i < els.size() && !enum_selector; ++i) {
        if (els[i].capture_enum && !els[i].enum_items.empty()) enum_selector = i;
    }
    std::vector<size_t> switch_items;
    bool exclusive = false;
    // Capture switches form the selector only when no enumerated element does. The first exclusive
    // element found sets the group, and only members of that group become items. With no exclusive
    // element, all the non-exclusive switches do. Switches left out get a mute control on their
    // source line further down.
    if (!enum_selector) {
        std::optional<int32_t> group;
        for (size_t i = 0; i < els.size(); ++i) {
            if (els[i].capture_switch && els[i].capture_exclusive && (!capture || i != *capture)) {
                group = els[i].capture_group;
                break;
            }
        }
        for (size_t i = 0; i < els.size(); ++i) {
            const auto& e = els[i];
            if (!e.capture_switch || (capture && i == *capture)) continue;
            if (group ? (e.capture_exclusive && e.capture_group == *group) : !e.capture_exclusive) switch_items.push_back(i);
        }
        exclusive = group.has_value();
    }
    // The recording sources: elements with their own capture controls, then enum items naming none.
    struct RecSource {
        std::optional<size_t> element;
        std::string name;
    };
    std::vector<RecSource> rec;
    for (size_t i = 0; i < els.size(); ++i) {
        const auto& e = els[i];
        // Enumerated capture elements choose among sources and are not sources themselves, so they
        // are skipped even when another one was taken as the selector.
        if ((capture && i == *capture) || e.capture_enum) continue;
        if (e.capture_volume || e.capture_switch) rec.push_back({i, e.name});
    }
    std::vector<size_t> item_source;  // selector item -> recording source index
    if (enum_selector) {
        // Items are matched to sources by name, ignoring case, and an unmatched item becomes a new
        // source without an element. With sources Mic and Line and items "Mic" and "CD", CD is
        // appended as source 2 and item_source becomes {0, 2}.
        for (const auto& item : els[*enum_selector].enum_items) {
            auto it = std::find_if(rec.begin(), rec.end(), [&](const RecSource& r) { return lower(r.name) == lower(item); });
            if (it == rec.end()) {
                rec.push_back({std::nullopt, item});
                it = rec.end() - 1;
            }
            item_source.push_back(static_cast<size_t>(it - rec.begin()));
        }
    } else {
        // Here the match is by element index, so two elements that share a name stay apart.
        for (size_t e : switch_items) {
            for (size_t r = 0; r < rec.size(); ++r) {
                if (rec[r].element == e) item_source.push_back(r);
            }
        }
    }
    const bool has_selector = enum_selector || !switch_items.empty();
    if (capture || has_selector || !rec.empty()) {
        LayoutDestination recording;
        const ElementFacts* c = capture ? &els[*capture] : nullptr;
        recording.line = make_line(ct::DstWaveIn, "Recording", c ? c->name : "Recording", c ? c->capture_channels : 2);
        recording.line.line.dwTargetType = target::WaveIn;
        const uint32_t d = static_cast<uint32_t>(layout.destinations.size());
        if (c && c->capture_volume)
            add(recording.line, d, -1, make_control(control::Volume, "Master Capture", c->name + " Capture Volume", c->capture_min, c->capture_max),
                {BindingKind::CaptureVolume, *capture, {}, 1});
        if (c && c->capture_switch)
            add(recording.line, d, -1, make_control(control::Mute, "Capture Mute", c->name + " Capture Switch", 0, 1),
                {BindingKind::CaptureMute, *capture, {}, 1});
        if (has_selector) {
            const bool single = enum_selector || exclusive;
            LayoutControl sel = make_control(single ? control::Mux : control::Mixer, "Recording Source",
                                             enum_selector ? els[*enum_selector].name : "Recording Source", 0, 1);
            sel.control.fdwControl = controlf::Uniform | controlf::Multiple;
            // A switch selector works through its item list alone, so its element index of 0 is
            // only a filler.
            Binding b{enum_selector ? BindingKind::EnumSelector : BindingKind::SwitchSelector,
                      enum_selector.value_or(0), switch_items, 1};
            for (size_t k = 0; k < item_source.size(); ++k) {
                const std::string name = enum_selector ? els[*enum_selector].enum_items[k] : els[switch_items[k]].name;
                // The first value is an index into rec. It also fits the destination's sources,
                // because the loop below pushes one source per rec entry in the same order.
                sel.items.push_back({static_cast<uint32_t>(item_source[k]), 0, cut(name, kNameChars)});
            }
            add(recording.line, d, -1, std::move(sel), b);
        }
        for (size_t r = 0; r < rec.size(); ++r) {
            const ElementFacts* e = rec[r].element ? &els[*rec[r].element] : nullptr;
            const uint32_t type = source_type_from_name(rec[r].name);
            const std::string role = role_of(type, rec[r].name);
            // A source that exists only as an enum item has no channel count of its own and takes
            // that of the capture element, or 2 when there is none.
            const uint32_t channels = e ? e->capture_channels : (c ? c->capture_channels : 2);
            recording.sources.push_back(make_line(type, role, rec[r].name, channels));
            auto& line = recording.sources.back();
            const int32_t s = static_cast<int32_t>(r);
            if (e && e->capture_volume) {
                add(line, d, s, make_control(control::Volume, role + " Volume", e->name + " Capture Volume", e->capture_min, e->capture_max),
                    {BindingKind::CaptureVolume, *rec[r].element, {}, 1});
            } else if (c && c->capture_volume) {
                // Several sources may be bound to the capture element in this way, so moving one
                // of these volumes moves the others too.
                add(line, d, s, make_control(control::Volume, role + " Volume", c->name + " Capture Volume", c->capture_min, c->capture_max),
                    {BindingKind::CaptureVolume, *capture, {}, 1});
            }
            // An element whose switch is already a selector item gets no mute as well, since both
            // would drive the same switch. SIZE_MAX stands for a source without an element and
            // equals no index in the list.
            const bool switch_is_item = std::find(switch_items.begin(), switch_items.end(), rec[r].element.value_or(SIZE_MAX)) != switch_items.end();
            if (e && e->capture_switch && !switch_is_item)
                add(line, d, s, make_control(control::Mute, role + " Mute", e->name + " Capture Switch", 0, 1),
                    {BindingKind::CaptureMute, *rec[r].element, {}, 1});
        }
        layout.destinations.push_back(std::move(recording));
    }

    // This must come before the loop below, which reads dwControlID from the finished controls;
    // run earlier, the loop would file the bindings under the wrong keys.
    finish_layout(layout);
    for (const Pending& p : pending) {
        const auto& dest = layout.destinations[p.destination];
        const LayoutLine& line = p.source < 0 ? dest.line : dest.sources[static_cast<size_t>(p.source)];
        mapped.bindings[line.controls[p.index].control.dwControlID] = p.binding;
    }
    return mapped;
}

}  // namespace platform::mixer::alsa
