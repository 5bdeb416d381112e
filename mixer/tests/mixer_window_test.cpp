/*
 * Tests how the mixer window picks a simple or an expert implementation and then drives the one it
 * picked. Both are NoMixer doubles that record their calls as text. The size of ExpMixDf.ini in
 * the temporary program folder decides at load, which the first Hide() triggers, so the file has
 * to be in place before that. The window outlives a single test, hence the resets in SetUp and
 * TearDown.
 */
#include "mixer/mixer_window.h"

#include <gtest/gtest.h>

#include <fstream>

#include "mixer/no_mixer.h"
#include "platform/audio/tests/temp_dir.h"
#include "platform/basic/program_folder.h"

namespace mixer {
namespace {

using Calls = std::vector<std::string>;

class MixerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_fr_mmixer();
        platform::basic::set_program_folder(dir_.path());
        // The window is given pointers to fixture members; TearDown resets it while they still
        // exist.
        set_mixer_implementations(&simple_, &expert_);
    }
    void TearDown() override {
        reset_fr_mmixer();
        platform::basic::set_program_folder({});
    }
    // Only the length matters to these tests, so the content is zeros. A size of 0 still creates
    // an empty file, which is a different case from no file.
    void write_definitions(size_t bytes) {
        std::ofstream(dir_.file("ExpMixDf.ini"), std::ios::binary) << std::string(bytes, '\0');
    }

    platform::audio::test::TempDir dir_{"qv_mixer_"};
    NoMixer simple_;
    NoMixer expert_;
};

TEST_F(MixerWindowTest, DefinitionsFileSizeChoosesTheImplementation) {
    struct Case {
        int bytes;  // -1: no file
        bool expert;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, false}, Case{2, true}, Case{128, true}}) {
        SCOPED_TRACE(c.bytes);
        reset_fr_mmixer();
        set_mixer_implementations(&simple_, &expert_);
        // Assigning fresh doubles clears the calls of the previous case but keeps the addresses,
        // so the pointers just handed over stay valid.
        simple_ = NoMixer{};
        expert_ = NoMixer{};
        std::filesystem::remove(dir_.file("ExpMixDf.ini"));
        if (c.bytes >= 0) write_definitions(static_cast<size_t>(c.bytes));

        FR_MMixer().Hide();
        EXPECT_TRUE(FR_MMixer().loaded());
        EXPECT_FALSE(FR_MMixer().Visible());
        EXPECT_EQ(FR_MMixer().Caption(), "Veltrand's Sound Mixer");
        EXPECT_EQ(UseMixerBase(), c.expert ? -1 : 0);
        EXPECT_EQ(FR_MMixer().MMixer1().Visible(), !c.expert);
        EXPECT_EQ(simple_.calls, c.expert ? Calls{} : (Calls{"init", "MutaeAll"}));
        EXPECT_EQ(expert_.calls, c.expert ? Calls{"Initialize(0)"} : Calls{});
    }
}

// A failing init does not stop the MutaeAll after it; the failure is kept as text in
// load_failure().
TEST_F(MixerWindowTest, LoadGoesOnPastAFailingCallAndKeepsTheChoice) {
    simple_.failing = {"init"};
    FR_MMixer().Hide();
    EXPECT_EQ(simple_.calls, (Calls{"init", "MutaeAll"}));
    EXPECT_EQ(UseMixerBase(), 0);
    EXPECT_FALSE(FR_MMixer().load_failure().empty());
}

TEST_F(MixerWindowTest, UnloadOnlyHidesUnlessTheCaptionIsX) {
    FR_MMixer().Hide();
    FR_MMixer().Show();
    EXPECT_FALSE(FR_MMixer().unload(platform::ui::unloadmode::FormControlMenu));
    EXPECT_TRUE(FR_MMixer().loaded());
    EXPECT_FALSE(FR_MMixer().Visible());
    // Closing by the control menu has only hidden the window, so no UnMutaeAll is recorded yet.
    EXPECT_EQ(simple_.calls, (Calls{"init", "MutaeAll"}));

    FR_MMixer().Caption = "X";
    EXPECT_TRUE(FR_MMixer().unload());
    EXPECT_FALSE(FR_MMixer().loaded());
    EXPECT_EQ(simple_.calls.back(), "UnMutaeAll");
}

TEST_F(MixerWindowTest, ExpertMixerIsClosedAtTheRestoringUnload) {
    write_definitions(128);
    FR_MMixer().Hide();
    FR_MMixer().Caption = "X";
    FR_MMixer().unload();
    EXPECT_EQ(expert_.calls, (Calls{"Initialize(0)", "CloseMixer"}));
    EXPECT_TRUE(simple_.calls.empty());
}

TEST_F(MixerWindowTest, TestButtonsCallTheActiveImplementationAtSeventy) {
    FR_MMixer().Hide();
    for (auto* b : {&FR_MMixer().Command1, &FR_MMixer().Command2, &FR_MMixer().Command3, &FR_MMixer().Command4})
        b->Value = true;
    // The first MutaeAll comes from the load, the second from Command4. The expert mixer gets
    // Set_MasterMute(1) for that same button.
    EXPECT_EQ(simple_.calls, (Calls{"init", "MutaeAll", "SetMICinVol(70)", "SetLineInVol(70)", "SetWavePlayVol(70)",
                                    "MutaeAll"}));

    // The simple mixer was chosen when the window loaded, so the window is reset and the file
    // written before Hide() loads it again.
    reset_fr_mmixer();
    set_mixer_implementations(&simple_, &expert_);
    write_definitions(2);
    FR_MMixer().Hide();
    for (auto* b : {&FR_MMixer().Command1, &FR_MMixer().Command2, &FR_MMixer().Command3, &FR_MMixer().Command4})
        b->Value = true;
    EXPECT_EQ(expert_.calls, (Calls{"Initialize(0)", "Set_MICinputLevel(70)", "Set_LINEinputLevel(70)",
                                    "Set_WAVEoutLevel(70)", "Set_MasterMute(1)"}));
}

}  // namespace
}  // namespace mixer
