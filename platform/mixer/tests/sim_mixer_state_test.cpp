/*
 * Checks that a simulated card's control values are kept in a file and taken back by a later card,
 * and that text the card cannot accept changes nothing. The fixture gives each test its own
 * temporary folder, and a card with no file serves as the measure of the power-on values.
 */
#include "platform/mixer/sim/sim_mixer_state.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/tests/temp_dir.h"
#include "platform/mixer/mixer_choice.h"
#include "platform/mixer/sim/sim_mixer.h"

namespace platform::mixer::sim {
namespace {

namespace fs = std::filesystem;

class SimMixerState : public testing::Test {
protected:
    fs::path file() const { return dir_.path() / kSimMixerStateFileName; }
    void write_text(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
    platform::audio::test::TempDir dir_{"qv_sim_mixer_state_"};
};

TEST_F(SimMixerState, TheValuesOutliveTheCardAsARealCardsDo) {
    SimMixerCard fresh(sim_layout(SimVariant::Standard));
    {
        SimMixerSystem first(SimVariant::Standard);
        first.card(0).keep_state_in(file());
        EXPECT_EQ(first.card(0).state(), fresh.state());  // no file yet: the power-on values
        EXPECT_FALSE(fs::exists(file()));
        // By the end of the block this change must be in the file, for the system built next
        // shares nothing else with this one.
        first.card(0).set_values(2, {1000, 2000});
    }
    const auto kept = make_mixer_system(MixerChoice::Simulated, "default", file());
    auto& card = static_cast<SimMixerSystem&>(*kept).card(0);
    EXPECT_EQ(card.values(2), (std::vector<int32_t>{1000, 2000}));
    EXPECT_EQ(card.values(0), fresh.values(0));
}

TEST_F(SimMixerState, WhatTheCardCouldNotBeGivenKeepsItsPowerOnValue) {
    SimMixerCard fresh(sim_layout(SimVariant::Standard));
    const std::string head = sim_state_text("Simulated Mixer", {});
    struct Case {
        const char* why;
        std::string text;
    };
    // The first case has acceptable values, so the card name is the one reason to refuse it. In
    // the last, 4294967296 is 2^32, which would turn into control 0 if it were cut to 32 bits.
    for (const Case& c : {Case{"another card", sim_state_text("Another Card", {{0, {5, 5}}})},
                          Case{"no header", "0\t5,5\n"},
                          Case{"past the bounds", head + "0\t70000,5\n"},
                          Case{"a mute neither on nor off", head + "1\t2,2\n"},
                          Case{"no source selected", head + "13\t0,0,0,0\n"},
                          Case{"one channel of two", head + "0\t5\n"},
                          Case{"no such control", head + "999\t5,5\n"},
                          Case{"not numbers", head + "x\t5,5\n0\t5,,5\n0\t\n0\t5,5z\n4294967296\t5,5\n"}}) {
        SCOPED_TRACE(c.why);
        write_text(c.text);
        SimMixerCard card(sim_layout(SimVariant::Standard));
        card.keep_state_in(file());
        EXPECT_EQ(card.state(), fresh.state());
    }
    // The noise stands between good lines to show that a bad line does not stop the reading:
    // control 13 comes after it.
    write_text(head + "0\t5,6\n1\t1,1\nnoise\n13\t0,0,1,0\n");
    SimMixerCard card(sim_layout(SimVariant::Standard));
    card.keep_state_in(file());
    EXPECT_EQ(card.values(0), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(card.values(1), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(card.values(13), (std::vector<int32_t>{0, 0, 1, 0}));
}

}  // namespace
}  // namespace platform::mixer::sim
