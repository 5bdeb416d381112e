// The real card's mixer through ALSA's simple mixer: one device per card that has mixer
// elements, in card order. The card's elements are read once, when the system is made, and
// mapped to lines and controls (alsa_mapping.h); reads and writes go to the elements. A
// machine without a sound card has no device.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mixer/alsa/alsa_facts.h"
#include "platform/mixer/alsa/alsa_mapping.h"
#include "platform/mixer/mixer_system.h"

namespace platform::mixer::alsa {

// The facts of every card that has a mixer, in card order, and of one card.
std::vector<CardFacts> read_cards();
std::optional<CardFacts> read_card(int32_t card);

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
    std::string name() const override { return "alsa"; }
    uint32_t device_count() override { return static_cast<uint32_t>(cards_.size()); }
    MixerCard* device(uint32_t index) override {
        return index < cards_.size() ? cards_[index].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<AlsaMixerCard>> cards_;
};

}  // namespace platform::mixer::alsa
