#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "mainwindow/sys_set_file.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "platform/basic/error.h"
#include "platform/mixer/mixer_device.h"
#include "platform/mixer/mixer_restore.h"
#include "platform/mixer/sim/sim_mixer.h"
#include "platform/records/file_replace.h"
#include "testrun/recording_name.h"

namespace mainwindow {
namespace {

using Calls = std::vector<std::string>;
using test::MainWindowFixture;

bool has_report(const MainWindow& w, const std::string& part) {
    for (const std::string& r : w.reports())
        if (r.find(part) != std::string::npos) return true;
    return false;
}

TEST(CaptionWithBuildTest, NumbersArePlainDecimals) {
    EXPECT_EQ(caption_with_build("Tavrix PRO!", {4, 2, 17}), "Tavrix PRO!  (Build:4.2.17)");
}

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, WithoutSettingsFileTheLoadStartsPlainAndCreatesNoFile) {
    MainWindow& w = load();
    EXPECT_FALSE(w.form.Visible());
    EXPECT_FALSE(w.form.MNU_RevPol.Checked());
    EXPECT_FALSE(w.form.MNU_VORN.Checked());
    EXPECT_FALSE(w.form.Label11(7).Enabled());
    EXPECT_EQ(w.preferred_side_key(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "TVX.INI"));
    EXPECT_EQ(w.form.Caption(), "Tavrix PRO!  (Build:1.0.0)");
    for (int16_t i : {0, 1, 2, 3, 4, 5, 6, 9}) EXPECT_TRUE(w.form.Label11(i).Enabled()) << i;
    for (int16_t i : {8, 10, 11, 12}) EXPECT_FALSE(w.form.Label11(i).Enabled()) << i;
    EXPECT_TRUE(w.form.M_TestOp.Enabled());
    EXPECT_EQ(w.form.GUI1.PanelState(), display::panelstate::Ready);
    EXPECT_TRUE(w.reports().empty()) << w.reports().front();
    // The mixer window chose the simple mixer and the line input became the source.
    // The PHONE press of the start selects the line once more.
    EXPECT_EQ(mixer_.calls, (Calls{"init", "MutaeAll", "SetLineInVol(100)", "SetLineInVol(99)"}));
    EXPECT_TRUE(w.Formb()->loaded());
    EXPECT_FALSE(w.Formb()->Visible());
    EXPECT_FALSE(w.Formb()->IMGinp(1).Picture().empty());
    // Every notes toolbar button finds its picture file in the image list.
    for (const auto& b : w.form.Toolbar1.buttons()) {
        const ui::ListImage* image = w.form.imlToolbarIcons.find(b->Image);
        ASSERT_NE(image, nullptr) << b->Key;
        EXPECT_TRUE(std::filesystem::is_regular_file(image->Picture)) << b->Key;
    }
    EXPECT_EQ(w.form.Toolbar1.Count(), 11);
}

TEST_F(MainWindowTest, ReversedPolarityAndVornFromTheSettingsFileCheckTheirMenus) {
    programstate::SysSetRecord r;
    r.TestMode = 1;
    r.RevPolarity = -1;
    r.VornOn = -1;
    write_sys_set(dir_.path(), r);
    MainWindow& w = load();
    EXPECT_TRUE(w.form.MNU_RevPol.Checked());
    EXPECT_TRUE(w.form.MNU_VORN.Checked());
    EXPECT_TRUE(w.form.Label11(7).Enabled());
    EXPECT_EQ(w.preferred_side_key(), 0);
}

TEST_F(MainWindowTest, ASettingsFileFlagOfOneChecksTheMenusAndThePolarityMenuTogglesMinusOneAndZero) {
    std::vector<uint8_t> b(24, 0);
    b[4] = 1;   // RevPolarity 1
    b[20] = 1;  // VornOn 1
    platform::records::replace_file(dir_.path() / "TVX.INI", b);
    MainWindow& w = load();
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, -1);  // what the line monitor reads
    EXPECT_EQ(programstate::state().SysSet.VornOn, -1);
    EXPECT_TRUE(w.form.MNU_RevPol.Checked());
    EXPECT_TRUE(w.form.MNU_VORN.Checked());
    EXPECT_TRUE(w.form.Label11(7).Enabled());
    EXPECT_EQ(w.preferred_side_key(), 0);
    auto stored_polarity = [&] {
        const std::vector<uint8_t> now = platform::records::read_whole_file(dir_.path() / "TVX.INI");
        return std::pair<int, int>(now.at(4), now.at(5));
    };
    for (const int16_t expected : {int16_t{0}, int16_t{-1}, int16_t{0}}) {
        w.form.MNU_RevPol.Click();
        EXPECT_EQ(programstate::state().SysSet.RevPolarity, expected);
        EXPECT_EQ(w.form.MNU_RevPol.Checked(), expected == -1);
        EXPECT_EQ(stored_polarity(), expected ? std::pair(0xFF, 0xFF) : std::pair(0, 0));
    }
}

TEST_F(MainWindowTest, FailingStepsAreToldAndTheLoadGoesOnWithDefaults) {
    platform::records::replace_file(dir_.path() / "TVX.INI", std::vector<uint8_t>{1, 2, 3});
    mixer_.failing = {"SetLineInVol"};
    MainWindowSetup s = setup();
    s.install_folder = dir_.path() / "no pictures here";
    MainWindow& w = load(s);
    EXPECT_TRUE(has_report(w, "TVX.INI could not be read"));
    EXPECT_TRUE(has_report(w, "line input could not be selected"));
    EXPECT_TRUE(has_report(w, "Pictures missing"));
    EXPECT_EQ(programstate::state().SysSet.TestMode, 0);
    EXPECT_EQ(w.form.Caption(), "Tavrix PRO!  (Build:1.0.0)");  // the load got to its end
    EXPECT_EQ(std::filesystem::file_size(dir_.path() / "TVX.INI"), 3u);  // not touched until a save

    // The next save rewrites it whole.
    programstate::state().SysSet.VornOn = -1;
    w.SaveSysSet();
    EXPECT_EQ(read_sys_set(dir_.path()).record.VornOn, -1);
}

TEST_F(MainWindowTest, AFailedSaveIsToldKeepsTheSettingAndRaises) {
    MainWindow& w = load();
    std::filesystem::create_directories(dir_.path() / "TVX.INI" / "in the way");
    programstate::state().SysSet.RevPolarity = -1;
    bool raised = false;
    try {
        w.SaveSysSet();
    } catch (const platform::basic::Error&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
    EXPECT_TRUE(has_report(w, "TVX.INI could not be saved"));
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, -1);
    // The strip shows it as soon as the start-up dissolves are over.
    loop_.advance(20000);
    EXPECT_EQ(w.form.LabelEffect1.CurAction(), "");
}

// The load runs hidden behind the splash: a box it asks for (a recording an earlier run left
// unfinished) waits until the window shows and then stands over it, not over the splash
// where the window would cover it. Once the window is up, a box comes at once.
TEST_F(MainWindowTest, StartUpBoxesComeOnceTheWindowShowsAndStandOverIt) {
    const std::filesystem::path temp = dir_.path() / testrun::kTempRecordingName;
    std::ofstream(temp) << "RIFF left by a killed run";
    testrun::mark_recording(temp);
    MainWindowSetup s = setup();
    s.boxes_wait_for_window = true;  // as the program starts
    MainWindow& w = load(std::move(s));
    loop_.advance(5000);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_TRUE(has_report(w, "kept"));

    w.form.Show();
    loop_.run_pending();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.last().prompt.find("kept"), std::string::npos) << boxes_.last().prompt;
    EXPECT_EQ(boxes_.last().owner, &w.form);
    EXPECT_FALSE(std::filesystem::exists(temp));

    w.form.Hide();
    w.form.Show();
    loop_.run_pending();
    EXPECT_EQ(boxes_.shown().size(), 1u);  // each box once
    w.tell({"Short line.", "A note that names /some/file.", programstate::UserNote::Box::Information});
    loop_.run_pending();
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.last().owner, &w.form);
}

// Two boxes asked for in the load come one after the other once the window shows: the
// second opens when the first is answered, not inside its modal loop on top of it.
TEST_F(MainWindowTest, StartUpBoxesComeOneAfterAnother) {
    const std::filesystem::path temp = dir_.path() / testrun::kTempRecordingName;
    std::ofstream(temp) << "RIFF left by a killed run";
    testrun::mark_recording(temp);
    std::ofstream(dir_.path() / "TVP_LOCAL.loc") << "cut";
    MainWindowSetup s = setup();
    s.boxes_wait_for_window = true;
    MainWindow& w = load(std::move(s));
    loop_.advance(5000);
    int open = 0, most_open = 0;
    boxes_.while_open([&](const auto&) {
        most_open = std::max(most_open, ++open);
        loop_.run_pending();  // what a modal box's own loop runs
        --open;
    });

    w.form.Show();
    loop_.run_pending();
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(most_open, 1);
    EXPECT_TRUE(boxes_.shown()[0].prompt.starts_with("ERROR:")) << boxes_.shown()[0].prompt;
    EXPECT_NE(boxes_.shown()[1].prompt.find("kept"), std::string::npos) << boxes_.shown()[1].prompt;
}

// The text table is read in the window's hidden load: a table in the program's folder that
// cannot be read brings its "ERROR:" box once the window shows, over it, as that box always
// looked; the installed table serves meanwhile. Once the window is up, such a box of a
// subsystem's own comes at once, before its caller goes on, over the active window.
TEST_F(MainWindowTest, TheTextTablesErrorBoxComesOnceTheWindowShowsAndStandsOverIt) {
    std::ofstream(dir_.path() / "TVP_LOCAL.loc") << "cut";
    MainWindowSetup s = setup();
    s.boxes_wait_for_window = true;  // as the program starts
    MainWindow& w = load(std::move(s));
    loop_.advance(5000);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(text(2), "Tavrix PRO");
    EXPECT_TRUE(has_report(w, "ERROR:"));

    w.form.Show();
    loop_.run_pending();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(boxes_.last().prompt.starts_with("ERROR:")) << boxes_.last().prompt;
    EXPECT_EQ(boxes_.last().buttons, ui::msgbox::OKOnly);
    EXPECT_EQ(boxes_.last().title, ui::application_title());
    EXPECT_EQ(boxes_.last().owner, &w.form);

    programstate::tell_user(
        programstate::UserNote::in_own_box("Own box.", ui::msgbox::Critical | ui::msgbox::OKOnly, "Mixer Error!"));
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.last().prompt, "Own box.");
    EXPECT_EQ(boxes_.last().buttons, ui::msgbox::Critical | ui::msgbox::OKOnly);
    EXPECT_EQ(boxes_.last().title, "Mixer Error!");
    EXPECT_EQ(boxes_.last().owner, nullptr);
}

// A mixer restore file that stops being written while the program runs is told on the strip.
TEST_F(MainWindowTest, AMixerRestoreFileThatCannotBeWrittenLaterIsTold) {
    namespace pm = platform::mixer;
    MainWindow& w = load();
    pm::sim::SimMixerSystem card(pm::sim::SimVariant::Standard);
    pm::set_mixer_system(&card);
    pm::MixerHandle handle = 0;
    ASSERT_EQ(pm::mixer_open(handle, 0), pm::mr::Ok);
    pm::start_restore_record(dir_.path() / "gone" / pm::kRestoreFileName);  // no such folder
    pm::ControlDetails d;
    d.dwControlID = 2;
    d.values = {30000};
    EXPECT_EQ(pm::mixer_set_control_details(handle, d), pm::mr::Ok);
    int told = 0;
    for (const std::string& r : w.reports()) told += r.rfind("Mixer restore: ", 0) == 0;
    EXPECT_EQ(told, 1);
    pm::stop_restore_record();
    pm::mixer_close(handle);
    pm::set_mixer_system(nullptr);
}

TEST_F(MainWindowTest, ExitShowsTheClosingWindowWhichUnloadsOnItsSecondTickAndTheMixerIsRestored) {
    MainWindow& w = load();
    localisation::ez2_mod().LocTable[301].ShownText.clear();  // also without its text
    w.form.Show();
    w.form.MNU_END.Click();
    ASSERT_NE(w.FR_UNLOADER(), nullptr);
    EXPECT_TRUE(w.FR_UNLOADER()->Visible());
    EXPECT_FALSE(w.form.Visible());
    EXPECT_EQ(w.FR_UNLOADER()->Label1.Caption(), "");
    loop_.advance(1000);
    EXPECT_TRUE(w.form.loaded());
    EXPECT_EQ(ended_, 0);
    loop_.advance(1000);
    EXPECT_FALSE(w.form.loaded());
    EXPECT_GE(ended_, 1);
    EXPECT_EQ(mixer_.calls.back(), "UnMutaeAll");
    EXPECT_FALSE(mixer::FR_MMixer().loaded());
}

TEST_F(MainWindowTest, EveryUnloadStepRunsAfterAFailingOne) {
    MainWindow& w = load();
    w.Formb()->Unload.connect([](int16_t&) { platform::basic::raise(5); });
    mixer_.failing = {"UnMutaeAll"};
    EXPECT_TRUE(w.form.unload());
    EXPECT_EQ(mixer_.calls.back(), "UnMutaeAll");
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(w.form.ReSize1().Enabled());
}

TEST_F(MainWindowTest, TheMixerMenuShowsTheMixerWindow) {
    MainWindow& w = load();
    w.form.MNU_MIXER.Click();
    EXPECT_TRUE(mixer::FR_MMixer().Visible());
}

TEST_F(MainWindowTest, TheLowerSubsystemsReachTheWindowThroughItsFace) {
    MainWindow& w = load();
    programstate::MainWindowControls& face = programstate::FR_K4Vmain();
    EXPECT_EQ(&face, &w);
    face.set_Caption(face.Caption() + "*");
    EXPECT_EQ(w.form.Caption(), "Tavrix PRO!  (Build:1.0.0)*");
    face.set_LBL_MSGx_ForeColor(0, 255);
    EXPECT_EQ(w.form.LBL_MSGx(0).ForeColor(), 255u);
    w.form.MNU_SELmic.Checked = true;
    EXPECT_TRUE(face.MNU_SELmic_Checked());
}

}  // namespace
}  // namespace mainwindow
