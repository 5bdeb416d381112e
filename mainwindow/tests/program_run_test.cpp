// The whole program on the simulated card: the fault-finding call played through the wave
// control, the line monitor, the online component and the segment display, driven through
// the front panel from STARTTEST to ENDTEST, and the recording named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "live/line_mon.h"
#include "mainwindow/message_table.h"
#include "mainwindow/tests/program_on_card_fixture.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/basic/colour.h"
#include "platform/ui/fake_common_dialog.h"
#include "programstate/main_state.h"
#include "testrun/recording_name.h"
#include "testrun/test_run_state.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;
using test::source_dir;

// What sox says of a file: "seconds channels rate", or "" when it cannot read it.
std::string sox_says(const fs::path& file) {
    const std::string command = "soxi -D '" + file.string() + "' 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {};
    char buf[64] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    return std::string(buf, n);
}

class ProgramRunTest : public test::ProgramOnCardFixture {};

TEST_F(ProgramRunTest, TheFaultFindingCallFromStartToEndThroughTheFrontPanel) {
    const fs::path call = source_dir() / "live" / "fixtures" / "call_long_turns.wav";
    auto source = std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), false);
    ASSERT_TRUE(source->ok()) << call;
    card_.set_source(source);
    const double seconds = static_cast<double>(source->frame_count()) / source->sample_rate();

    MainWindow& w = load_program();
    ASSERT_NE(w.FR_Tools(), nullptr) << (w.reports().empty() ? "" : w.reports().front());

    // Which side each scored segment came from.
    int scored = 0, scored_tester = 0;
    w.FR_Tools()->VelOnlineComp1.SegmentDetected8.connect(
        [&](auto&, auto&, auto&, auto&, auto&, auto&, auto& side, auto& msgx, auto&, auto&, auto&, auto&, auto&, auto&,
            auto&) {
            if (msgx.is_empty() || platform::basic::cint(msgx) <= 0) return;
            ++scored;
            if (platform::basic::cint(side) == 1) ++scored_tester;
        });

    w.GUI1_FScommand("RECMODE", "");
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    for (int guard = 0; !source->finished() && guard < 1000; ++guard) loop_.advance(100);

    dialogs_.answer_file((dir_.path() / "Subject one.wav").string());
    w.GUI1_FScommand("ENDTEST", "");
    EXPECT_FALSE(testrun::state().TestRunning);
    EXPECT_TRUE(messages_.empty()) << messages_.front();

    EXPECT_GT(testrun::state().TestStats[0], 10);
    EXPECT_EQ(scored, static_cast<int>(testrun::state().TestStats[0]));
    EXPECT_EQ(scored_tester, 0);
    EXPECT_FALSE(fs::exists(dir_.path() / "Temp.wav"));
    const std::string sox = sox_says(dir_.path() / "Subject one.wav");
    ASSERT_FALSE(sox.empty()) << "sox cannot read the recording";
    EXPECT_NEAR(std::stod(sox), seconds, 0.5);  // the call, to within the last capture buffer
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

TEST_F(ProgramRunTest, EndingAtOnceDuringARecordedTestLeavesACompleteRecording) {
    const fs::path call = source_dir() / "live" / "fixtures" / "call_long_turns.wav";
    card_.set_source(std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), true));
    MainWindow& w = load_program();
    w.GUI1_FScommand("RECMODE", "");
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    for (int t = 0; t < 5000; t += 100) loop_.advance(100);
    w.end_now();  // a signal or the desktop's log-out
    EXPECT_FALSE(w.form.loaded());
    const std::string sox = sox_says(dir_.path() / "Temp.wav");
    ASSERT_FALSE(sox.empty()) << "sox cannot read the recording";
    EXPECT_NEAR(std::stod(sox), 5.0, 0.6);

    // The recording was never offered a name: the next start keeps it from the next recorded
    // test under a name of its own, and says where in a box and in the debug trace.
    EXPECT_TRUE(fs::exists(testrun::recording_mark(dir_.path() / "Temp.wav")));
    window_.reset();
    testrun::state().reset();
    boxes_.clear();
    load_program();
    EXPECT_FALSE(fs::exists(dir_.path() / "Temp.wav"));
    EXPECT_FALSE(fs::exists(testrun::recording_mark(dir_.path() / "Temp.wav")));
    loop_.advance(100);  // the box follows the load that told it
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const std::string told = boxes_.last().prompt;
    const size_t at = told.find(dir_.path().string());
    ASSERT_NE(at, std::string::npos) << told;
    const fs::path kept = told.substr(at, told.find('"', at) - at);
    EXPECT_EQ(sox_says(kept), sox) << kept;
    const auto& trace = programstate::state().Fr_DBG.List1().items();
    EXPECT_NE(std::find_if(trace.begin(), trace.end(),
                           [&](const std::string& line) { return line.find(told) != std::string::npos; }),
              trace.end());
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// The capture device goes away 3 s into a recorded test, a test not recorded, or while only
// the line monitor runs: the test ends as at its button (the panel back at Start, the dot
// dark, the recording named by the usual road) or the monitor stops, before one box tells
// what happened and what was done; the wave control shows none of its own. Sound the device
// never delivered before it went is told lost with that cause, and a START once the device
// is back records.
TEST_F(ProgramRunTest, ACaptureDeviceThatVanishesEndsTheTestOrTheMonitorFirstAndThenSaysSo) {
    struct Case {
        const char* what;
        bool record;
        bool monitor_only;
        int64_t stall_at_ms;  // the device delivers nothing from then until it goes; -1: none
        int32_t box_text;
    };
    const fs::path call = source_dir() / "live" / "fixtures" / "call_long_turns.wav";
    for (const Case c : {Case{"recorded", true, false, -1, 540}, Case{"not recorded", false, false, -1, 541},
                         Case{"the line monitor", false, true, -1, 542},
                         Case{"recorded, gone in a stall", true, false, 1000, 540}}) {
        SCOPED_TRACE(c.what);
        window_.reset();
        testrun::state().reset();
        card_.faults() = {};
        boxes_.clear();
        messages_.clear();
        card_.set_source(std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), true));
        MainWindow& w = load_program();
        loop_.advance(MainWindow::kNoteStandsMs + 2000);  // the load's own notes are told
        boxes_.clear();
        struct AtTheBox {
            bool testing = true;
            std::string button;
            bool dot_lit = true;
            bool monitoring = true;
            bool capture_open = true;
        } at_box;
        boxes_.while_open([&](const platform::ui::FakeMessageBox::Shown&) {
            at_box = {testrun::state().TestRunning, w.form.Command5.Caption(), w.form.GUI1.recording_written(),
                      w.FR_Tools()->VelOnlineComp1.MonitoringLine(),
                      w.FR_Tools()->VelOnlineComp1.LineMon1.state() != live::LineMon::State::Closed};
        });
        const fs::path named = dir_.path() / (std::string("Gone ") + std::to_string(c.stall_at_ms) + ".wav");
        if (c.record) dialogs_.answer_file(named.string());
        const size_t asked_before = dialogs_.file_requests().size();
        ::testing::internal::CaptureStderr();
        card_.faults().vanish_in_at_ms = loop_.now_ms() + 3000;
        if (c.stall_at_ms >= 0) {
            card_.faults().stall_in_at_ms = loop_.now_ms() + c.stall_at_ms;
            card_.faults().stall_in_ms = 10000;
        }
        if (c.monitor_only) {
            w.MNU_LINEmon_Click();
            ASSERT_TRUE(w.FR_Tools()->VelOnlineComp1.MonitoringLine());
        } else {
            if (c.record) w.GUI1_FScommand("RECMODE", "");
            w.GUI1_FScommand("STARTTEST", "");
            ASSERT_TRUE(testrun::state().TestRunning);
        }
        for (int t = 0; t < 5000; t += 100) loop_.advance(100);
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        ASSERT_EQ(boxes_.shown().size(), 1u) << told;
        EXPECT_EQ(boxes_.last().prompt, text(c.box_text));
        EXPECT_FALSE(at_box.testing);
        EXPECT_FALSE(at_box.dot_lit);
        EXPECT_FALSE(at_box.monitoring);
        EXPECT_FALSE(at_box.capture_open);
        if (!c.monitor_only) {
            EXPECT_EQ(at_box.button, text(33));
        }
        EXPECT_FALSE(w.FR_Tools()->VelOnlineComp1.MonitoringLine());
        EXPECT_EQ(dialogs_.file_requests().size() - asked_before, c.record ? 1u : 0u);
        if (c.record) {
            const std::string sox = sox_says(named);
            ASSERT_FALSE(sox.empty()) << "sox cannot read the recording";
            EXPECT_NEAR(std::stod(sox), c.stall_at_ms < 0 ? 3.0 : 1.0, 0.6);
        }
        if (c.stall_at_ms >= 0) {
            // The two seconds of the stall never came; nothing after the device went is lost.
            EXPECT_NE(told.find(text(476) + "2.0 s. " + text(543) + "2.0 s at 1.0 s."), std::string::npos) << told;
        } else {
            EXPECT_EQ(told.find("lost about"), std::string::npos) << told;
        }

        // Back: the next START records.
        card_.faults() = {};
        dialogs_.answer_file((dir_.path() / "Back.wav").string());
        if (testrun::state().RecFileName.empty()) w.GUI1_FScommand("RECMODE", "");
        w.GUI1_FScommand("STARTTEST", "");
        ASSERT_TRUE(testrun::state().TestRunning);
        for (int t = 0; t < 2000; t += 100) loop_.advance(100);
        w.GUI1_FScommand("ENDTEST", "");
        EXPECT_NEAR(std::stod(sox_says(dir_.path() / "Back.wav")), 2.0, 0.6);
        fs::remove(dir_.path() / "Back.wav");
    }
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// Colour texts too large for any colour, in the user's colour file: the rows take their
// default colours, and every decision of the call is still shown, counted and drawn, and the
// end of the test reports on it.
TEST_F(ProgramRunTest, ColourTextsTooLargeForAColourStillShowCountAndDrawEveryDecision) {
    const fs::path call = source_dir() / "live" / "fixtures" / "call_long_turns.wav";
    auto source = std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), false);
    ASSERT_TRUE(source->ok()) << call;
    card_.set_source(source);
    MainWindow& w = load_program();
    ASSERT_NE(w.FR_Tools(), nullptr);
    mainform::MainForm& f = w.form;

    const char* too_large[] = {"99999999999", "4294967296", "&HFFFFFFFFFF", "1e10"};
    testrun::MessageTable table = testrun::state().MsgTable;
    for (int r = 0; r < testrun::MessageTable::kRows; ++r) table.colour(r) = too_large[r % 4];
    write_message_table(dir_.path(), table);
    testrun::MessageTable in_use = table, defaults;
    Set_DefaultMsgs(defaults);
    for (int r = 0; r < testrun::MessageTable::kRows - 1; ++r) in_use.colour(r) = defaults.colour(r);

    int subject_segments = 0, scored = 0, shown = 0;
    w.FR_Tools()->VelOnlineComp1.SegmentDetected8.connect(
        [&](auto&, auto&, auto&, auto&, auto&, auto&, auto& side, auto& msgx, auto&, auto&, auto&, auto&, auto&, auto&,
            auto&) {
            if (platform::basic::cint(side) == 1) return;  // the tester's talk
            ++subject_segments;
            EXPECT_EQ(f.MultiGraph1.CurSample(), subject_segments);
            if (msgx.is_empty() || platform::basic::cint(msgx) <= 0) return;
            ++scored;
            const int row = platform::basic::cint(msgx);
            if (f.LBL_MSGx(0).Caption() == table.caption(row) &&
                f.LBL_MSGx(0).ForeColor() == platform::basic::colour_from_text(in_use.colour(row)))
                ++shown;
        });

    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    ASSERT_EQ(testrun::state().MsgTable, in_use);
    for (int guard = 0; !source->finished() && guard < 1000; ++guard) loop_.advance(100);
    w.GUI1_FScommand("ENDTEST", "");
    ASSERT_FALSE(testrun::state().TestRunning);

    EXPECT_GT(scored, 10);
    EXPECT_EQ(shown, scored);  // no lock was set: each decision was shown as it came
    EXPECT_EQ(static_cast<int>(testrun::state().TestStats[0]), scored);
    int counted = 0;
    for (int k = 1; k <= 16; ++k) counted += static_cast<int>(testrun::state().MsgCounts[static_cast<size_t>(k)]);
    EXPECT_GE(counted, scored);  // a high SOS counts a second time, in row 4 or 8
    const std::string r = f.RTB1.Text();
    EXPECT_TRUE(r.starts_with(text(153) + "\r\n")) << r;
    EXPECT_EQ(r.find(text(55)), std::string::npos) << r;
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// The disk fills up during a recorded test: the recording dot stops blinking as the
// recording is aborted, and stays dark for as long as the box that says so waits. At the
// naming the strip says how long the recording is against the test.
TEST_F(ProgramRunTest, AFullDiskStopsTheRecordingDotWhileItsBoxWaits) {
    const fs::path call = source_dir() / "live" / "fixtures" / "call_long_turns.wav";
    card_.set_source(std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), true));
    MainWindow& w = load_program();
    display::GUI& panel = w.form.GUI1;
    constexpr auto kDark = platform::ui::RGB(0, 0, 0);
    std::vector<platform::ui::Colour> dot_while_open;
    controls::duowav::set_message_box([&](const std::string& text, const std::string&) {
        messages_.push_back(text);
        for (int s = 0; s < 15; ++s) {  // the user reads the box for 15 s
            loop_.advance(1000);
            dot_while_open.push_back(panel.Shape2.FillColor());
        }
    });
    w.GUI1_FScommand("RECMODE", "");
    card_.set_disk_free(46 + 4 * 22000);  // about two seconds of the call
    panel.Command2(0).user_click();
    ASSERT_TRUE(testrun::state().TestRunning);
    ASSERT_EQ(panel.PanelState(), display::panelstate::Testing);
    for (int t = 0; t < 5000; t += 100) loop_.advance(100);

    ASSERT_EQ(messages_, std::vector<std::string>{"Disk Full! Recording aborted."});
    EXPECT_EQ(std::count(dot_while_open.begin(), dot_while_open.end(), kDark), 15);
    EXPECT_TRUE(testrun::state().TestRunning);  // the test goes on without its recording
    EXPECT_EQ(panel.Shape2.FillColor(), kDark);

    // As it is named, the strip says how much of the test the recording holds.
    const auto cut_short = [&] {
        for (const std::string& r : w.reports())
            if (r.starts_with(text(571))) return r;
        return std::string();
    };
    std::string told_at_naming;
    dialogs_.while_open([&] { told_at_naming = cut_short(); });
    dialogs_.cancel_file();
    panel.Command2(0).user_click();
    double recorded = 0, tested = 0;
    ASSERT_EQ(std::sscanf(told_at_naming.c_str() + text(571).size(), "%lf s", &recorded), 1) << told_at_naming;
    const size_t of = told_at_naming.find(text(572));
    ASSERT_NE(of, std::string::npos) << told_at_naming;
    ASSERT_EQ(std::sscanf(told_at_naming.c_str() + of + text(572).size(), "%lf s.", &tested), 1) << told_at_naming;
    EXPECT_NEAR(recorded, 2.0, 0.3) << told_at_naming;
    EXPECT_NEAR(tested, 20.0, 1.5) << told_at_naming;  // 5 s, and the 15 s the box waited
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// A recorded start whose recording cannot be made in the program's folder (here a folder
// stands under the recording's name; a read-only folder or one renamed meanwhile answers the
// same way): the box names the file, the folder and the system's reason and says what to do
// for that reason, the error stream has it, no test runs, and the window stays ready with its
// caption. The same start without recording runs.
TEST_F(ProgramRunTest, ARecordedStartWhoseRecordingCannotBeMadeSaysWhereWhyAndWhatToDoAndStaysReady) {
    const fs::path call = source_dir() / "live" / "fixtures" / "call_long_turns.wav";
    card_.set_source(std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), true));
    MainWindow& w = load_program();
    fs::create_directory(dir_.path() / testrun::kTempRecordingName);
    w.GUI1_FScommand("RECMODE", "");
    ::testing::internal::CaptureStderr();
    w.GUI1_FScommand("STARTTEST", "");
    loop_.advance(500);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(testrun::state().TestRunning);
    ASSERT_EQ(messages_.size(), 1u);
    const std::string& shown = messages_[0];
    EXPECT_EQ(shown.rfind("Cannot create input file!\n", 0), 0u) << shown;
    EXPECT_NE(shown.find(std::string("\"") + testrun::kTempRecordingName + "\" cannot be made in the folder \"" +
                         dir_.path().string() + "\": " + std::strerror(EISDIR) + "."),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find(std::string("Switch recording off, or move the folder \"") + testrun::kTempRecordingName + "\" away"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("writable"), std::string::npos) << shown;
    EXPECT_NE(told.find(shown), std::string::npos) << told;
    ASSERT_FALSE(text(221).empty());
    EXPECT_EQ(w.form.LBL_MSGx(0).Caption(), text(221));
    EXPECT_EQ(w.form.Command5.Caption(), text(33));
    EXPECT_EQ(w.form.GUI1.PanelState(), display::panelstate::Ready);

    messages_.clear();
    w.GUI1_FScommand("RECMODE", "");
    ASSERT_TRUE(testrun::state().RecFileName.empty());
    w.GUI1_FScommand("STARTTEST", "");
    EXPECT_TRUE(testrun::state().TestRunning);
    loop_.advance(2000);
    w.GUI1_FScommand("ENDTEST", "");
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The capture stalled for six seconds during a recorded test (the program was stopped), as
// the simulated card stalls: what the eight blocks could not take is lost, told on the error
// stream as it is found with how long and where, and once more at the end of the test, on the
// strip and in the trace; what the recording lacks is what was told.
TEST_F(ProgramRunTest, SoundLostInAStallIsToldWithItsLengthAndPlaceAndAtTheEndOfTheTest) {
    const fs::path call = source_dir() / "live" / "fixtures" / "call_long_turns.wav";
    card_.set_source(std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), true));
    MainWindow& w = load_program();
    w.GUI1_FScommand("RECMODE", "");
    const int64_t started = loop_.now_ms();
    card_.faults().stall_in_at_ms = started + 3000;
    card_.faults().stall_in_ms = 6000;
    ::testing::internal::CaptureStderr();
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    for (int t = 0; t < 14000; t += 100) loop_.advance(100);
    dialogs_.answer_file((dir_.path() / "Stalled.wav").string());
    const double test_seconds = static_cast<double>(loop_.now_ms() - started) / 1000;
    w.GUI1_FScommand("ENDTEST", "");
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(testrun::state().TestRunning);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_NE(told.find("The capture from the simulated line input lost about 2."), std::string::npos) << told;
    const std::string sox = sox_says(dir_.path() / "Stalled.wav");
    ASSERT_FALSE(sox.empty()) << "sox cannot read the recording";
    const double lacks = test_seconds - std::stod(sox);
    EXPECT_GT(lacks, 1.9);
    char total[16];
    std::snprintf(total, sizeof total, "%.1f s.", lacks);
    const std::string end_line = text(476) + total;
    EXPECT_NE(told.find(end_line), std::string::npos) << told;
    EXPECT_TRUE(std::any_of(w.reports().begin(), w.reports().end(),
                            [&](const std::string& r) { return r.rfind(end_line, 0) == 0; }));
    // The strip shows it in its turn.
    bool on_strip = false;
    for (int t = 0; t < 60000 && !on_strip; t += 100) {
        loop_.advance(100);
        on_strip = w.form.LabelEffect1.Label1.Caption() == end_line;
    }
    EXPECT_TRUE(on_strip);
}

// A test that is not recorded has no recording to lack the sound: the end says the test lacks it.
TEST_F(ProgramRunTest, SoundLostInATestNotRecordedIsToldAsTheTestsAlone) {
    const fs::path call = source_dir() / "live" / "fixtures" / "call_long_turns.wav";
    card_.set_source(std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), true));
    MainWindow& w = load_program();
    ASSERT_TRUE(testrun::state().RecFileName.empty());
    card_.faults().stall_in_at_ms = loop_.now_ms() + 3000;
    card_.faults().stall_in_ms = 6000;
    ::testing::internal::CaptureStderr();
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    for (int t = 0; t < 14000; t += 100) loop_.advance(100);
    w.GUI1_FScommand("ENDTEST", "");
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(text(550)), std::string::npos) << told;
    EXPECT_EQ(told.find("its recording"), std::string::npos) << told;
    EXPECT_NE(told.find("lost about 2."), std::string::npos) << told;
}

}  // namespace
}  // namespace mainwindow
