// A live test driven from the main window on the fake event loop, with a scripted capture:
// the front panel's commands, the buttons, the menus, and what goes wrong at a start or end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "mainwindow/last_run_losses.h"
#include "mainwindow/message_table.h"
#include "mainwindow/sys_set_file.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "mainwindow/unsaved_work.h"
#include "platform/basic/colour.h"
#include "platform/basic/date_time.h"
#include "platform/records/file_replace.h"
#include "platform/records/record_writer.h"
#include "platform/ui/fake_common_dialog.h"
#include "testrun/msg_look.h"
#include "testrun/recording_mark.h"
#include "testrun/test_run_state.h"

namespace mainwindow {
namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

class LiveTestTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        testrun::state().reset();
    }
    void TearDown() override {
        platform::basic::set_clock_for_tests({});
        MainWindowFixture::TearDown();
        testrun::state().reset();
    }
    void command(const std::string& c, const std::string& a = "") { window_->GUI1_FScommand(c, a); }
    bool running() const { return testrun::state().TestRunning; }
    mainform::MainForm& f() { return window_->form; }
    std::string temp_wav() { return (dir_.path() / "Temp.wav").string(); }

    platform::ui::FakeCommonDialog dialogs_;
};

TEST_F(LiveTestTest, StartUpPressesPhoneAndRiskAndSetsTheOnlineComponentUp) {
    programstate::SysSetRecord r;
    r.TestMode = 1;  // LOVE in the file
    r.RevPolarity = -1;
    r.VornOn = -1;
    write_sys_set(dir_.path(), r);
    MainWindow& w = load();
    EXPECT_EQ(programstate::state().SysSet.TestMode, 0);
    EXPECT_TRUE(w.form.MNU_SelPhone.Checked());
    EXPECT_FALSE(w.form.MNU_SELmic.Checked());
    EXPECT_EQ(w.SourceIsMic(), 0);
    ASSERT_NE(w.FR_Tools(), nullptr);
    EXPECT_TRUE(w.FR_Tools()->loaded());
    EXPECT_FALSE(w.FR_Tools()->Visible());
    EXPECT_FALSE(w.FR_Tools()->VelOnlineComp1.LineMon1.PreferRight.get());  // key 0
    EXPECT_EQ(w.FR_Tools()->VelOnlineComp1.Check3.Value(), 1);            // use Vorn
    EXPECT_EQ(vorn_sent_.back(), 3);
    EXPECT_FALSE(w.form.IMGsource.Picture().empty());
    EXPECT_EQ(w.form.Grid1.TextMatrix(18, 0), "Msg:18");
    EXPECT_EQ(testrun::state().MsgTable.caption(0), "-");
}

TEST_F(LiveTestTest, EveryFrontPanelCommandDoesItsOneThing) {
    load();
    struct Case {
        std::string command, args;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"DB", "", [&] { EXPECT_TRUE(f().Pic_PNL(4).Visible()); EXPECT_EQ(testrun::state().DisplayMode, 1); }},
        {"ISSUES", "Prepare", [&] { EXPECT_TRUE(f().Pic_Disp(2).Visible()); EXPECT_EQ(testrun::state().DisplayMode, 2); }},
        {"DISP", "1", [&] { EXPECT_TRUE(f().Pic_Disp(0).Visible()); EXPECT_EQ(testrun::state().DisplayMode, 3); }},
        {"DISP", "2", [&] { EXPECT_TRUE(f().Pic_Disp(1).Visible()); EXPECT_EQ(testrun::state().DisplayMode, 4); }},
        {"DISP", "3", [&] { EXPECT_TRUE(f().Pic_Disp(2).Visible()); EXPECT_EQ(testrun::state().DisplayMode, 5); }},
        {"DISP", "4", [&] { EXPECT_TRUE(f().Pic_Disp(3).Visible()); EXPECT_EQ(testrun::state().DisplayMode, 6); }},
        {"DISP", "r", [&] { EXPECT_TRUE(f().Pic_PNL(2).Visible()); EXPECT_EQ(testrun::state().DisplayMode, 6); }},
        {"DISP", "9", [&] { EXPECT_EQ(testrun::state().DisplayMode, 6); }},  // ignored
        {"SAVETEST", "", [&] { EXPECT_TRUE(f().Pic_PNL(5).Visible()); }},
        {"SETSOURCE", "", [&] { EXPECT_TRUE(f().MNU_SELmic.Checked()); EXPECT_EQ(mixer_.calls.back(), "SetMICinVol(99)"); }},
        {"SETSOURCE", "", [&] { EXPECT_TRUE(f().MNU_SelPhone.Checked()); EXPECT_EQ(mixer_.calls.back(), "SetLineInVol(99)"); }},
        {"SETMODE", "", [&] { EXPECT_EQ(programstate::state().SysSet.TestMode, 1); EXPECT_TRUE(f().Pnl_Love(0).Visible()); }},
        {"SETMODE", "", [&] { EXPECT_EQ(programstate::state().SysSet.TestMode, 0); EXPECT_FALSE(f().Pnl_Love(0).Visible()); }},
        {"RECMODE", "", [&] { EXPECT_EQ(testrun::state().RecFileName, temp_wav()); }},
        {"RECMODE", "", [&] { EXPECT_EQ(testrun::state().RecFileName, ""); }},
        {"RESET", "", [&] {
             for (int16_t i : {0, 1, 2, 3}) EXPECT_FALSE(f().Pic_Disp(i).Visible());
             for (int16_t i : {2, 4, 5, 7}) EXPECT_FALSE(f().Pic_PNL(i).Visible());
             EXPECT_EQ(f().LBL_MSGx(0).Caption(), text(103));
             EXPECT_FALSE(f().MNU_KILL.Enabled());
         }},
        {"NOSUCH", "", [&] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + c.args);
        command(c.command, c.args);
        c.check();
    }
    command("EXIT");
    EXPECT_TRUE(window_->FR_UNLOADER()->Visible());
}

TEST_F(LiveTestTest, StartAndEndThroughTheFrontPanel) {
    load();
    platform::basic::set_now_for_tests({2024, 2, 3, 9, 5, 7});
    f().Grid_IssuesTest.Rows = 4;
    for (int r = 1; r <= 3; ++r) f().Grid_IssuesTest.SetTextMatrix(r, 0, "issue " + std::to_string(r));
    command("STARTTEST");
    ASSERT_TRUE(running());
    EXPECT_EQ(f().Command5.Caption(), text(35));
    EXPECT_EQ(f().Label11(4).Caption(), text(35));
    EXPECT_FALSE(f().MNU_VORN.Enabled());
    EXPECT_FALSE(f().M_SetTestMode.Enabled());
    EXPECT_TRUE(window_->FR_Tools()->TrayIcon1.FlashEnabled());
    EXPECT_EQ(f().Text3.Text(), (dir_.path() / "Notes_030224 090507.RTF").string());
    EXPECT_EQ(f().Grid_Issues.Rows(), 4);
    EXPECT_EQ(f().Grid_Issues.TextMatrix(3, 0), "issue 3");
    EXPECT_EQ(testrun::state().CurIssueRow, 1);
    EXPECT_EQ(testrun::state().DisplayMode, 3);
    EXPECT_EQ(testrun::state().IssueStats.size(), 101u);
    EXPECT_EQ(f().LBL_DateTime.Caption(), "03 Feb 2024, 09:05:07");

    // A second STARTTEST is refused: the notes stay and the test goes on.
    f().RTB_ONnotes.SetText("what the tester wrote");
    command("STARTTEST");
    EXPECT_TRUE(running());
    EXPECT_EQ(f().RTB_ONnotes.Text(), "what the tester wrote");

    command("ENDTEST");
    EXPECT_FALSE(running());
    EXPECT_EQ(f().Command5.Caption(), text(33));
    EXPECT_EQ(f().LBL_MSGx(0).Caption(), text(36));
    EXPECT_FALSE(window_->FR_Tools()->TrayIcon1.FlashEnabled());
    EXPECT_TRUE(f().Pic_PNL(2).Visible());  // the profile panel
    EXPECT_TRUE(dialogs_.file_requests().empty());  // not recording: no dialog
    EXPECT_TRUE(f().MNU_VORN.Enabled());
}

TEST_F(LiveTestTest, AFailedStartLeavesTheWindowIdleWithTheReasonOnTheStrip) {
    load();
    wave_->record_result = 1;
    f().GUI1.Command2(0).Value = true;  // the front panel's start button
    EXPECT_FALSE(running());
    EXPECT_EQ(f().Command5.Caption(), text(33));
    EXPECT_TRUE(f().MNU_VORN.Enabled());
    EXPECT_TRUE(f().M_SetTestMode.Enabled());
    EXPECT_FALSE(window_->FR_Tools()->TrayIcon1.FlashEnabled());
    EXPECT_EQ(f().GUI1.PanelState(), display::panelstate::Ready);
    EXPECT_EQ(f().LabelEffect1.CurAction(), "SCROLL");
    EXPECT_EQ(f().LabelEffect1.Label1.Caption(), text(148) + "1005)");
    ASSERT_FALSE(text(221).empty());
    EXPECT_EQ(f().LBL_MSGx(0).Caption(), text(221));  // ready, not blank
}

TEST_F(LiveTestTest, TheRunningStateIsKeptEvenWhenItsTwoCaptionsAreEqual) {
    localisation::ez2_mod().LocTable[35].ShownText = localisation::ez2_mod().LocTable[33].ShownText;
    load();
    f().Command5.Value = true;
    EXPECT_TRUE(running());
    f().Command5.Value = true;
    EXPECT_FALSE(running());
}

TEST_F(LiveTestTest, LongSilenceEndsTheTestOnceThroughTheStartStopButton) {
    load();
    command("STARTTEST");
    testrun::ToolsWindow& tools = *window_->FR_Tools();
    tools.VelOnlineComp1_LineIdle(100);
    EXPECT_NE(f().LBL_MSGx(0).Caption(), text(111));
    tools.VelOnlineComp1_LineIdle(125);
    EXPECT_EQ(f().LBL_MSGx(0).Caption(), text(111));
    tools.VelOnlineComp1_LineIdle(300);
    EXPECT_TRUE(running());  // not inside the capture notification
    loop_.run_pending();
    EXPECT_FALSE(running());
    EXPECT_EQ(f().GUI1.PanelState(), display::panelstate::Ended);
    EXPECT_EQ(f().Command5.Caption(), text(33));
    command("RESET");
    EXPECT_FALSE(running());  // the next press does not end it again
}

// "Use Vorn" set by hand in the tools window during a test follows the menu's Vorn mark
// again at every road of the test's end, also when a step of the component's set-up before
// it fails (a Buffer Size edited by hand to no number).
TEST_F(LiveTestTest, UseVornSetByHandDuringATestFollowsTheMenuAtEveryEnd) {
    load();
    testrun::ToolsWindow& tools = *window_->FR_Tools();
    platform::ui::CheckBox& use_vorn = tools.VelOnlineComp1.Check3;
    struct Road {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Road> roads = {
        {"STOP", [&] { f().Command5.Value = true; }},
        {"ENDTEST", [&] { command("ENDTEST"); }},
        {"the idle end",
         [&] {
             tools.VelOnlineComp1_LineIdle(testrun::ToolsWindow::kIdleEnd);
             loop_.run_pending();
         }},
        {"STOP during a buffer's message pump",
         [&] {
             loop_.post([&] { f().Command5.Value = true; });
             wave_->fill(live::testing::constant(0, 0));
             loop_.run_pending();
         }},
        {"STOP with Buffer Size edited to no number",
         [&] {
             tools.VelOnlineComp1.bufferSize.Text = "6000x";
             f().Command5.Value = true;
             tools.VelOnlineComp1.bufferSize.Text = "6000";
         }},
    };
    for (const bool menu : {false, true}) {
        if (f().MNU_VORN.Checked() != menu) f().MNU_VORN.Click();
        ASSERT_EQ(f().MNU_VORN.Checked(), menu);
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.name) + (menu ? ", Vorn on" : ", Vorn off"));
            command("STARTTEST");
            ASSERT_TRUE(running());
            ASSERT_EQ(use_vorn.Value(), menu ? 1 : 0);
            use_vorn.user_click();
            ASSERT_EQ(use_vorn.Value(), menu ? 0 : 1);
            road.end();
            EXPECT_FALSE(running());
            EXPECT_EQ(use_vorn.Value(), menu ? 1 : 0);
            command("RESET");
        }
    }
}

TEST_F(LiveTestTest, AStartStopPressDuringABuffersMessagePumpWaitsForTheBuffer) {
    load();
    command("STARTTEST");
    // The press arrives while the line monitor pumps messages at the end of a buffer.
    loop_.post([&] { f().Command5.Value = true; });
    wave_->fill(live::testing::constant(0, 0));
    EXPECT_TRUE(running());
    loop_.run_pending();
    EXPECT_FALSE(running());
}

// The start button pressed again while the end pumps messages (a held Enter's repeats) is
// ignored: no start is tried inside the end, the test ends once, and the panel, the button
// and the test agree afterwards.
TEST_F(LiveTestTest, AStartOrStopPressWhileATestEndsIsIgnored) {
    load();
    platform::basic::set_now_for_tests({2024, 2, 3, 9, 5, 7});
    f().GUI1.Command2(0).user_click();
    ASSERT_TRUE(running());
    ASSERT_EQ(f().GUI1.PanelState(), display::panelstate::Testing);
    const std::string started = f().LBL_DateTime.Caption();
    platform::basic::set_now_for_tests({2024, 2, 3, 9, 6, 0});
    int presses = 0;
    for (int i = 0; i < 3; ++i) {
        loop_.post([&] {
            ++presses;
            f().GUI1.Command2(0).user_click();
        });
    }
    f().GUI1.Command2(0).user_click();  // the end, whose pump brings the other presses
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(f().LBL_DateTime.Caption(), started) << "a start was tried inside the end";
    EXPECT_FALSE(running());
    EXPECT_EQ(f().Command5.Caption(), text(33));
    EXPECT_EQ(f().GUI1.PanelState(), display::panelstate::Ended);
    EXPECT_EQ(f().LBL_MSGx(0).Caption(), text(36));
}

// The line monitor's polarity box (clicked, or toggled by its vote on the monitored line)
// flips the polarity, and the menu's Reverse Polarity check mark shows it.
TEST_F(LiveTestTest, ThePolarityMenusCheckFollowsTheLineMonitorsSwap) {
    load();
    auto& box = window_->FR_Tools()->VelOnlineComp1.LineMon1.Check3;
    ASSERT_FALSE(f().MNU_RevPol.Checked());
    box.Value = 1;
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, -1);
    EXPECT_TRUE(f().MNU_RevPol.Checked());
    box.Value = 0;
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, 0);
    EXPECT_FALSE(f().MNU_RevPol.Checked());
}

TEST_F(LiveTestTest, AFullDiskIsToldAndALostCaptureEndsTheTest) {
    load();
    command("STARTTEST");
    testrun::ToolsWindow& tools = *window_->FR_Tools();
    tools.VelOnlineComp1_OnlineError("1001 Harddisk is full!");
    EXPECT_EQ(f().LabelEffect1.Label1.Caption(), text(350));
    EXPECT_TRUE(running());
    tools.VelOnlineComp1_OnlineError("1005 Sound capture could not be started!");
    EXPECT_EQ(f().LabelEffect1.Label1.Caption(), text(351));
    loop_.run_pending();
    EXPECT_FALSE(running());
    tools.VelOnlineComp1_OnlineError("revpol");  // ignored
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, 0);
}

// A test whose first buffer has no swing on a channel takes its levels from that silence:
// the strip says so and asks for a new start once the call is on the line, each note shown
// whole in turn. A first buffer with sound on both channels says nothing of it.
TEST_F(LiveTestTest, ATestStartedOnASilentLineSaysSoOnTheStrip) {
    load();
    const size_t before = window_->reports().size();
    command("STARTTEST");
    wave_->fill(live::testing::constant(0, 0));
    const std::vector<std::string> notes = {text(430), text(431)};
    EXPECT_EQ(std::vector<std::string>(window_->reports().begin() + static_cast<long>(before), window_->reports().end()),
              notes);
    std::vector<std::string> shown;
    for (int i = 0; i < 4000 && shown.size() < notes.size(); ++i) {
        loop_.advance(45);
        const std::string now = f().LabelEffect1.Label1.Caption();
        if (std::find(notes.begin(), notes.end(), now) != notes.end() && (shown.empty() || shown.back() != now))
            shown.push_back(now);
    }
    EXPECT_EQ(shown, notes);
    wave_->fill(live::testing::constant(0, 0));  // only the first buffer counts
    EXPECT_EQ(window_->reports().size(), before + 2);
    command("ENDTEST");
    loop_.run_pending();
    ASSERT_FALSE(running());

    command("STARTTEST");
    wave_->fill(live::testing::stereo({{0, 0}, {900, -700}, {-800, 600}}));
    EXPECT_EQ(window_->reports().size(), before + 2);
    command("ENDTEST");
}

TEST_F(LiveTestTest, TheRecordingIsNamedWithoutReplacingAnyFile) {
    load();
    command("RECMODE");
    command("STARTTEST");
    ASSERT_TRUE(running());
    std::ofstream(temp_wav()) << "RIFF recording";
    std::ofstream(dir_.file("taken.wav")) << "an older call";
    dialogs_.answer_file(dir_.file("taken.wav"));
    dialogs_.answer_file(temp_wav());  // its own name: refused
    dialogs_.answer_file(dir_.file("Smith.wav"));
    command("ENDTEST");
    EXPECT_EQ(dialogs_.file_requests().size(), 3u);
    std::ifstream taken(dir_.file("taken.wav"));
    std::string kept;
    std::getline(taken, kept);
    EXPECT_EQ(kept, "an older call");
    EXPECT_TRUE(fs::exists(dir_.file("Smith.wav")));
    EXPECT_FALSE(fs::exists(temp_wav()));
    EXPECT_EQ(boxes_.shown().size(), 2u);
    // Why, with the path, and where the recording is meanwhile.
    EXPECT_EQ(boxes_.shown()[0].prompt, text(151) + "\n\n" + dir_.file("taken.wav") + ": " + std::strerror(EEXIST) +
                                            "\n\n" + text(365) + temp_wav());

    // The next recorded test's end with the file gone and then a Cancel.
    command("STARTTEST");
    command("ENDTEST");
    EXPECT_EQ(dialogs_.file_requests().size(), 3u);  // no dialog for a file that is not there
    EXPECT_EQ(f().LabelEffect1.Label1.Caption(), text(352));
    command("STARTTEST");
    std::ofstream(temp_wav()) << "RIFF";
    dialogs_.cancel_file();
    command("ENDTEST");
    EXPECT_TRUE(fs::exists(temp_wav()));
}

// The program's end while the naming dialog waits (a signal, the desktop's log-out) is no
// Cancel of the user's: the recording stays marked, so that the next start keeps it.
TEST_F(LiveTestTest, AnEndWhileTheNamingDialogWaitsLeavesTheRecordingMarked) {
    load();
    command("RECMODE");
    command("STARTTEST");
    std::ofstream(temp_wav()) << "RIFF recording";
    dialogs_.while_open([&] { window_->end_now(); });
    dialogs_.cancel_file();
    command("ENDTEST");
    EXPECT_FALSE(f().loaded());
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(fs::exists(temp_wav()));
    EXPECT_TRUE(fs::exists(testrun::recording_mark(temp_wav())));
    EXPECT_NE(f().LabelEffect1.Label1.Caption(), text(353));
    EXPECT_NE(f().LabelEffect1.Label1.Caption(), text(488));
}

// A recording whose naming failed (a name refused, then the user's Cancel) is not recorded
// over: the next recorded test first keeps it beside itself under a name of its own, dated
// when its test started, enters it in the test database and says so in a box; then it starts.
TEST_F(LiveTestTest, ARecordingWhoseNamingFailedIsKeptByTheNextRecordedTest) {
    load();
    platform::basic::set_now_for_tests({2024, 2, 3, 9, 5, 7});
    command("RECMODE");
    command("STARTTEST");
    std::ofstream(temp_wav()) << "RIFF the first call";
    std::ofstream(dir_.file("taken.wav")) << "an older call";
    dialogs_.answer_file(dir_.file("taken.wav"));
    dialogs_.cancel_file();
    command("ENDTEST");
    ASSERT_TRUE(fs::exists(temp_wav()));
    loop_.run_pending();
    boxes_.clear();

    platform::basic::set_now_for_tests({2024, 2, 3, 9, 30, 0});
    command("STARTTEST");
    EXPECT_TRUE(running());
    const fs::path kept = dir_.path() / "Unfinished recording 2024-02-03 090507.wav";
    std::ifstream in(kept);
    std::string recorded;
    std::getline(in, recorded);
    EXPECT_EQ(recorded, "RIFF the first call");
    int32_t entered = 0;
    for (int32_t s = 1; s <= testdb::TestDatabase::kLastSlot; ++s)
        if (window_->TestDB()[s].is_recording() && window_->TestDB()[s].Subject == kept.string()) ++entered;
    EXPECT_EQ(entered, 1);
    loop_.advance(1500);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.last().prompt.find("kept as \"" + kept.string() + "\". It is entered in the test database"),
              std::string::npos)
        << boxes_.last().prompt;
    // Its mark went with its entry: the test now running has one of its own.
    EXPECT_EQ(testrun::marks_in(dir_.path()).size(), 1u);
    dialogs_.cancel_file();
    command("ENDTEST");
    // A plain Cancel leaves the next recorded test to record over it.
    EXPECT_FALSE(fs::exists(testrun::recording_mark(temp_wav())));
}

// A name the test database could not list is refused before the recording moves, and the
// dialog asks again; a name given with ".." is entered as the plain path it names.
TEST_F(LiveTestTest, ANameIsCheckedAndMadePlainBeforeTheRecordingMoves) {
    load();
    command("RECMODE");
    command("STARTTEST");
    std::ofstream(temp_wav()) << "RIFF recording";
    fs::create_directory(dir_.path() / "calls");
    const fs::path cyrillic = dir_.path() / "\u0418\u043d\u0442\u0435\u0440\u0432\u044c\u044e \u03a9.wav";
    dialogs_.answer_file(cyrillic.string());
    dialogs_.answer_file((dir_.path() / "calls" / ".." / "escape").string());
    command("ENDTEST");
    EXPECT_EQ(dialogs_.file_requests().size(), 2u);
    EXPECT_FALSE(fs::exists(cyrillic));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const std::string& told = boxes_.shown()[0].prompt;
    EXPECT_NE(told.find(text(472) + "\"\u0418\" (code page 1252)."), std::string::npos) << told;
    EXPECT_NE(told.find(text(365) + temp_wav()), std::string::npos) << told;
    const fs::path plain = dir_.path() / "escape.WAV";
    EXPECT_TRUE(fs::exists(plain));
    int32_t entered = 0;
    for (int32_t s = 1; s <= testdb::TestDatabase::kLastSlot; ++s)
        if (window_->TestDB()[s].is_recording()) {
            ++entered;
            EXPECT_EQ(window_->TestDB()[s].Subject, plain.string());
        }
    EXPECT_EQ(entered, 1);
}

// In LOVE mode the display buttons Basic to Notes stay hidden through the whole test,
// however it ends, and come back with the next reset.
TEST_F(LiveTestTest, LoveModeKeepsTheDisplayButtonsHiddenAfterTheTestEnds) {
    load();
    display::GUI& panel = f().GUI1;
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"the front panel's start button", [&] { panel.Command2(0).user_click(); }},
        {"the text menu's start/stop label", [&] { f().Label11(4).Click(); }},
    };
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        command("SETMODE");
        ASSERT_EQ(programstate::state().SysSet.TestMode, 1);
        panel.Command2(0).user_click();
        ASSERT_TRUE(running());
        dialogs_.cancel_file();
        end();
        ASSERT_FALSE(running());
        EXPECT_EQ(panel.PanelState(), display::panelstate::Ended);
        for (int16_t i : {2, 3, 4, 5}) EXPECT_FALSE(panel.Label1(i).Visible()) << i;
        for (int16_t i : {0, 1, 6, 7, 8, 9}) EXPECT_TRUE(panel.Label1(i).Visible()) << i;
        panel.Command2(0).user_click();  // RESET
        for (int16_t i : {2, 3, 4, 5}) EXPECT_TRUE(panel.Label1(i).Visible()) << i;
        command("SETMODE");  // back to RISK
    }
}

// The recording dot says what the next test will do once a test is over, and blinks during
// a test only while its recording is written: a full disk stops the blink.
TEST_F(LiveTestTest, TheRecordingDotFollowsTheRecordingNotItsBlinkPhase) {
    load();
    constexpr auto kRed = platform::ui::RGB(233, 0, 0), kDark = platform::ui::RGB(0, 0, 0);
    display::GUI& panel = f().GUI1;
    auto press_start = [&] { panel.Command2(0).user_click(); };
    command("RECMODE");
    ASSERT_EQ(panel.Shape2.FillColor(), kRed);
    for (int ticks : {1, 2}) {
        SCOPED_TRACE(ticks);
        press_start();
        ASSERT_TRUE(running());
        EXPECT_TRUE(panel.recording_written());
        loop_.advance(1000 * ticks);
        press_start();
        ASSERT_FALSE(running());
        EXPECT_EQ(panel.PanelState(), display::panelstate::Ended);
        EXPECT_EQ(panel.Shape2.FillColor(), kRed);
        EXPECT_EQ(testrun::state().RecFileName, temp_wav());
        press_start();  // ready
    }

    press_start();
    wave_->WaveInAbortedDiskFull();
    loop_.run_pending();
    ASSERT_TRUE(running());
    EXPECT_EQ(panel.Shape2.FillColor(), kDark);
    loop_.advance(3000);
    EXPECT_EQ(panel.Shape2.FillColor(), kDark);
    press_start();
    EXPECT_EQ(panel.Shape2.FillColor(), kRed);  // the next test records again

    press_start();  // ready
    command("RECMODE");
    EXPECT_EQ(panel.Shape2.FillColor(), kDark);
    press_start();
    EXPECT_FALSE(panel.recording_written());
    loop_.advance(2000);
    EXPECT_EQ(panel.Shape2.FillColor(), kDark);
    press_start();
    EXPECT_EQ(panel.Shape2.FillColor(), kDark);
}

// A damaged colour file is told at every test start; the first start that meets it, and the
// first that meets it cut short, also bring a box that names it.
TEST_F(LiveTestTest, ADamagedColourFileKeepsTheTableInUse) {
    load();
    loop_.advance(1500);
    boxes_.clear();
    testrun::MessageTable good = testrun::state().MsgTable;
    platform::records::replace_file(dir_.path() / "TVXcol.INI", std::vector<uint8_t>{5, 0, 'a'});
    const std::string unread =
        text(357) + " (TVXcol.INI is short or damaged: a string of 5 bytes runs past the end at byte 2 of 3)";
    const auto told = [this](const std::string& note) {
        return std::count(window_->reports().begin(), window_->reports().end(), note);
    };
    command("STARTTEST");
    EXPECT_TRUE(running());
    EXPECT_EQ(testrun::state().MsgTable, good);
    EXPECT_EQ(told(unread), 1);
    loop_.advance(1500);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, unread);
    EXPECT_EQ(boxes_.last().buttons, platform::ui::msgbox::Critical);
    command("ENDTEST");
    loop_.advance(1500);
    boxes_.clear();
    command("STARTTEST");
    loop_.advance(1500);
    EXPECT_EQ(told(unread), 2);
    EXPECT_TRUE(boxes_.shown().empty());
    command("ENDTEST");
    loop_.advance(1500);

    // Cut short after its first caption and colour: the first row is taken, the box says so.
    platform::records::RecordWriter out;
    for (int r = 0; r < testrun::MessageTable::kRows; ++r) out.write_string("cap" + std::to_string(r));
    out.write_string("255");
    out.save(dir_.path() / "TVXcol.INI");
    boxes_.clear();
    command("STARTTEST");
    loop_.advance(1500);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(boxes_.last().prompt.starts_with(text(362) + "1 (")) << boxes_.last().prompt;
    command("ENDTEST");
}

// A colour file that reads whole is used as it stands, but for a colour text that is no
// colour the file can hold (a word, a sign, a fraction, a number past white, a caption in the
// colour's place): that entry shows in its default colour, and the box a damaged file gets
// names each such entry; later starts tell it on the error stream only. Nothing is written
// back: the file stays as it was until the editor's Close & Save writes what the grid shows.
TEST_F(LiveTestTest, AColourTheFileCannotHoldIsToldAndShowsInItsDefaultColour) {
    load();
    loop_.advance(1500);
    boxes_.clear();
    struct Case {
        std::string text;
        bool colour;  // a colour the file can hold
        int32_t value;
    };
    const std::vector<Case> cases = {{"255", true, 255},
                                     {"&HFF", true, 255},
                                     {"&h00c0ffc0", true, 0xC0FFC0},
                                     {"0", true, 0},
                                     {"16777215", true, 0xFFFFFF},
                                     {"green", false, 0},
                                     {"-1", false, 0},
                                     {"12345678901234567890", false, 0},
                                     {"255.0", false, 0},
                                     {" &H00C0FFC0&", false, 0},
                                     {"&H01000000&", false, 0},
                                     {"16777216", false, 0},
                                     {std::string(20000, ' '), false, 0},  // once overflowed the stack
                                     {"", false, 0},
                                     {"Truth", false, 0}};
    testrun::MessageTable defaults;
    Set_DefaultMsgs(defaults);
    testrun::MessageTable table = testrun::state().MsgTable;
    table.caption(2) = "Puzzled";
    for (size_t k = 0; k < cases.size(); ++k) table.colour(int(k) + 1) = cases[k].text;
    write_message_table(dir_.path(), table);
    const std::vector<uint8_t> file = platform::records::read_whole_file(dir_.path() / kMessageTableFileName);
    command("STARTTEST");
    loop_.advance(1500);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const std::string box = boxes_.last().prompt;
    EXPECT_EQ(box.rfind(text(570), 0), 0u) << box;
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("colour text \"" + cases[k].text.substr(0, 20) + "\"");
        const int row = int(k) + 1;
        const std::string& expected = cases[k].colour ? cases[k].text : defaults.colour(row);
        EXPECT_EQ(testrun::state().MsgTable.caption(row), table.caption(row));
        EXPECT_EQ(testrun::state().MsgTable.colour(row), expected);
        EXPECT_EQ(f().Grid1.TextMatrix(row, 2), expected);
        platform::basic::Variant colour;
        testrun::GetMsgLook(platform::basic::Variant(int16_t(row)), colour);
        EXPECT_EQ(platform::basic::clng(colour),
                  cases[k].colour ? cases[k].value : platform::basic::colour_from_text(defaults.colour(row)));
        const std::string named = "Msg:" + std::to_string(row) + " (";
        EXPECT_EQ(box.find(named) != std::string::npos, !cases[k].colour) << box;
        if (!cases[k].colour) {
            EXPECT_NE(box.find(named + "\"" + table.caption(row) + "\"): \"" + cases[k].text + "\", shown in " +
                               defaults.colour(row)),
                      std::string::npos)
                << box;
        }
    }
    EXPECT_EQ(platform::records::read_whole_file(dir_.path() / kMessageTableFileName), file);
    command("ENDTEST");
    loop_.advance(1500);
    boxes_.clear();
    const auto told = [&] { return std::count(window_->reports().begin(), window_->reports().end(), box); };
    const auto before = told();
    command("STARTTEST");
    loop_.advance(1500);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(told(), before + 1);
    command("ENDTEST");
    loop_.advance(1500);
    EXPECT_EQ(platform::records::read_whole_file(dir_.path() / kMessageTableFileName), file);
    // Opened and saved without an edit: the file holds what the grid showed.
    int16_t right = 2, shift = 1;
    float x = 10, y = 10;
    f().LBL_MSGx(0).MouseDown(right, shift, x, y);
    ASSERT_TRUE(f().Pic_PNL(7).Visible());
    f().Label13.Click();
    EXPECT_FALSE(f().Pic_PNL(7).Visible());
    const MessageTableRead saved = read_message_table(dir_.path());
    EXPECT_EQ(saved.outcome, MessageTableRead::Outcome::Read);
    EXPECT_TRUE(saved.unread_colours.empty());
    EXPECT_EQ(saved.table, testrun::state().MsgTable);
}

TEST_F(LiveTestTest, QuittingDuringATestAsksFirst) {
    load();
    command("STARTTEST");
    boxes_.answer(platform::ui::msgbox::No);
    f().MNU_END.Click();
    EXPECT_TRUE(running());
    EXPECT_EQ(window_->FR_UNLOADER(), nullptr);
    // Each answer is said with what it does: Yes quits (ending the test), No keeps testing.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().buttons & 7, platform::ui::msgbox::YesNo);
    const std::string asked = boxes_.last().prompt;
    auto answer_line = [&](const std::string& answer) {
        const size_t at = asked.find("\r\n" + answer + ":");
        return at == std::string::npos ? std::string() : asked.substr(at + 2, asked.find('\r', at + 2) - at - 2);
    };
    EXPECT_NE(answer_line("Yes").find("end the test"), std::string::npos) << asked;
    EXPECT_NE(answer_line("Yes").find("quit"), std::string::npos) << asked;
    EXPECT_NE(answer_line("No").find("keep testing"), std::string::npos) << asked;
    boxes_.answer(platform::ui::msgbox::No);
    EXPECT_FALSE(f().user_close());  // the close box asks as well
    EXPECT_TRUE(running());
    EXPECT_TRUE(f().loaded());
    boxes_.answer(platform::ui::msgbox::Yes);
    command("EXIT");
    EXPECT_FALSE(running());
    ASSERT_NE(window_->FR_UNLOADER(), nullptr);
    EXPECT_TRUE(window_->FR_UNLOADER()->Visible());
}

// Exit and the close box ask first when an ended test or the notes are not saved, as they
// ask during a test: No goes back, Yes quits, and what the user agreed to lose is not told
// again at the end. The question lists the pieces as the end's box does.
TEST_F(LiveTestTest, QuittingWithAnEndedTestOrNotesNotSavedAsksFirst) {
    load();
    command("STARTTEST");
    command("ENDTEST");
    boxes_.clear();
    boxes_.answer(platform::ui::msgbox::No);
    f().MNU_END.Click();
    EXPECT_EQ(window_->FR_UNLOADER(), nullptr);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().buttons & 7, platform::ui::msgbox::YesNo);
    EXPECT_EQ(boxes_.last().prompt,
              text(unsavedtext::AskUnsaved) + "\n- " + text(unsavedtext::Test) + "\n\n" + text(unsavedtext::AskQuit));
    EXPECT_NE(boxes_.last().prompt.find("\r\nYes: quit"), std::string::npos);
    EXPECT_NE(boxes_.last().prompt.find("\r\nNo: go back; the program stays open"), std::string::npos);
    f().RTB_ONnotes.SetSelText("what the tester wrote");
    boxes_.answer(platform::ui::msgbox::No);
    EXPECT_FALSE(f().user_close());
    EXPECT_TRUE(f().loaded());
    EXPECT_EQ(boxes_.last().prompt, text(unsavedtext::AskUnsaved) + "\n- " + text(unsavedtext::Test) + "\n- " +
                                        text(unsavedtext::Notes) + "\n\n" + text(unsavedtext::AskQuit));
    boxes_.answer(platform::ui::msgbox::Yes);
    command("EXIT");
    ASSERT_NE(window_->FR_UNLOADER(), nullptr);
    EXPECT_TRUE(window_->FR_UNLOADER()->Visible());
    boxes_.clear();
    EXPECT_TRUE(f().unload());
    EXPECT_TRUE(boxes_.shown().empty()) << boxes_.last().prompt;
}

// A signal or a log-out cannot wait for an answer: the end names, in one box and on the error
// stream, each piece of work no file keeps; with none it says nothing.
class EndLosesTest;

struct EndCase {
    const char* what;
    std::function<void(EndLosesTest&, mainform::MainForm&)> make;
    std::vector<int32_t> named;  // the lines the end's box holds
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class EndLosesTest : public LiveTestTest, public ::testing::WithParamInterface<EndCase> {
public:
    using LiveTestTest::command;
};

// An end at once (a signal, a log-out) waits for nobody: no box holds it; the error stream
// names what is lost, and the account is kept for the next start's box.
TEST_P(EndLosesTest, TheEndNamesEachPieceOfUnsavedWork) {
    load();
    GetParam().make(*this, f());
    boxes_.clear();
    ::testing::internal::CaptureStderr();
    window_->end_now();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ended_, 1);
    for (const auto& box : boxes_.shown())
        EXPECT_EQ(box.prompt.find(text(unsavedtext::LostAtTheEnd)), std::string::npos) << box.prompt;
    const fs::path kept = dir_.path() / kLastRunLossesFileName;
    if (GetParam().named.empty()) {
        EXPECT_FALSE(fs::exists(kept));
        return;
    }
    std::ifstream in(kept, std::ios::binary);
    const std::string account{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t at = account.find(text(unsavedtext::LostAtTheEnd));
    ASSERT_NE(at, std::string::npos) << account;
    const std::string told = account.substr(at, account.find_last_not_of('\n') + 1 - at);
    for (const int32_t line : {unsavedtext::Test, unsavedtext::Notes, unsavedtext::IssueList, unsavedtext::MessageTable}) {
        const bool named = std::count(GetParam().named.begin(), GetParam().named.end(), line) > 0;
        EXPECT_EQ(told.find("\n- " + text(line)) != std::string::npos, named) << told;
    }
    EXPECT_NE(said.find("TavrixPro: " + told), std::string::npos) << said;
}

// Exit and the close box ask about the very pieces the end would name, each as the end names
// it: No keeps the program running, and after Yes the end names nothing the user was not
// asked about.
TEST_P(EndLosesTest, ExitAsksAboutEachPieceTheEndWouldName) {
    namespace mb = platform::ui::msgbox;
    load();
    GetParam().make(*this, f());
    const bool was_running = running();
    boxes_.clear();
    boxes_.answer(mb::No);
    f().MNU_END.Click();
    if (GetParam().named.empty()) {
        EXPECT_TRUE(boxes_.shown().empty()) << boxes_.last().prompt;
        EXPECT_NE(window_->FR_UNLOADER(), nullptr);
        return;
    }
    EXPECT_EQ(window_->FR_UNLOADER(), nullptr);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const std::string asked = boxes_.last().prompt;
    EXPECT_EQ(boxes_.last().buttons & 7, mb::YesNo);
    EXPECT_EQ(asked.rfind(text(was_running ? unsavedtext::AskRunning : unsavedtext::AskUnsaved), 0), 0u) << asked;
    for (const int32_t line : {unsavedtext::Test, unsavedtext::Notes, unsavedtext::IssueList, unsavedtext::MessageTable}) {
        const bool named = std::count(GetParam().named.begin(), GetParam().named.end(), line) > 0;
        EXPECT_EQ(asked.find("\n- " + text(line)) != std::string::npos, named) << asked;
    }
    boxes_.answer(mb::No);
    EXPECT_FALSE(f().user_close());
    EXPECT_TRUE(f().loaded());
    EXPECT_EQ(running(), was_running);
    EXPECT_EQ(boxes_.last().prompt, asked);
    boxes_.answer(mb::Yes);
    f().MNU_END.Click();
    ASSERT_NE(window_->FR_UNLOADER(), nullptr);
    boxes_.clear();
    EXPECT_TRUE(f().unload());
    for (const auto& box : boxes_.shown())
        EXPECT_EQ(box.prompt.find(text(unsavedtext::LostAtTheEnd)), std::string::npos) << box.prompt;
}

INSTANTIATE_TEST_SUITE_P(
    Work, EndLosesTest,
    ::testing::Values(
        EndCase{"Nothing", [](EndLosesTest&, mainform::MainForm&) {}, {}},
        EndCase{"AnEndedTest",
                     [](EndLosesTest& t, mainform::MainForm&) {
                         t.command("STARTTEST");
                         t.command("ENDTEST");
                     },
                     {unsavedtext::Test}},
        EndCase{"ARunningTest", [](EndLosesTest& t, mainform::MainForm&) { t.command("STARTTEST"); },
                     {unsavedtext::Test}},
        // Saved with its notes: nothing is lost.
        EndCase{"ASavedTest",
                     [](EndLosesTest& t, mainform::MainForm& f) {
                         t.command("STARTTEST");
                         f.RTB_ONnotes.SetSelText("noted");
                         t.command("ENDTEST");
                         t.command("SAVETEST");
                         f.Text1(0).Text = "Ann";
                         f.Command11.Value = true;
                     },
                     {}},
        EndCase{"TheNotes", [](EndLosesTest&, mainform::MainForm& f) { f.RTB_ONnotes.SetSelText("noted"); },
                     {unsavedtext::Notes}},
        EndCase{"AnIssueList",
                     [](EndLosesTest&, mainform::MainForm& f) { f.Grid_IssuesTest.SetTextMatrix(1, 0, "the money"); },
                     {unsavedtext::IssueList}},
        EndCase{"AMessageEdit", [](EndLosesTest&, mainform::MainForm& f) { f.Grid1.SetTextMatrix(3, 1, "Puzzled"); },
                     {unsavedtext::MessageTable}},
        EndCase{"AllOfIt",
                     [](EndLosesTest& t, mainform::MainForm& f) {
                         t.command("STARTTEST");
                         t.command("ENDTEST");
                         f.RTB_ONnotes.SetSelText("noted");
                         f.Grid_IssuesTest.SetTextMatrix(1, 0, "the money");
                         f.Grid1.SetTextMatrix(3, 1, "Puzzled");
                     },
                     {unsavedtext::Test, unsavedtext::Notes, unsavedtext::IssueList, unsavedtext::MessageTable}}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.what); });

TEST_F(LiveTestTest, EndingAtOnceClosesTheTestThenUnloadsAndRestoresTheMixer) {
    load();
    command("STARTTEST");
    window_->end_now();
    EXPECT_FALSE(running());
    EXPECT_NE(std::find(wave_->calls.begin(), wave_->calls.end(), "close"), wave_->calls.end());
    EXPECT_FALSE(f().loaded());
    EXPECT_EQ(mixer_.calls.back(), "UnMutaeAll");
    EXPECT_EQ(ended_, 1);
}

TEST_F(LiveTestTest, AProgramFolderThatCannotBeHadEndsThroughTheUnload) {
    platform::basic::set_program_folder(dir_.path() / "gone");
    load();
    loop_.run_pending();
    EXPECT_NE(std::find_if(boxes_.shown().begin(), boxes_.shown().end(),
                           [&](const auto& b) { return b.prompt == text(109); }),
              boxes_.shown().end());
    EXPECT_FALSE(f().loaded());
    EXPECT_EQ(mixer_.calls.back(), "UnMutaeAll");
}

TEST_F(LiveTestTest, VornSwitchKeepsTheStartUpsSidePreferenceAndAsksInOrder) {
    programstate::SysSetRecord r;
    r.RevPolarity = -1;
    write_sys_set(dir_.path(), r);
    load();
    bool checked_at_box = false;
    int16_t flag_at_box = 1;
    boxes_.while_open([&](const auto&) {
        checked_at_box = f().MNU_VORN.Checked();
        flag_at_box = programstate::state().SysSet.VornOn;
    });
    f().MNU_VORN.Click();
    EXPECT_TRUE(checked_at_box);
    EXPECT_EQ(flag_at_box, 0);
    EXPECT_EQ(programstate::state().SysSet.VornOn, -1);
    EXPECT_TRUE(f().Label11(7).Enabled());
    EXPECT_FALSE(window_->FR_Tools()->VelOnlineComp1.LineMon1.PreferRight.get());
    EXPECT_EQ(read_sys_set(dir_.path()).record.VornOn, -1);
    f().MNU_VORN.Click();
    EXPECT_EQ(boxes_.shown().size(), 1u);  // no box when switched off
    EXPECT_FALSE(f().Label11(7).Enabled());
}

// The line monitor puts the window down to the desktop's window list, never out of it: a
// desktop whose tray is missing, or one whose tray went away, still lists it. A call on the
// line, or the tray's restore, brings it back.
TEST_F(LiveTestTest, TheLineMonitorMenuMinimisesTheWindowAndKeepsItInTheWindowList) {
    load();
    f().Show();
    f().MNU_LINEmon.Click();
    EXPECT_TRUE(f().Visible());
    EXPECT_EQ(f().WindowState(), ui::windowstate::Minimized);
    window_->FR_Tools()->VelOnlineComp1_CallDetected();
    EXPECT_TRUE(f().Visible());
    EXPECT_EQ(f().WindowState(), ui::windowstate::Normal);
    EXPECT_EQ(f().LBL_MSGx(0).Caption(), text(110));
    f().MNU_LINEmon.Click();
    EXPECT_TRUE(f().Visible());
    window_->FR_Tools()->TrayIcon1.user_click();
    EXPECT_TRUE(f().Visible());
    EXPECT_EQ(f().WindowState(), ui::windowstate::Normal);
}

TEST_F(LiveTestTest, MenusAndTheTextMenuPressTheirButtons) {
    load();
    struct Case {
        std::function<void()> press;
        std::function<bool()> pressed;
    };
    const std::vector<Case> cases = {
        {[&] { f().MNU_SELmic.Click(); }, [&] { return f().MNU_SELmic.Checked(); }},
        {[&] { f().MNU_SelPhone.Click(); }, [&] { return f().MNU_SelPhone.Checked(); }},
        {[&] { f().MNU_LOVE.Click(); }, [&] { return programstate::state().SysSet.TestMode == 1; }},
        {[&] { f().MNU_RISK.Click(); }, [&] { return programstate::state().SysSet.TestMode == 0; }},
        {[&] { f().MNU_SHDB.Click(); }, [&] { return f().Pic_PNL(4).Visible() && f().Timer1.Enabled(); }},
        {[&] { f().MNU_SAVE.Click(); }, [&] { return f().Pic_PNL(5).Visible(); }},
        {[&] { window_->Label11_Click(0); }, [&] { return f().MNU_SELmic.Checked(); }},
        {[&] { window_->Label11_Click(1); }, [&] { return f().MNU_SelPhone.Checked(); }},
        {[&] { window_->Label11_Click(6); }, [&] { return f().Pic_PNL(2).Visible(); }},
        {[&] { window_->Label11_Click(5); }, [&] { return testrun::state().DisplayMode == 4; }},
        {[&] { window_->Label11_Click(4); }, [&] { return running(); }},
        {[&] { window_->Label11_Click(4); }, [&] { return !running(); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        cases[i].press();
        EXPECT_TRUE(cases[i].pressed());
    }
    window_->Label11_Click(11);  // does nothing
    f().MNU_LOCKfalse.Click();
    EXPECT_TRUE(f().MNU_LOCKfalse.Checked());
    programstate::state().LockDecision = -1;
    f().LBL_MSGx(0).Click();
    EXPECT_EQ(programstate::state().LockDecision, 0);
    window_->Label11_MouseMove(3);
    EXPECT_EQ(f().Label11(3).ForeColor(), ui::RGB(0, 255, 0));
    window_->Label11_MouseMove(4);
    EXPECT_EQ(f().Label11(3).ForeColor(), ui::RGB(255, 255, 255));
    window_->Image4_MouseMove();
    EXPECT_EQ(f().Label11(4).ForeColor(), ui::RGB(255, 255, 255));
    // The mouse leaving the text menu over either strip, as real input.
    for (int16_t strip : {0, 1}) {
        SCOPED_TRACE(strip);
        window_->Label11_MouseMove(2);
        ASSERT_EQ(f().Label11(2).ForeColor(), ui::RGB(0, 255, 0));
        f().Image4(strip).user_mouse_move(0, 0, 30, 30);
        EXPECT_EQ(f().Label11(2).ForeColor(), ui::RGB(255, 255, 255));
    }
}

TEST_F(LiveTestTest, TheLampSweepRunsOutAndBackHoldingEachEnd) {
    load();
    std::vector<int> lit;
    for (int tick = 0; tick < 24; ++tick) {
        window_->Timer1_Timer();
        int on = -1;
        for (int16_t i = 0; i < 11; ++i)
            if (i != 5 && f().Shape1(i).Visible()) on = i;
        lit.push_back(on == -1 ? 5 : on);
        EXPECT_TRUE(f().Shape1(5).Visible());
    }
    EXPECT_EQ(lit, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1, 2}));
    f().Timer1.Enabled = true;
    window_->Label8_Click();
    EXPECT_FALSE(f().Timer1.Enabled());
    for (int16_t i = 0; i < 11; ++i) EXPECT_EQ(f().Shape1(i).Visible(), i == 5) << i;
}

}  // namespace
}  // namespace mainwindow
