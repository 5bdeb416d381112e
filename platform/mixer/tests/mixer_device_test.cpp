// The device layer over the simulated card: numbering, queries, details checks, faults.
#include <gtest/gtest.h>

#include "platform/mixer/mixer_device.h"
#include "platform/mixer/sim/sim_mixer.h"

namespace platform::mixer {
namespace {

using sim::SimMixerSystem;
using sim::SimVariant;

class MixerDevice : public testing::Test {
protected:
    // Makes s the current system and opens its first device into h, which the helpers below use. A
    // test may call it again with another system; h then belongs to the newer one, and each system
    // has to stay alive while it is installed.
    void install(SimMixerSystem& s) {
        set_mixer_system(&s);
        ASSERT_EQ(mixer_open(h, 0), mr::Ok);
    }
    // The current system is shared by the whole process, while the tests install objects local to
    // their bodies. Clearing it keeps the next test from finding a pointer to a dead object, and
    // lets a test start with no system.
    void TearDown() override { set_mixer_system(nullptr); }

    // The query reads its key from the same struct it fills in. A failure is recorded but does not
    // stop the test, and the line comes back without usable data.
    MixerLine dest(uint32_t d) {
        MixerLine l;
        l.dwDestination = d;
        EXPECT_EQ(mixer_get_line_info(h, l, LineInfoBy::Destination), mr::Ok);
        return l;
    }
    MixerLine source(uint32_t d, uint32_t s) {
        MixerLine l;
        l.dwDestination = d;
        l.dwSource = s;
        EXPECT_EQ(mixer_get_line_info(h, l, LineInfoBy::Source), mr::Ok);
        return l;
    }
    // A query for all controls has to state how many the line has, so the count is taken from a
    // line queried before. A wrong count is refused, as ControlsByTypeAndById checks.
    std::vector<MixerControl> controls(const MixerLine& l) {
        LineControls q;
        q.dwLineID = l.dwLineID;
        q.cControls = l.cControls;
        EXPECT_EQ(mixer_get_line_controls(h, q, LineControlsBy::All), mr::Ok);
        return q.controls;
    }
    // channels = 1 addresses all channels of a control with one value. items stays 0 for plain
    // controls; for a list, v holds channels * items values, so 2 channels of 4 items take 8.
    MixerResult write(uint32_t id, uint32_t channels, uint32_t items, std::vector<int32_t> v) {
        ControlDetails d;
        d.dwControlID = id;
        d.cChannels = channels;
        d.cMultipleItems = items;
        d.values = std::move(v);
        return mixer_set_control_details(h, d);
    }
    // v is overwritten even when the read is refused, so it means something only after mr::Ok.
    MixerResult read(uint32_t id, uint32_t channels, uint32_t items, std::vector<int32_t>& v) {
        ControlDetails d;
        d.dwControlID = id;
        d.cChannels = channels;
        d.cMultipleItems = items;
        const MixerResult r = mixer_get_control_details(h, d, DetailsOf::Value);
        v = d.values;
        return r;
    }

    MixerHandle h = 0;
};

// The first three checks run with no system installed, the later ones with a system that has no
// cards; callers must see the same result in both cases.
TEST_F(MixerDevice, NoSystemOrNoDeviceMeansBadDeviceId) {
    MixerCaps caps;
    EXPECT_EQ(mixer_get_num_devs(), 0u);
    EXPECT_EQ(mixer_get_dev_caps(0, caps), mr::BadDeviceId);
    EXPECT_EQ(mixer_open(h, 0), mr::BadDeviceId);
    // Built without a variant, the system starts with no card; the constructor that takes a
    // variant brings one.
    SimMixerSystem none;
    set_mixer_system(&none);
    EXPECT_EQ(mixer_get_num_devs(), 0u);
    EXPECT_EQ(mixer_open(h, 0), mr::BadDeviceId);
    // Zero is not a valid handle, so a handle variable that was never opened is refused.
    EXPECT_EQ(mixer_close(0), mr::InvalidHandle);
}

TEST_F(MixerDevice, LinesAreNumberedByDestinationAndSource) {
    SimMixerSystem s(SimVariant::Standard);
    install(s);
    MixerCaps caps;
    ASSERT_EQ(mixer_get_dev_caps(0, caps), mr::Ok);
    EXPECT_EQ(caps.szPname, "Simulated Mixer");
    EXPECT_EQ(caps.cDestinations, 2u);

    const MixerLine speakers = dest(0), recording = dest(1);
    EXPECT_EQ(speakers.dwComponentType, component::DstSpeakers);
    // A destination's ID has 0xFFFF in the upper half and the destination's index in the lower,
    // which keeps it apart from the source IDs checked below.
    EXPECT_EQ(speakers.dwLineID, 0xFFFF0000u);
    EXPECT_EQ(speakers.cConnections, 5u);
    EXPECT_EQ(recording.dwComponentType, component::DstWaveIn);
    EXPECT_EQ(recording.dwLineID, 0xFFFF0001u);
    EXPECT_EQ(recording.cConnections, 4u);

    const uint32_t rec_types[] = {component::SrcMicrophone, component::SrcLine, component::SrcCompactDisc,
                                  component::SrcAuxiliary};
    for (uint32_t i = 0; i < 4; ++i) {
        const MixerLine src = source(1, i);
        EXPECT_EQ(src.dwComponentType, rec_types[i]);
        // Upper half the source index, lower half the destination: Line In, source 1 of
        // destination 1, is 65537. The query by ID below must lead back to the same line.
        EXPECT_EQ(src.dwLineID, i * 65536u + 1);
        EXPECT_TRUE(src.fdwLine & linef::Source);
        MixerLine by_id;
        by_id.dwLineID = src.dwLineID;
        ASSERT_EQ(mixer_get_line_info(h, by_id, LineInfoBy::LineId), mr::Ok);
        EXPECT_EQ(by_id.szName, src.szName);
    }
    EXPECT_EQ(source(0, 4).cChannels, 1u);  // the microphone is mono

    // Indexes start at 0, so destination 2 of two and source 4 of four are each one past the end.
    // 0x12345 splits into source 1 and destination 0x2345, which does not exist.
    MixerLine l;
    l.dwDestination = 2;
    EXPECT_EQ(mixer_get_line_info(h, l, LineInfoBy::Destination), mr::InvalidLine);
    l.dwDestination = 1;
    l.dwSource = 4;
    EXPECT_EQ(mixer_get_line_info(h, l, LineInfoBy::Source), mr::InvalidLine);
    l.dwLineID = 0x12345;
    EXPECT_EQ(mixer_get_line_info(h, l, LineInfoBy::LineId), mr::InvalidLine);
    EXPECT_EQ(mixer_get_line_info(h, l, static_cast<LineInfoBy>(7)), mr::InvalidFlag);
    EXPECT_EQ(mixer_get_line_info(h + 100, l, LineInfoBy::Destination), mr::InvalidHandle);
    // Closing ends the handle at once: a second close and a query through it both fail, although
    // the system is still installed.
    EXPECT_EQ(mixer_close(h), mr::Ok);
    EXPECT_EQ(mixer_close(h), mr::InvalidHandle);
    EXPECT_EQ(mixer_get_line_info(h, l, LineInfoBy::Destination), mr::InvalidHandle);
}

TEST_F(MixerDevice, ControlIdsAreDenseInWalkOrderWithTheNamesTheRulesRead) {
    SimMixerSystem s(SimVariant::Standard);
    install(s);
    std::vector<std::pair<uint32_t, std::string>> walk;  // destination, short name
    // Runs on across lines and destinations and is not reset for each line. The walk takes a
    // destination's own controls first, then those of its sources in order.
    uint32_t expected_id = 0;
    for (uint32_t d = 0; d < 2; ++d) {
        const MixerLine dl = dest(d);
        std::vector<MixerLine> lines{dl};
        for (uint32_t i = 0; i < dl.cConnections; ++i) lines.push_back(source(d, i));
        for (const auto& l : lines) {
            for (const auto& c : controls(l)) {
                EXPECT_EQ(c.dwControlID, expected_id++);
                walk.emplace_back(d, c.szShortName);
            }
        }
    }
    // The position in this list is the control ID. Twelve playback controls take 0 to 11, so
    // Recording Source is 13, Peak Meter 14, the recording Mic Mute 16 and the last one 22. Other
    // tests use these numbers directly, so a control added in between shifts them.
    const std::vector<std::pair<uint32_t, std::string>> names = {
        {0, "Master Volume"}, {0, "Master Mute"}, {0, "Wave Volume"}, {0, "Wave Mute"},
        {0, "Synth Volume"}, {0, "Synth Mute"}, {0, "CD Volume"}, {0, "CD Mute"},
        {0, "Line Volume"}, {0, "Line Mute"}, {0, "Mic Volume"}, {0, "Mic Mute"},
        {1, "Master Capture"}, {1, "Recording Source"}, {1, "Peak Meter"}, {1, "Mic Volume"},
        {1, "Mic Mute"}, {1, "Line Volume"}, {1, "Line Mute"}, {1, "CD Volume"},
        {1, "CD Mute"}, {1, "Aux Volume"}, {1, "Aux Mute"}};
    EXPECT_EQ(walk, names);
}

TEST_F(MixerDevice, ControlsByTypeAndById) {
    SimMixerSystem s(SimVariant::Standard);
    install(s);
    LineControls q;
    q.dwLineID = source(1, 0).dwLineID;
    q.dwControlType = control::Mute;
    // A query by type asks for exactly one control.
    q.cControls = 1;
    ASSERT_EQ(mixer_get_line_controls(h, q, LineControlsBy::OneByType), mr::Ok);
    EXPECT_EQ(q.controls.at(0).szShortName, "Mic Mute");
    // The mux sits on the recording destination, not on its microphone source, so this line has
    // none to give.
    q.dwControlType = control::Mux;
    EXPECT_EQ(mixer_get_line_controls(h, q, LineControlsBy::OneByType), mr::InvalidControl);
    // The mux is still absent here, yet the answer is InvalidParam: the count is checked before
    // the type is searched for.
    q.cControls = 2;
    EXPECT_EQ(mixer_get_line_controls(h, q, LineControlsBy::OneByType), mr::InvalidParam);
    // The microphone line has two controls, a volume and a mute, and asking for five is refused.
    q.cControls = 5;
    EXPECT_EQ(mixer_get_line_controls(h, q, LineControlsBy::All), mr::InvalidParam);

    LineControls by_id;
    // The control ID is enough to find the control; the ID of its line is filled in by the query.
    by_id.dwControlID = 13;
    by_id.cControls = 1;
    ASSERT_EQ(mixer_get_line_controls(h, by_id, LineControlsBy::OneById), mr::Ok);
    EXPECT_EQ(by_id.dwLineID, 0xFFFF0001u);
    EXPECT_EQ(by_id.controls.at(0).dwControlType, control::Mux);
    EXPECT_EQ(by_id.controls.at(0).cMultipleItems, 4u);
    // One past the last control ID, 22.
    by_id.dwControlID = 23;
    EXPECT_EQ(mixer_get_line_controls(h, by_id, LineControlsBy::OneById), mr::InvalidControl);
    EXPECT_EQ(mixer_get_line_controls(h, by_id, static_cast<LineControlsBy>(3)), mr::InvalidFlag);
}

TEST_F(MixerDevice, PlainDetailsByChannelAndUniform) {
    SimMixerSystem s(SimVariant::Standard);
    install(s);
    auto& card = s.card(0);
    const uint32_t master = 0, mic_mute = 16;
    // Sets the card directly, past the device layer's checks, to give the two channels different
    // values.
    card.set_values(master, {100, 200});
    std::vector<int32_t> v;
    // A stereo control read as one channel gives the first channel's value, not an average: 100,
    // not 150.
    ASSERT_EQ(read(master, 1, 0, v), mr::Ok);
    EXPECT_EQ(v, std::vector<int32_t>{100});
    ASSERT_EQ(read(master, 2, 0, v), mr::Ok);
    EXPECT_EQ(v, (std::vector<int32_t>{100, 200}));
    // More channels than the line has are refused, and so is an item count on a control that is
    // not a list.
    EXPECT_EQ(read(master, 3, 0, v), mr::InvalidParam);
    EXPECT_EQ(read(master, 1, 2, v), mr::InvalidParam);

    // One value written for one channel goes to both channels, while two channels take a value
    // each.
    EXPECT_EQ(write(master, 1, 0, {65535}), mr::Ok);
    EXPECT_EQ(card.values(master), (std::vector<int32_t>{65535, 65535}));
    EXPECT_EQ(write(master, 2, 0, {1, 2}), mr::Ok);
    EXPECT_EQ(card.values(master), (std::vector<int32_t>{1, 2}));

    // Nothing is written by a refused write.
    const uint32_t writes = card.writes();
    EXPECT_EQ(write(master, 1, 0, {65536}), mr::InvalidValue);
    EXPECT_EQ(write(master, 2, 0, {0, -1}), mr::InvalidValue);
    // The number of values must match the channels asked for. This is a parameter error, unlike
    // the two writes above, whose values lie outside 0..65535.
    EXPECT_EQ(write(master, 2, 0, {0}), mr::InvalidParam);
    EXPECT_EQ(write(master, 3, 0, {0, 0, 0}), mr::InvalidParam);
    EXPECT_EQ(write(14, 1, 0, {5}), mr::InvalidParam);  // the peak meter is read only
    EXPECT_EQ(write(99, 1, 0, {5}), mr::InvalidControl);
    // Comparing the values alone would miss a write that stored what was already there, so the
    // count of writes is compared too.
    EXPECT_EQ(card.writes(), writes);
    EXPECT_EQ(card.values(master), (std::vector<int32_t>{1, 2}));

    // On/off values are 0 or 1; the mono microphone line takes one channel only.
    EXPECT_EQ(write(mic_mute, 1, 0, {7}), mr::Ok);
    EXPECT_EQ(card.values(mic_mute), std::vector<int32_t>{1});
    EXPECT_EQ(write(mic_mute, 2, 0, {0, 0}), mr::InvalidParam);
}

TEST_F(MixerDevice, ListDetailsItemsAndSingleSelect) {
    SimMixerSystem s(SimVariant::Standard);
    install(s);
    auto& card = s.card(0);
    const uint32_t mux = 13;
    ControlDetails d;
    d.dwControlID = mux;
    d.cMultipleItems = 4;
    ASSERT_EQ(mixer_get_control_details(h, d, DetailsOf::ListText), mr::Ok);
    ASSERT_EQ(d.texts.size(), 4u);
    // Items list the sources in reverse order, each naming its line.
    const char* names[] = {"Auxiliary", "CD Audio", "Line In", "Microphone"};
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(d.texts[k].szName, names[k]);
        // dwParam1 is the ID of the line the item selects. Item 0 is source 3, so 3 * 65536 + 1 =
        // 196609, the auxiliary line; dwParam2 is that line's component type.
        EXPECT_EQ(d.texts[k].dwParam1, (3 - k) * 65536u + 1);
        EXPECT_EQ(d.texts[k].dwParam2, source(1, 3 - k).dwComponentType);
    }
    d.cChannels = 2;
    ASSERT_EQ(mixer_get_control_details(h, d, DetailsOf::ListText), mr::Ok);
    // The texts are given once per channel, so 2 channels of 4 items make 8.
    EXPECT_EQ(d.texts.size(), 8u);
    d.cChannels = 1;
    // The item count must be the control's own, 4. Control 0, asked next, is a plain volume and
    // has no texts at all.
    d.cMultipleItems = 30;
    EXPECT_EQ(mixer_get_control_details(h, d, DetailsOf::ListText), mr::InvalidParam);
    d.dwControlID = 0;
    d.cMultipleItems = 0;
    EXPECT_EQ(mixer_get_control_details(h, d, DetailsOf::ListText), mr::InvalidParam);
    EXPECT_EQ(mixer_get_control_details(h, d, static_cast<DetailsOf>(2)), mr::InvalidFlag);

    std::vector<int32_t> v;
    ASSERT_EQ(read(mux, 1, 4, v), mr::Ok);
    EXPECT_EQ(v, (std::vector<int32_t>{1, 0, 0, 0}));
    // As with mutes, nonzero means selected and is stored as 1.
    EXPECT_EQ(write(mux, 1, 4, {0, 0, 0, 5}), mr::Ok);
    EXPECT_EQ(card.values(mux), (std::vector<int32_t>{0, 0, 0, 1}));
    // A mux needs exactly one selected item, so none and two are both refused, as is a list of
    // three values for four items. The selection made before stays.
    EXPECT_EQ(write(mux, 1, 4, {0, 0, 0, 0}), mr::InvalidParam);
    EXPECT_EQ(write(mux, 1, 4, {1, 0, 0, 1}), mr::InvalidParam);
    EXPECT_EQ(write(mux, 1, 3, {1, 0, 0}), mr::InvalidParam);
    EXPECT_EQ(card.values(mux), (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(write(mux, 2, 4, {0, 1, 0, 0, 0, 0, 0, 0}), mr::Ok);  // the first channel block counts
    EXPECT_EQ(card.values(mux), (std::vector<int32_t>{0, 1, 0, 0}));
}

TEST_F(MixerDevice, MultipleSelectTakesAnyItems) {
    SimMixerSystem s(SimVariant::MixerNotMux);
    install(s);
    const int64_t id = s.card(0).control_id(1, -1, control::Mixer);
    // The ID is signed here and a negative one would turn into a huge unsigned number in the casts
    // below, so the test stops first.
    ASSERT_GE(id, 0);
    // An empty selection and two items at once are what the mux refuses; a control of the mixer
    // type takes both.
    EXPECT_EQ(write(static_cast<uint32_t>(id), 1, 4, {0, 0, 0, 0}), mr::Ok);
    EXPECT_EQ(write(static_cast<uint32_t>(id), 1, 4, {1, 0, 1, 0}), mr::Ok);
    EXPECT_EQ(s.card(0).values(static_cast<uint32_t>(id)), (std::vector<int32_t>{1, 0, 1, 0}));
}

// Each install replaces the system before it and h with it, so the queries after it go to the
// newest variant.
TEST_F(MixerDevice, Variants) {
    SimMixerSystem odd(SimVariant::OddBounds);
    install(odd);
    EXPECT_EQ(controls(dest(0)).at(0).lMaximum, 31);
    EXPECT_EQ(controls(dest(1)).at(0).lMinimum, -12800);
    EXPECT_EQ(controls(dest(1)).at(0).lMaximum, 0);

    SimMixerSystem wide(SimVariant::LongSelector);
    install(wide);
    EXPECT_EQ(dest(1).cConnections, 40u);
    EXPECT_EQ(controls(dest(1)).at(1).cMultipleItems, 40u);
    // A microphone far down the list: source 35 has the line ID 35 * 65536 + 1 = 2293761.
    EXPECT_EQ(source(1, 35).dwComponentType, component::SrcMicrophone);

    SimMixerSystem busy(SimVariant::LongLine);
    install(busy);
    EXPECT_EQ(controls(source(0, 0)).size(), 40u);

    SimMixerSystem aux(SimVariant::AuxNoLine);
    install(aux);
    for (uint32_t d = 0; d < 2; ++d) {
        // Each destination has to offer an auxiliary source and no line source, so the flag starts
        // afresh for each.
        bool has_aux = false;
        for (uint32_t i = 0; i < dest(d).cConnections; ++i) {
            EXPECT_NE(source(d, i).dwComponentType, component::SrcLine);
            has_aux = has_aux || source(d, i).dwComponentType == component::SrcAuxiliary;
        }
        EXPECT_TRUE(has_aux);
    }

    SimMixerSystem two;
    two.add_card();
    two.add_card();
    set_mixer_system(&two);
    MixerCaps caps;
    EXPECT_EQ(mixer_get_num_devs(), 2u);
    ASSERT_EQ(mixer_get_dev_caps(1, caps), mr::Ok);
    // The second card's name gets a number, so the two can be told apart by name.
    EXPECT_EQ(caps.szPname, "Simulated Mixer 2");
    EXPECT_EQ(mixer_get_dev_caps(2, caps), mr::BadDeviceId);
}

TEST_F(MixerDevice, Faults) {
    SimMixerSystem s(SimVariant::Standard);
    // Not done through install, because the first open has to fail.
    set_mixer_system(&s);
    auto& card = s.card(0);
    card.faults().refuse_open = true;
    EXPECT_EQ(mixer_open(h, 0), mr::NoDriver);
    // A refused open must not leave a handle counted on the card.
    EXPECT_EQ(card.open_handles(), 0);
    card.faults().refuse_open = false;
    ASSERT_EQ(mixer_open(h, 0), mr::Ok);
    EXPECT_EQ(card.open_handles(), 1);

    std::vector<int32_t> v;
    // Refuses only the one-channel form on a line with several channels; naming both channels
    // still works.
    card.faults().refuse_uniform = true;
    EXPECT_EQ(read(0, 1, 0, v), mr::InvalidParam);
    EXPECT_EQ(read(0, 2, 0, v), mr::Ok);
    EXPECT_EQ(read(16, 1, 0, v), mr::Ok);  // a mono line has nothing to make uniform
    card.faults().refuse_uniform = false;

    // Counts from here: the first query passes, the second fails with the given result, and the
    // third passes again, so the fault strikes once.
    card.fail_query(2, mr::InvalidLine);
    EXPECT_EQ(read(0, 1, 0, v), mr::Ok);
    EXPECT_EQ(read(0, 1, 0, v), mr::InvalidLine);
    EXPECT_EQ(read(0, 1, 0, v), mr::Ok);

    // The handle is still open, but the card no longer answers: details, lines and capabilities
    // all report NoDriver, not InvalidHandle.
    card.faults().vanished = true;
    EXPECT_EQ(read(0, 1, 0, v), mr::NoDriver);
    MixerLine l;
    EXPECT_EQ(mixer_get_line_info(h, l, LineInfoBy::Destination), mr::NoDriver);
    MixerCaps caps;
    EXPECT_EQ(mixer_get_dev_caps(0, caps), mr::NoDriver);
    card.faults().vanished = false;

    // The state outlives the handles; a new system forgets the handles of the old.
    EXPECT_EQ(write(0, 1, 0, {7}), mr::Ok);
    // s is still alive, so card can be read after the switch. The handle was opened under s and is
    // unknown once other is installed, while the uniform write of 7 remains on both channels.
    SimMixerSystem other(SimVariant::Standard);
    set_mixer_system(&other);
    EXPECT_EQ(mixer_close(h), mr::InvalidHandle);
    EXPECT_EQ(card.values(0), (std::vector<int32_t>{7, 7}));
}

}  // namespace
}  // namespace platform::mixer
