// The real card's mixer through ALSA's simple mixer: one device per control device that has
// mixer elements. The capture device's own control device comes first (a card's "hw:N" for
// "hw:N,M" or "plughw:N,M"; a plugin's of the same name, such as "pulse" or "default" on a
// desktop with a sound server), then the other cards in card order. The elements are read
// once, when the system is made, and mapped to lines and controls (alsa_mapping.h); reads
// and writes go to the elements. A machine without a sound card or server has no device.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mixer/alsa/alsa_facts.h"
#include "platform/mixer/alsa/alsa_mapping.h"
#include "platform/mixer/mixer_system.h"

namespace platform::mixer::alsa {

// The facts of every card that has a mixer, in card order, of one card, and of one control
// device by name.
std::vector<CardFacts> read_cards();
std::optional<CardFacts> read_card(int32_t card);
std::optional<CardFacts> read_control(const std::string& device);

// The control device that goes with a capture device: "hw:N" for a card's PCM device
// ("hw:N,M", "plughw:N,M", "hw:CARD=x,DEV=y"), otherwise the same name.
std::string control_device_of(const std::string& capture_device);

class AlsaMixerCard : public MixerCard {
public:
    explicit AlsaMixerCard(CardFacts facts);
    ~AlsaMixerCard() override;

    const MixerLayout& layout() const override { return mapped_.layout; }
    MixerResult open() override;
    void close() override;
    MixerResult read(const MixerControl& c, std::vector<int32_t>& values) override;
    MixerResult write(const MixerControl& c, const std::vector<int32_t>& values) override;

private:
    struct Session;
    CardFacts facts_;
    MappedCard mapped_;
    std::unique_ptr<Session> session_;
    int32_t opens_ = 0;
};

class AlsaMixerSystem : public MixerSystem {
public:
    AlsaMixerSystem();  // finds the cards
    // The capture device's control device first, then the other cards.
    explicit AlsaMixerSystem(const std::string& capture_device);
    std::string name() const override { return "alsa"; }
    uint32_t device_count() override { return static_cast<uint32_t>(cards_.size()); }
    MixerCard* device(uint32_t index) override {
        return index < cards_.size() ? cards_[index].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<AlsaMixerCard>> cards_;
};

}  // namespace platform::mixer::alsa
