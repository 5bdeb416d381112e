// The real card's mixer on this machine: without a sound card it has no device.
#include <gtest/gtest.h>

#include "platform/mixer/alsa/alsa_mixer.h"
#include "platform/mixer/mixer_choice.h"
#include "platform/mixer/mixer_device.h"

namespace platform::mixer {
namespace {

TEST(AlsaMixer, DevicesAreTheCardsWithAMixer) {
    const auto cards = alsa::read_cards();
    alsa::AlsaMixerSystem real;
    // Not an equality, because a card without a mixer is read but gives no device.
    EXPECT_LE(real.device_count(), cards.size());
    // The checks below expect no device at all, so they hold only on a machine without a card.
    if (!cards.empty()) GTEST_SKIP() << "this machine has a sound card";

    auto chosen = make_mixer_system(MixerChoice::Real);
    EXPECT_EQ(chosen->name(), "alsa");
    set_mixer_system(chosen.get());
    MixerCaps caps;
    MixerHandle h = 0;
    EXPECT_EQ(mixer_get_num_devs(), 0u);
    EXPECT_EQ(mixer_get_dev_caps(0, caps), mr::BadDeviceId);
    EXPECT_EQ(mixer_open(h, 0), mr::BadDeviceId);
    EXPECT_FALSE(alsa::read_card(0).has_value());
    // The device layer was given a raw pointer to an object that chosen destroys at the end of
    // this scope, so it is cleared first.
    set_mixer_system(nullptr);
}

// The device number after the comma is dropped and plughw becomes hw, so "plughw:2,0" gives
// "hw:2". Names that hold no card, such as "pulse", stay as they are.
TEST(AlsaMixer, TheMixerOfACaptureDeviceIsItsCardsOrTheControlOfTheSameName) {
    const std::pair<const char*, const char*> cases[] = {
        {"hw:1", "hw:1"},         {"hw:1,0", "hw:1"},       {"plughw:2,0", "hw:2"},
        {"hw:CARD=USB,DEV=0", "hw:CARD=USB"}, {"pulse", "pulse"}, {"default", "default"},
    };
    for (const auto& [capture, control] : cases) EXPECT_EQ(alsa::control_device_of(capture), control) << capture;
}

TEST(AlsaMixer, SimulatedChoiceIsTheStandardCard) {
    auto chosen = make_mixer_system(MixerChoice::Simulated);
    EXPECT_EQ(chosen->name(), "sim");
    EXPECT_EQ(chosen->device_count(), 1u);
    EXPECT_EQ(chosen->device(0)->layout().caps.cDestinations, 2u);
}

}  // namespace
}  // namespace platform::mixer
