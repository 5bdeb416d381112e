// The volume, mute and selection exports and the settings file, through the binding.
#include "libs/qmixer/tests/qmixer_fixture.h"

#include "platform/basic/error.h"

namespace libs::qmixer::test {
namespace {

using namespace bound;

// Source indexes of the standard card.
constexpr int32_t kPlayWave = 0, kPlaySynth = 1, kPlayCd = 2, kPlayLine = 3, kPlayMic = 4;
constexpr int32_t kRecMic = 0, kRecLine = 1, kRecCd = 2, kRecAux = 3;

TEST_F(Qmixer, EveryExportBindsByName) {
    qmixerDestVolume.pointer();
    qmixerSrcVolume.pointer();
    qmixerDestMute.pointer();
    qmixerSrcMute.pointer();
    volSelectWave.pointer();
    volSelectMicrophone.pointer();
    volSelectLine.pointer();
    recSelectMicrophone.pointer();
    recSelectLine.pointer();
    volSelectMaster.pointer();
    volSetMasterVolume.pointer();
    qmixerForceWriteIni.pointer();
    qmixerWriteIni.pointer();
    qmixerDebug.pointer();
    EXPECT_TRUE(qmixerSrcMute.is_bound() && volSetMasterVolume.is_bound() && qmixerWriteIni.is_bound());

    // The lower layer is not exported.
    platform::component::BoundFunction<int32_t(int32_t)> internal{"qmixer", "destKindToType"};
    try {
        internal(0);
        ADD_FAILURE() << "an internal routine was exported";
    } catch (const platform::basic::Error& e) {
        EXPECT_EQ(e.number(), 453);
    }
}

TEST_F(Qmixer, NoMixerDevice) {
    for (int with_system = 0; with_system < 2; ++with_system) {
        SimMixerSystem none;
        pm::set_mixer_system(with_system ? &none : nullptr);
        EXPECT_EQ(qmixerDestVolume(1, 50), -1);
        EXPECT_EQ(qmixerSrcVolume(0, 3, 50), -1);
        EXPECT_EQ(qmixerDestMute(1, 1), -1);
        EXPECT_EQ(qmixerSrcMute(0, 3), -1);
        EXPECT_EQ(volSelectMicrophone(1, 50), -3);
        EXPECT_EQ(volSelectMicrophone(0, -1), 0);
        EXPECT_EQ(volSelectMicrophone(0, 50), -1);
        EXPECT_EQ(volSelectMicrophone(1, 101), -2);
        EXPECT_EQ(volSetMasterVolume(50), -1);
    }
}

TEST_F(Qmixer, VolumesFollowTheControlsBounds) {
    struct Case {
        SimVariant variant;
        uint32_t dest;
        int32_t percent;
        int32_t value;
    } cases[] = {
        {SimVariant::Standard, kSpeakers, 0, 0},       {SimVariant::Standard, kSpeakers, 1, 655},
        {SimVariant::Standard, kSpeakers, 50, 32767},  {SimVariant::Standard, kSpeakers, 99, 64879},
        {SimVariant::Standard, kSpeakers, 100, 65535}, {SimVariant::OddBounds, kSpeakers, 1, 0},
        {SimVariant::OddBounds, kSpeakers, 50, 15},    {SimVariant::OddBounds, kSpeakers, 100, 31},
        {SimVariant::OddBounds, kRecording, 0, -12800}, {SimVariant::OddBounds, kRecording, 1, -12672},
        {SimVariant::OddBounds, kRecording, 50, -6400}, {SimVariant::OddBounds, kRecording, 100, 0},
    };
    for (const auto& c : cases) {
        SimMixerSystem s(c.variant);
        pm::set_mixer_system(&s);
        const int32_t kind = c.dest == kSpeakers ? 1 : 0;
        ASSERT_EQ(qmixerDestVolume(kind, c.percent), 0);
        EXPECT_EQ(volume_of(s.card(0), c.dest, -1, 0), c.value) << c.percent;
        EXPECT_EQ(volume_of(s.card(0), c.dest, -1, 1), c.value) << "every channel";
        ASSERT_EQ(qmixerSrcVolume(kind, 3, c.percent), 0);
        EXPECT_EQ(volume_of(s.card(0), c.dest, c.dest == kSpeakers ? kPlayMic : kRecMic), c.value);
    }
}

TEST_F(Qmixer, RefusedRequestsWriteNothing) {
    SimMixerSystem s(SimVariant::Standard);
    s.add_card();
    pm::set_mixer_system(&s);
    const auto before = s.card(0).state();
    // A percent outside 0..100 is refused before the device is even opened.
    const uint32_t queries = s.card(0).queries();
    EXPECT_EQ(qmixerDestVolume(1, 101), -1);
    EXPECT_EQ(qmixerDestVolume(1, -1), -1);
    EXPECT_EQ(qmixerSrcVolume(0, 3, 101), -1);
    EXPECT_EQ(s.card(0).queries(), queries);
    const struct {
        const char* what;
        int32_t result;
    } cases[] = {
        {"destination kind 2", qmixerDestVolume(2, 50)},
        {"destination kind -1", qmixerDestMute(-1, 1)},
        {"source kind 11", qmixerSrcVolume(0, 11, 50)},
        {"source kind -1", qmixerSrcVolume(0, -1, 50)},
        {"mute of a source kind 11", qmixerSrcMute(0, 11)},
        {"a source the recording lacks", qmixerSrcMute(0, 4)},
        {"a source the speakers lack", qmixerSrcMute(1, 9)},
        {"a destination without a mute", qmixerDestMute(0, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, -1) << c.what;
    EXPECT_EQ(s.card(0).writes(), 0u);
    EXPECT_EQ(s.card(0).state(), before);
    EXPECT_EQ(s.card(0).open_handles(), 0);
    EXPECT_EQ(volSetMasterVolume(101), 0);
    EXPECT_EQ(volSetMasterVolume(-1), 0);
    EXPECT_EQ(s.card(0).writes(), 0u);

    // The device comes from the settings file; one past the count, or one refusing its open, fails.
    write_ini("[DEVICE]\r\nDEVICE=1\r\n");
    EXPECT_EQ(qmixerDestVolume(1, 100), 0);
    EXPECT_EQ(volume_of(s.card(1), kSpeakers, -1), 65535);
    s.card(1).faults().refuse_open = true;
    EXPECT_EQ(qmixerDestVolume(1, 100), -1);
    write_ini("[DEVICE]\r\nDEVICE=2\r\n");
    EXPECT_EQ(qmixerDestVolume(1, 100), -1);
    write_ini("[DEVICE]\r\nDEVICE=-1\r\n");
    EXPECT_EQ(qmixerDestVolume(1, 100), -1);
    EXPECT_EQ(s.card(0).writes(), 0u);
}

TEST_F(Qmixer, MicrophoneBecomesTheOnlyRecordingSource) {
    SimMixerSystem s(SimVariant::Standard);
    pm::set_mixer_system(&s);
    auto& card = s.card(0);
    ASSERT_EQ(qmixerSrcMute(0, 3), 0);
    ASSERT_EQ(qmixerSrcVolume(0, 3, 70), 0);
    // The selector lists its items in reverse source order: the microphone is its last item.
    EXPECT_EQ(card.values(id(card, kRecording, -1, pm::control::Mux)), (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(mute_of(card, kRecording, kRecMic), 0);
    for (int32_t other : {kRecLine, kRecCd, kRecAux}) EXPECT_EQ(mute_of(card, kRecording, other), 1);
    EXPECT_EQ(volume_of(card, kRecording, kRecMic), 45874);
    EXPECT_EQ(card.open_handles(), 0);
    // The playback side is left alone.
    for (int32_t src : {kPlayWave, kPlaySynth, kPlayCd, kPlayLine, kPlayMic}) EXPECT_EQ(mute_of(card, kSpeakers, src), 0);
}

TEST_F(Qmixer, SelectorItemIsFoundByLineIdThenNameThenIndex) {
    // The recording selector of a card of our own: two items, the first naming the CD by its
    // line's name only, the second naming no line.
    pm::MixerLayout layout = pm::sim::sim_layout(SimVariant::Standard);
    auto& selector = layout.destinations[kRecording].line.controls[1];
    ASSERT_EQ(selector.control.dwControlType, pm::control::Mux);
    selector.items = {{0xFFFFFFFF, 0, "CD Audio"}, {0xFFFFFFFF, 0, "Somewhere"}};
    selector.control.cMultipleItems = 2;
    SimMixerSystem s;
    auto& card = s.add_card(layout);
    pm::set_mixer_system(&s);
    const uint32_t mux = id(card, kRecording, -1, pm::control::Mux);

    EXPECT_EQ(qmixerSrcMute(0, 5), 0);  // the CD, by name
    EXPECT_EQ(card.values(mux), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(qmixerSrcMute(0, 2), 0);  // the line input: index 1, inside the list
    EXPECT_EQ(card.values(mux), (std::vector<int32_t>{0, 1}));
    // The auxiliary input's index 3 is outside the list: nothing is written.
    const auto before = card.state();
    const uint32_t writes = card.writes();
    EXPECT_EQ(qmixerSrcMute(0, 9), -1);
    EXPECT_EQ(card.writes(), writes);
    EXPECT_EQ(card.state(), before);
}

TEST_F(Qmixer, FailedSelectionFailsOnlyWhereThereIsASelector) {
    // Count the queries of a selection on a twin card, then fail the last one (the selector's write).
    SimMixerSystem twin(SimVariant::Standard);
    pm::set_mixer_system(&twin);
    const uint32_t start = twin.card(0).queries();
    ASSERT_EQ(qmixerSrcMute(0, 3), 0);
    const auto queries = static_cast<int32_t>(twin.card(0).queries() - start);

    SimMixerSystem s(SimVariant::Standard);
    pm::set_mixer_system(&s);
    s.card(0).fail_query(queries, pm::mr::InvalidParam);
    EXPECT_EQ(qmixerSrcMute(0, 3), -1);
    EXPECT_EQ(s.card(0).values(id(s.card(0), kRecording, -1, pm::control::Mux)), (std::vector<int32_t>{1, 0, 0, 0}));

    // The speakers have no selector: the mutes alone make the selection.
    EXPECT_EQ(qmixerSrcMute(1, 2), 0);
    EXPECT_EQ(mute_of(s.card(0), kSpeakers, kPlayLine), 0);
    for (int32_t other : {kPlayWave, kPlaySynth, kPlayCd, kPlayMic}) EXPECT_EQ(mute_of(s.card(0), kSpeakers, other), 1);
}

TEST_F(Qmixer, MultipleSelectAndLongSelector) {
    SimMixerSystem mixer(SimVariant::MixerNotMux);
    pm::set_mixer_system(&mixer);
    const uint32_t list = id(mixer.card(0), kRecording, -1, pm::control::Mixer);
    mixer.card(0).set_values(list, {1, 1, 1, 1});
    ASSERT_EQ(qmixerSrcMute(0, 2), 0);
    EXPECT_EQ(mixer.card(0).values(list), (std::vector<int32_t>{0, 0, 1, 0}));

    SimMixerSystem wide(SimVariant::LongSelector);
    pm::set_mixer_system(&wide);
    const uint32_t mux = id(wide.card(0), kRecording, -1, pm::control::Mux);
    for (const auto& [kind, source] : {std::pair{3, 35}, std::pair{2, 36}}) {
        ASSERT_EQ(qmixerSrcMute(0, kind), 0);
        std::vector<int32_t> expected(40, 0);
        expected[static_cast<size_t>(39 - source)] = 1;
        EXPECT_EQ(wide.card(0).values(mux), expected);
        EXPECT_EQ(mute_of(wide.card(0), kRecording, source), 0);
    }
}

TEST_F(Qmixer, LineMembersTryTheAuxiliaryInputFirst) {
    // The standard card's speakers have a line input and no auxiliary input.
    SimMixerSystem s(SimVariant::Standard);
    pm::set_mixer_system(&s);
    EXPECT_EQ(volSelectLine(1, 80), 0);
    EXPECT_EQ(volume_of(s.card(0), kSpeakers, kPlayLine), 52428);
    EXPECT_EQ(mute_of(s.card(0), kSpeakers, kPlayLine), 0);
    for (int32_t other : {kPlayWave, kPlaySynth, kPlayCd, kPlayMic}) EXPECT_EQ(mute_of(s.card(0), kSpeakers, other), 1);
    // Its recording side has both: the auxiliary input is taken.
    EXPECT_EQ(recSelectLine(1, 50), 0);
    EXPECT_EQ(volume_of(s.card(0), kRecording, kRecAux), 32767);
    EXPECT_EQ(s.card(0).values(id(s.card(0), kRecording, -1, pm::control::Mux)), (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(volume_of(s.card(0), kRecording, kRecLine), 49151);

    SimMixerSystem aux(SimVariant::AuxNoLine);
    pm::set_mixer_system(&aux);
    EXPECT_EQ(volSelectLine(1, 80), 0);
    EXPECT_EQ(volume_of(aux.card(0), kSpeakers, 3), 52428);
    EXPECT_EQ(mute_of(aux.card(0), kSpeakers, 3), 0);
}

TEST_F(Qmixer, ConvenienceMembersTakeTheirKindsFromTheSettings) {
    SimMixerSystem s(SimVariant::Standard);
    pm::set_mixer_system(&s);
    auto& card = s.card(0);
    EXPECT_EQ(volSelectWave(1, 30), 0);
    EXPECT_EQ(volume_of(card, kSpeakers, kPlayWave), 19660);
    EXPECT_EQ(mute_of(card, kSpeakers, kPlayMic), 1);
    EXPECT_EQ(volSelectMicrophone(0, 10), 0);
    EXPECT_EQ(volume_of(card, kSpeakers, kPlayMic), 6553);
    EXPECT_EQ(mute_of(card, kSpeakers, kPlayMic), 1);  // select 0 leaves the selection alone
    EXPECT_EQ(recSelectMicrophone(1, 101), 0);
    EXPECT_EQ(mute_of(card, kRecording, kRecMic), 0);
    EXPECT_EQ(volSelectMaster(1), 0);
    EXPECT_EQ(mute_of(card, kSpeakers, -1), 1);
    EXPECT_EQ(volSetMasterVolume(50), 0);
    EXPECT_EQ(volume_of(card, kSpeakers, -1), 32767);

    // Swapped destinations and another microphone kind.
    write_ini("[DESTINATION]\r\nSPEAKERS=0\r\nWAVEIN=1\r\n[LINES]\r\nMICROPHONE=5\r\n");
    EXPECT_EQ(volSetMasterVolume(20), 0);
    EXPECT_EQ(volume_of(card, kRecording, -1), 13107);
    EXPECT_EQ(recSelectMicrophone(0, 40), 0);  // the CD on the speakers
    EXPECT_EQ(volume_of(card, kSpeakers, kPlayCd), 26214);
    EXPECT_EQ(volSelectMicrophone(0, 40), 0);  // the CD on the recording side
    EXPECT_EQ(volume_of(card, kRecording, kRecCd), 26214);
    EXPECT_EQ(volSelectMaster(1), -1);  // the recording destination has no mute
}

TEST_F(Qmixer, SettingsTemplate) {
    const std::string template_text =
        ";[LINES]\r\n;MICROPHONE=3\r\n;LINEIN=2\r\n;AUXILIARY=9\r\n;WAVEOUT=8\r\n\r\n"
        ";[DESTINATION]]\r\n;SPEAKERS=1\r\n;WAVEIN=0\r\n\r\n;[DEVICE]\r\n;DEVICE=1\r\n";
    const fs::path ini = system() / "qmixer.ini";
    ASSERT_FALSE(fs::exists(system()));
    EXPECT_EQ(qmixerWriteIni(), 0);  // the system folder is made
    EXPECT_EQ(read_text(ini), template_text);
    EXPECT_EQ(qmixerForceWriteIni(), 0);
    EXPECT_EQ(qmixerForceWriteIni(), 0);
    EXPECT_EQ(read_text(ini), template_text);

    // An existing file, even an empty one, is left as it is.
    write_ini("");
    EXPECT_EQ(qmixerWriteIni(), 0);
    EXPECT_EQ(read_text(ini), "");
    EXPECT_EQ(qmixerForceWriteIni(), 0);

    // The template sets nothing: the device stays 0 although it shows 1.
    SimMixerSystem s(SimVariant::Standard);
    pm::set_mixer_system(&s);
    EXPECT_EQ(qmixerDestVolume(1, 100), 0);
    EXPECT_EQ(volume_of(s.card(0), kSpeakers, -1), 65535);

    // A system folder that cannot be made.
    std::ofstream(scratch.path() / "file") << "x";
    platform::profile::set_system_folder(scratch.path() / "file" / "sub");
    EXPECT_EQ(qmixerForceWriteIni(), -1);
    EXPECT_EQ(qmixerWriteIni(), -1);
}

}  // namespace
}  // namespace libs::qmixer::test
