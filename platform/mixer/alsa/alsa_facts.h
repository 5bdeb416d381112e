// What the ALSA simple mixer tells of a card's elements, read once when the card is found.
// The mapping to lines and controls works on these facts alone, so it is tested without
// a card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::mixer::alsa {

struct ElementFacts {
    std::string name;
    uint32_t index = 0;
    bool playback_volume = false;
    bool playback_switch = false;
    bool capture_volume = false;
    bool capture_switch = false;
    bool capture_exclusive = false;  // its capture switch belongs to an exclusive group
    int32_t capture_group = 0;
    uint32_t playback_channels = 2;  // 1 for a mono element
    uint32_t capture_channels = 2;
    int64_t playback_min = 0, playback_max = 0;  // raw ranges
    int64_t capture_min = 0, capture_max = 0;
    bool capture_enum = false;       // an enumerated element choosing the capture source
    std::vector<std::string> enum_items;
};

struct CardFacts {
    int32_t card = 0;    // ALSA's card number ("hw:<card>"), -1 for a control device that is no card
    std::string device;  // the control device the mixer opens: "hw:<card>", or a plugin's such as "pulse"
    std::string name;
    std::vector<ElementFacts> elements;
};

}  // namespace platform::mixer::alsa
