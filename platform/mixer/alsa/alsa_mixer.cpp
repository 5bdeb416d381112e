/*
 * Reads and drives real cards through the ALSA simple mixer. Facts are gathered with a short-lived
 * mixer handle and turned into a layout and bindings when a card object is built; a second handle
 * is opened only when the card itself is opened, and is shared by all its openers until the last
 * one closes. Reads and writes go from a control ID to its binding, then look the element up again
 * by name and index in the open session. The system object collects the cards that have at least
 * one destination.
 */
#include "platform/mixer/alsa/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

namespace platform::mixer::alsa {

namespace {

// An open simple mixer on one control device, closed when it goes.
struct MixerOpen {
    // Null means that opening failed; users must test it, since the constructor reports failure in
    // no other way.
    snd_mixer_t* handle = nullptr;
    explicit MixerOpen(const std::string& name) {
        if (snd_mixer_open(&handle, 0) < 0) {
            handle = nullptr;
            return;
        }
        // The order matters: the device is attached and the simple element class registered before
        // loading, which then creates the elements. If any step fails the half-open mixer is
        // closed at once.
        if (snd_mixer_attach(handle, name.c_str()) < 0 || snd_mixer_selem_register(handle, nullptr, nullptr) < 0 ||
            snd_mixer_load(handle) < 0) {
            snd_mixer_close(handle);
            handle = nullptr;
        }
    }
    ~MixerOpen() {
        if (handle) snd_mixer_close(handle);
    }
    MixerOpen(const MixerOpen&) = delete;
    MixerOpen& operator=(const MixerOpen&) = delete;
};

// Copies out everything the mapping needs, so the result stays usable after the mixer handle is
// closed. A range that cannot be read is left at 0 to 0.
ElementFacts facts_of(snd_mixer_elem_t* elem) {
    ElementFacts f;
    f.name = snd_mixer_selem_get_name(elem);
    f.index = snd_mixer_selem_get_index(elem);
    f.playback_volume = snd_mixer_selem_has_playback_volume(elem);
    f.playback_switch = snd_mixer_selem_has_playback_switch(elem);
    f.capture_volume = snd_mixer_selem_has_capture_volume(elem);
    f.capture_switch = snd_mixer_selem_has_capture_switch(elem);
    // The exclusive flag and the group are asked for only where they have a meaning; other
    // elements keep group 0.
    f.capture_exclusive = f.capture_switch && snd_mixer_selem_has_capture_switch_exclusive(elem);
    f.capture_group = f.capture_exclusive ? snd_mixer_selem_get_capture_group(elem) : 0;
    f.playback_channels = snd_mixer_selem_is_playback_mono(elem) ? 1 : 2;
    f.capture_channels = snd_mixer_selem_is_capture_mono(elem) ? 1 : 2;
    long lo = 0, hi = 0;
    if (f.playback_volume && snd_mixer_selem_get_playback_volume_range(elem, &lo, &hi) == 0) {
        f.playback_min = lo;
        f.playback_max = hi;
    }
    if (f.capture_volume && snd_mixer_selem_get_capture_volume_range(elem, &lo, &hi) == 0) {
        f.capture_min = lo;
        f.capture_max = hi;
    }
    if (snd_mixer_selem_is_enumerated(elem) && snd_mixer_selem_is_enum_capture(elem)) {
        f.capture_enum = true;
        const int n = snd_mixer_selem_get_enum_items(elem);
        for (int i = 0; i < n; ++i) {
            char text[64] = {};
            // The size passed is one less than the buffer, which leaves its last byte zero. A
            // failed read still adds an empty name, because item k must remain ALSA's enumerated
            // item k when the selector is read or written.
            if (snd_mixer_selem_get_enum_item_name(elem, static_cast<unsigned>(i), sizeof text - 1, text) < 0) text[0] = 0;
            f.enum_items.emplace_back(text);
        }
    }
    return f;
}

snd_mixer_selem_channel_id_t channel_id(uint32_t ch) {
    return ch == 0 ? SND_MIXER_SCHN_FRONT_LEFT : SND_MIXER_SCHN_FRONT_RIGHT;
}

}  // namespace

namespace {

std::optional<CardFacts> read_facts(const std::string& device, int32_t card, std::string name) {
    MixerOpen m(device);
    // A device that cannot be opened and one without active elements both give no facts, so
    // callers treat them alike.
    if (!m.handle) return std::nullopt;
    CardFacts facts;
    facts.card = card;
    facts.device = device;
    facts.name = std::move(name);
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(m.handle); e; e = snd_mixer_elem_next(e)) {
        if (snd_mixer_selem_is_active(e)) facts.elements.push_back(facts_of(e));
    }
    if (facts.elements.empty()) return std::nullopt;
    return facts;
}

// The card number behind a control device, -1 when it is no card (a plugin's).
int32_t card_of(const std::string& device) {
    snd_ctl_t* ctl = nullptr;
    // A failed open also gives -1, after which read_control tries the device under its own name.
    if (snd_ctl_open(&ctl, device.c_str(), SND_CTL_NONBLOCK) < 0) return -1;
    int32_t card = -1;
    snd_ctl_card_info_t* info = nullptr;
    snd_ctl_card_info_alloca(&info);
    // The card number is asked for only from a hardware control, so a plugin keeps the -1.
    if (snd_ctl_type(ctl) == SND_CTL_TYPE_HW && snd_ctl_card_info(ctl, info) == 0) card = snd_ctl_card_info_get_card(info);
    snd_ctl_close(ctl);
    return card;
}

}  // namespace

std::optional<CardFacts> read_card(int32_t card) {
    char* name = nullptr;
    std::string card_name = "Card " + std::to_string(card);
    // ALSA allocates the name and the caller must free it. If the call fails, the "Card <n>" name
    // stays.
    if (snd_card_get_name(card, &name) == 0 && name) {
        card_name = name;
        std::free(name);
    }
    return read_facts("hw:" + std::to_string(card), card, card_name);
}

// A device that leads to a real card is read through that card's "hw:" name, so it gets the same
// facts as in the scan of all cards.
std::optional<CardFacts> read_control(const std::string& device) {
    const int32_t card = card_of(device);
    if (card >= 0) return read_card(card);
    return read_facts(device, -1, device);
}

// Drops the PCM device part, as controls belong to the whole card: "plughw:1,0" becomes "hw:1".
// Without a comma the rest is kept whole, and a name with neither prefix, such as "default", is
// returned unchanged.
std::string control_device_of(const std::string& capture_device) {
    for (const char* prefix : {"hw:", "plughw:"}) {
        const std::string p = prefix;
        if (capture_device.compare(0, p.size(), p) != 0) continue;
        const std::string rest = capture_device.substr(p.size());
        return "hw:" + rest.substr(0, rest.find(','));
    }
    return capture_device;
}

std::vector<CardFacts> read_cards() {
    std::vector<CardFacts> cards;
    // Starting from -1 asks ALSA for the first card, and it sets -1 again after the last, which
    // ends the loop.
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        if (auto f = read_card(card)) cards.push_back(std::move(*f));
    }
    return cards;
}

struct AlsaMixerCard::Session {
    explicit Session(const std::string& device) : mixer(device) {}
    MixerOpen mixer;
    // Name and index together identify an element, since several may share a name. The result is
    // null when the element is no longer present, and callers must check for that.
    snd_mixer_elem_t* find(const ElementFacts& e) const {
        snd_mixer_selem_id_t* id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_name(id, e.name.c_str());
        snd_mixer_selem_id_set_index(id, e.index);
        return snd_mixer_find_selem(mixer.handle, id);
    }
};

// The mapping is built from the member, not from the parameter, which has been moved from by then.
// This relies on facts_ being declared before mapped_.
AlsaMixerCard::AlsaMixerCard(CardFacts facts) : facts_(std::move(facts)), mapped_(map_card(facts_)) {}
// Defined here because destroying session_ needs the complete Session type.
AlsaMixerCard::~AlsaMixerCard() = default;

// Only the first open creates a session. If that fails the count stays at 0, so a later call tries
// again; each success must be matched by one close.
MixerResult AlsaMixerCard::open() {
    if (opens_ == 0) {
        auto s = std::make_unique<Session>(facts_.device);
        if (!s->mixer.handle) return mr::NoDriver;
        session_ = std::move(s);
    }
    ++opens_;
    return mr::Ok;
}

void AlsaMixerCard::close() {
    // Extra calls are ignored, and the count never goes below 0.
    if (opens_ > 0 && --opens_ == 0) session_.reset();
}

MixerResult AlsaMixerCard::read(const MixerControl& c, std::vector<int32_t>& values) {
    const auto it = mapped_.bindings.find(c.dwControlID);
    if (it == mapped_.bindings.end() || !session_) return mr::InvalidControl;
    const Binding& b = it->second;
    // Lets the mixer take in changes made elsewhere, by another program for example; without it,
    // the values read could be stale.
    snd_mixer_handle_events(session_->mixer.handle);
    // A switch selector reads the elements of its items; every other control reads its own.
    snd_mixer_elem_t* elem = b.kind == BindingKind::SwitchSelector ? nullptr : session_->find(facts_.elements.at(b.element));
    if (!elem && b.kind != BindingKind::SwitchSelector) return mr::NoDriver;
    // The failures above leave the caller's values as they were, while an error further down may
    // leave them partly filled.
    values.clear();
    switch (b.kind) {
    case BindingKind::PlaybackVolume:
    case BindingKind::CaptureVolume:
    case BindingKind::PlaybackMute:
    case BindingKind::CaptureMute: {
        const bool playback = b.kind == BindingKind::PlaybackVolume || b.kind == BindingKind::PlaybackMute;
        const bool mono = playback ? snd_mixer_selem_is_playback_mono(elem) : snd_mixer_selem_is_capture_mono(elem);
        for (uint32_t ch = 0; ch < b.channels; ++ch) {
            const auto id = mono ? SND_MIXER_SCHN_MONO : channel_id(ch);
            long v = 0;
            int sw = 0, rc = 0;
            switch (b.kind) {
            case BindingKind::PlaybackVolume: rc = snd_mixer_selem_get_playback_volume(elem, id, &v); break;
            case BindingKind::CaptureVolume: rc = snd_mixer_selem_get_capture_volume(elem, id, &v); break;
            // Controls speak of mute and ALSA of a switch that lets sound through, so a switch of
            // 0 reads as mute 1.
            case BindingKind::PlaybackMute: rc = snd_mixer_selem_get_playback_switch(elem, id, &sw); v = !sw; break;
            default: rc = snd_mixer_selem_get_capture_switch(elem, id, &sw); v = !sw; break;
            }
            if (rc < 0) return mr::Error;
            values.push_back(static_cast<int32_t>(v));
        }
        return mr::Ok;
    }
    case BindingKind::EnumSelector: {
        unsigned current = 0;
        if (snd_mixer_selem_get_enum_item(elem, SND_MIXER_SCHN_FRONT_LEFT, &current) < 0) return mr::Error;
        // One value per item with a single 1 at the current one: item 2 of 4 gives 0, 0, 1, 0.
        for (uint32_t k = 0; k < c.cMultipleItems; ++k) values.push_back(k == current ? 1 : 0);
        return mr::Ok;
    }
    case BindingKind::SwitchSelector:
        // Values follow the order of b.items, the same order the selector's items were built in.
        for (size_t item : b.items) {
            snd_mixer_elem_t* e = session_->find(facts_.elements.at(item));
            int sw = 0;
            if (!e) return mr::NoDriver;
            if (snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &sw) < 0) return mr::Error;
            values.push_back(sw ? 1 : 0);
        }
        return mr::Ok;
    }
    return mr::Error;
}

MixerResult AlsaMixerCard::write(const MixerControl& c, const std::vector<int32_t>& values) {
    const auto it = mapped_.bindings.find(c.dwControlID);
    if (it == mapped_.bindings.end() || !session_) return mr::InvalidControl;
    const Binding& b = it->second;
    snd_mixer_elem_t* elem = b.kind == BindingKind::SwitchSelector ? nullptr : session_->find(facts_.elements.at(b.element));
    if (!elem && b.kind != BindingKind::SwitchSelector) return mr::NoDriver;
    int rc = 0;
    switch (b.kind) {
    case BindingKind::PlaybackVolume:
    case BindingKind::CaptureVolume:
    case BindingKind::PlaybackMute:
    case BindingKind::CaptureMute: {
        const bool playback = b.kind == BindingKind::PlaybackVolume || b.kind == BindingKind::PlaybackMute;
        const bool mono = playback ? snd_mixer_selem_is_playback_mono(elem) : snd_mixer_selem_is_capture_mono(elem);
        // Stops at the first failing channel; channels already set keep their new value.
        for (uint32_t ch = 0; ch < values.size() && rc >= 0; ++ch) {
            const auto id = mono ? SND_MIXER_SCHN_MONO : channel_id(ch);
            const long v = values[ch];
            switch (b.kind) {
            case BindingKind::PlaybackVolume: rc = snd_mixer_selem_set_playback_volume(elem, id, v); break;
            case BindingKind::CaptureVolume: rc = snd_mixer_selem_set_capture_volume(elem, id, v); break;
            case BindingKind::PlaybackMute: rc = snd_mixer_selem_set_playback_switch(elem, id, v ? 0 : 1); break;
            default: rc = snd_mixer_selem_set_capture_switch(elem, id, v ? 0 : 1); break;
            }
            // A mono element takes the first value and ignores the rest.
            if (mono) break;
        }
        break;
    }
    case BindingKind::EnumSelector:
        for (uint32_t k = 0; k < values.size(); ++k) {
            // The position of the nonzero value is the item number to select. When all values are
            // 0 nothing is written, and the call still succeeds.
            if (values[k]) rc = snd_mixer_selem_set_enum_item(elem, SND_MIXER_SCHN_FRONT_LEFT, k);
        }
        break;
    case BindingKind::SwitchSelector:
        // Switches off first, so an exclusive group never holds two at once.
        for (int pass = 0; pass < 2 && rc >= 0; ++pass) {
            // The loop is bounded by the items, so values must hold at least one entry for each.
            for (size_t k = 0; k < b.items.size() && rc >= 0; ++k) {
                // Pass 0 takes the zero values and pass 1 the others. For 0, 1, 0 the first pass
                // turns items 0 and 2 off, and the second turns item 1 on.
                if ((values[k] != 0) != (pass == 1)) continue;
                snd_mixer_elem_t* e = session_->find(facts_.elements.at(b.items[k]));
                rc = e ? snd_mixer_selem_set_capture_switch_all(e, values[k] ? 1 : 0) : -1;
            }
        }
        break;
    }
    return rc < 0 ? mr::Error : mr::Ok;
}

namespace {

// A control device's mixer joins the system when it has a line to show.
void add_if_mixer(std::vector<std::unique_ptr<AlsaMixerCard>>& cards, CardFacts facts) {
    // Building the card maps its facts without opening a session, so a card dropped here has held
    // no device.
    auto card = std::make_unique<AlsaMixerCard>(std::move(facts));
    if (!card->layout().destinations.empty()) cards.push_back(std::move(card));
}

}  // namespace

AlsaMixerSystem::AlsaMixerSystem() {
    for (auto& facts : read_cards()) add_if_mixer(cards_, std::move(facts));
}

AlsaMixerSystem::AlsaMixerSystem(const std::string& capture_device) {
    // Stays -1 when the device cannot be read or is a plugin's. No scanned card has that number,
    // so none is then skipped below.
    int32_t first_card = -1;
    if (auto facts = read_control(control_device_of(capture_device))) {
        first_card = facts->card;
        add_if_mixer(cards_, std::move(*facts));
    }
    // The card behind the chosen device already stands first in the list, so it is left out here
    // to avoid showing it twice.
    for (auto& facts : read_cards())
        if (facts.card != first_card) add_if_mixer(cards_, std::move(facts));
}

}  // namespace platform::mixer::alsa
