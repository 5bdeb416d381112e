/*
 * Drives the line monitor through a scripted capture control and checks what it answers. A test
 * gives a start command, hands over filled buffers and then reads the events the fixture has
 * collected, the captions on the monitor's controls, the calls made to the capture control and the
 * shared program state. Polarity, muting and debug tracing live in that shared state, so tests set
 * them there directly and the base fixture resets them around each test. Several tests depend on
 * exact counts of buffers, since votes and idle counts build up from one buffer to the next.
 */
#include "live/line_mon.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "live/tests/live_fixture.h"
#include "platform/basic/error.h"

namespace live {
namespace {

using testing::constant;
using testing::stereo;

// Owns the monitor under test and records its events in order. The handlers hold a pointer to the
// fixture, so the monitor must be gone before the vectors are.
class LineMonTest : public testing::LiveFixture {
protected:
    void SetUp() override {
        LiveFixture::SetUp();
        window.caption = "Main";
        // The monitor takes ownership of the capture control while the fixture keeps a plain
        // pointer to it, so wave() is valid only as long as mon lives.
        mon = std::make_unique<LineMon>(make_wave());
        mon->BufferReady8.connect([this](int32_t& n, std::vector<uint8_t>& data, Variant& side, int32_t& peak) {
            segments.push_back({n, data, platform::basic::cint(side), peak});
        });
        mon->LineIdle.connect([this](int32_t& idle) { idles.push_back(idle); });
        mon->CallDetected.connect([this] { ++calls_detected; });
        mon->BufferTested.connect([this](int32_t& bytes) { tested.push_back(bytes); });
        mon->LineError.connect([this](std::string& msg, int32_t& code) { errors.push_back(std::to_string(code) + " " + msg); });
    }
    void TearDown() override {
        // The monitor goes first, while the event loop and main window it may use are still
        // installed; the base then takes them away.
        mon.reset();
        LiveFixture::TearDown();
    }

    // One delivered segment, copied out of the event's arguments. The data holds n + 1 bytes: the
    // samples sit at 1 to n and index 0 is 0.
    struct Segment {
        int32_t n;
        std::vector<uint8_t> data;
        int16_t side;
        int32_t peak;
    };
    std::unique_ptr<LineMon> mon;
    std::vector<Segment> segments;
    std::vector<int32_t> idles, tested;
    std::vector<std::string> errors;
    int calls_detected = 0;
};

TEST_F(LineMonTest, CommandsFollowTheStateTable) {
    std::string name = "Temp.wav";
    bool mute = true;
    // A refused command answers with a text starting "ERR!", and an accepted one with an empty
    // result, which cstr turns into "".
    EXPECT_EQ(platform::basic::cstr(mon->DoMute(mute)), "ERR! Not testing!");
    EXPECT_EQ(platform::basic::cstr(mon->STARTrec(name)), "");
    EXPECT_EQ(mon->Status(), "TEST");
    EXPECT_EQ(mon->Label1.Caption(), "Status: TEST (Recording)");
    EXPECT_EQ(wave().filename, "Temp.wav");
    EXPECT_TRUE(wave().save);
    EXPECT_EQ(mon->TXT_FNAME.Text(), "Temp.wav");

    // Refused commands change nothing.
    std::string other = "Other.wav";
    EXPECT_EQ(platform::basic::cstr(mon->STARTrec(other)), "ERR! In use!");
    EXPECT_EQ(platform::basic::cstr(mon->STARTmonitor()), "ERR! In use!");
    EXPECT_EQ(platform::basic::cstr(mon->STOPmonitor()), "ERR! Not Monitoring");
    EXPECT_EQ(wave().filename, "Temp.wav");
    // A single "record" shows that the refused commands never reached the capture control.
    EXPECT_EQ(wave().calls, std::vector<std::string>{"record"});

    // Muting turns saving to file off and unmuting turns it on again, while the test itself goes
    // on.
    EXPECT_EQ(platform::basic::cstr(mon->DoMute(mute)), "");
    EXPECT_FALSE(wave().save);
    mute = false;
    mon->DoMute(mute);
    EXPECT_TRUE(wave().save);

    EXPECT_EQ(platform::basic::cstr(mon->STOPtest()), "");
    EXPECT_EQ(mon->Status(), "CLOSED");
    EXPECT_EQ(mon->Label1.Caption(), "Status: CLOSED");

    EXPECT_EQ(platform::basic::cstr(mon->STARTmonitor()), "");
    EXPECT_EQ(mon->Label1.Caption(), "Status: MONITOR");
    EXPECT_EQ(platform::basic::cstr(mon->STOPtest()), "ERR! Not Testing");
    mon->CLOSEall();
    EXPECT_EQ(mon->Status(), "CLOSED");

    EXPECT_EQ(platform::basic::cstr(mon->STARTnoREC()), "");
    EXPECT_EQ(mon->Label1.Caption(), "Status: TEST (Not Recording)");
    // Muting has two refusals: outside a test it answers "Not testing!", and in a test without a
    // recording "Not Recording!".
    EXPECT_EQ(platform::basic::cstr(mon->DoMute(mute)), "ERR! Not Recording!");

    // CLOSEall in any state stops and closes the capture anyway.
    mon->CLOSEall();
    // Earlier commands have logged calls too, so the list is emptied to show only what this
    // CLOSEall does.
    wave().calls.clear();
    EXPECT_TRUE(mon->CLOSEall().is_empty());
    EXPECT_EQ(wave().calls, (std::vector<std::string>{"stop", "close"}));
    EXPECT_EQ(mon->Label1.Caption(), "Status: CLOSED");

    try {
        // Status cannot be assigned from outside: the attempt raises an error and the state stays
        // as it was. FAIL is reached only if nothing is raised.
        mon->set_Status("TEST");
        FAIL();
    } catch (const platform::basic::Error& e) {
        EXPECT_EQ(e.number(), 393);
    }
    EXPECT_EQ(mon->Status(), "CLOSED");
}

TEST_F(LineMonTest, FailedCaptureStartEndsClosedAndSaysSo) {
    // Any answer other than 0 from the capture control means that it did not start.
    wave().record_result = 1;
    std::string name = "Temp.wav";
    EXPECT_EQ(platform::basic::cstr(mon->STARTrec(name)), "ERR! Capture failed!");
    EXPECT_EQ(mon->Status(), "CLOSED");
    EXPECT_EQ(mon->Label1.Caption(), "Status: CLOSED");
    EXPECT_EQ(mon->TXT_FNAME.Text(), "");
    EXPECT_EQ(errors, std::vector<std::string>{"1005 Sound capture could not be started!"});
    // A capture control that raises instead passes its error on, and still ends closed.
    wave().record_result = 0;
    wave().record_error = 5;
    EXPECT_THROW(mon->STARTnoREC(), platform::basic::Error);
    EXPECT_EQ(mon->Status(), "CLOSED");
    // Still only the first failure is in the list: a raised error reaches the caller and is not
    // reported through LineError as well.
    EXPECT_EQ(errors.size(), 1u);

    // The next start can go ahead.
    wave().record_error = 0;
    EXPECT_EQ(platform::basic::cstr(mon->STARTnoREC()), "");
    EXPECT_EQ(mon->Status(), "TEST");
}

TEST_F(LineMonTest, DiskFullReportsAndTheTestGoesOnWithoutRecording) {
    std::string name = "Temp.wav";
    mon->STARTrec(name);
    wave().capturing = false;  // the control has ended capture
    wave().WaveInAbortedDiskFull();
    EXPECT_EQ(errors, std::vector<std::string>{"1001 Harddisk is full!"});
    EXPECT_FALSE(wave().save);
    // Lets work waiting on the fake loop run before the test looks for capture to be on again.
    loop.run_pending();
    EXPECT_TRUE(wave().capturing);
    EXPECT_EQ(mon->Status(), "TEST");
    EXPECT_EQ(mon->Label1.Caption(), "Status: TEST (Not Recording)");
    // The file name is gone as well, so the test carries on just like one begun with STARTnoREC,
    // and muting is refused in the same words.
    EXPECT_EQ(wave().filename, "");
    bool mute = false;
    EXPECT_EQ(platform::basic::cstr(mon->DoMute(mute)), "ERR! Not Recording!");
}


// A full buffer of 5500 silent frames, in which a test changes only the frames it needs.
std::vector<std::pair<int16_t, int16_t>> silent_frames() {
    return std::vector<std::pair<int16_t, int16_t>>(CaptureSettings::kBufferSize / 4, {0, 0});
}

// Reversed reading starts at byte 2, pairing the right sample of one frame with the left of the
// next. That leaves 5499 whole pairs of the 5500 frames; normal reading stops at 5499 too.
TEST_F(LineMonTest, ReversedPolarityReadsTheTesterOneFrameLate) {
    struct Case {
        int16_t rev;
        size_t frame;  // the one frame whose physical left carries 2560
        // Left maximum and minimum, then the tester's, in coarse units: 2560 is 10 on the left
        // scale (/ 256) but 20 on the tester's (/ 128).
        const char* maxs_mins;
    };
    const Case cases[] = {
        {0, 0, "10/0  0/0"},
        {0, 5499, "0/0  0/0"},   // the last frame is not read
        {-1, 0, "0/0  0/0"},     // bytes 0 and 1 are not read
        {-1, 1, "0/0  20/0"},    // physical left of frame 1 is the tester of frame 0
    };
    for (const auto& c : cases) {
        // The flag is 0 or -1. Every row sets it before its buffer, so nothing carries over from
        // the row before.
        programstate::state().SysSet.RevPolarity = c.rev;
        auto frames = silent_frames();
        frames[c.frame].first = 2560;
        wave().fill(stereo(frames));
        EXPECT_EQ(mon->Label4.Caption(), c.maxs_mins) << c.rev << " " << c.frame;
    }
}

TEST_F(LineMonTest, FullDetectionThenLowering) {
    mon->STARTnoREC();
    auto frames = silent_frames();
    // The left extremes have their midpoint at (101 - 98) / 2 = 1.5 and the right ones at (100 -
    // 95) / 2 = 2.5. Both maxima are below one coarse unit, hence thresholds of 1.
    frames[0] = {101, 100};
    frames[1] = {-98, -95};
    wave().fill(stereo(frames));
    EXPECT_EQ(mon->OFFleft(), 2);   // 1.5 rounds to 2
    EXPECT_EQ(mon->OFFright(), 2);  // 2.5 rounds to 2
    EXPECT_EQ(mon->BGleft(), 1);
    EXPECT_EQ(mon->BGright(), 1);
    EXPECT_EQ(mon->Text1[0].Text(), "1");
    EXPECT_EQ(mon->Text1[2].Text(), "2(0)");  // the range from before
    EXPECT_EQ(mon->levels().RangeLeft, 199);

    // The left swing falls from 199 to 100 and is lowered; the right swing grows from 195 to 2000
    // and is not.
    frames[0] = {50, 1000};
    frames[1] = {-50, -1000};
    wave().fill(stereo(frames));
    EXPECT_EQ(mon->OFFleft(), 0);
    EXPECT_EQ(mon->Text1[2].Text(), "0(100)");  // lowered: the new range
    EXPECT_EQ(mon->OFFright(), 2);              // the louder right keeps its levels
    EXPECT_EQ(mon->Text1[3].Text(), "2(0)");
}

TEST_F(LineMonTest, PolaritySwitchOnTheFourthLouderRightBuffer) {
    mon->STARTmonitor();
    auto frames = silent_frames();
    frames[0].second = 0, frames[1].second = 128, frames[2].second = 256;  // three rises on the right
    // Three votes of 2 bring the count to 6, one short of the switch.
    for (int i = 0; i < 3; ++i) wave().fill(stereo(frames));
    EXPECT_EQ(calls_detected, 3);
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, 0);
    wave().fill(stereo(frames));
    EXPECT_EQ(calls_detected, 3);  // the switching buffer ends early
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, -1);
    EXPECT_EQ(mon->Check3.Value(), 1);
    EXPECT_EQ(window.saved.size(), 1u);
    // Each switch adds one asterisk to the caption, even when the settings could not be saved.
    EXPECT_EQ(window.caption, "Main*");
    EXPECT_EQ(mon->levels().PolCount, 0);
    EXPECT_TRUE(mon->levels().DetectPending);

    // Now the physical left is read as the tester, one frame late. A failing save is
    // skipped: the caption still gains its mark.
    auto swapped = silent_frames();
    // The rises start at frame 1 because the left sample of frame 0 is not read in reversed
    // polarity. The tester then sees 0, 128 and 256 in its first three frames.
    swapped[1].first = 0, swapped[2].first = 128, swapped[3].first = 256;
    window.save_error = 75;
    // Tracing is on only for these buffers, so that the failed save leaves a line to look for.
    programstate::state().DebugLog = -1;
    for (int i = 0; i < 4; ++i) wave().fill(stereo(swapped));
    programstate::state().DebugLog = 0;
    EXPECT_EQ(window.caption, "Main**");
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, 0);
    const auto& trace = programstate::state().Fr_DBG.List1().items();
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                            [](const std::string& l) { return l.rfind("SaveSysSet failed:", 0) == 0; }));

    // A constant buffer is no line activity.
    const int before = calls_detected;
    // The level of 300 is not silence, but it never climbs after the first frame, and level alone
    // must not raise CallDetected.
    wave().fill(constant(300, 300));
    EXPECT_EQ(calls_detected, before);
}

TEST_F(LineMonTest, TestsKeepTheirPolarityAndMonitoringVotesAgain) {
    // A loud tester through a whole test swaps nothing and casts no vote.
    auto frames = silent_frames();
    // The tester swings by 6000 while the left stays silent, far over the voting margin of 15.
    for (size_t i = 0; i < frames.size(); ++i) frames[i].second = i % 2 ? 3000 : -3000;
    const auto louder_right = stereo(frames);
    std::string name = "Temp.wav";
    for (bool record : {true, false}) {
        if (record)
            mon->STARTrec(name);
        else
            mon->STARTnoREC();
        // Eight buffers are twice what a monitored line needs to switch, so even one vote per
        // buffer would show.
        for (int i = 0; i < 8; ++i) wave().fill(louder_right);
        EXPECT_EQ(programstate::state().SysSet.RevPolarity, 0) << record;
        EXPECT_EQ(mon->Check3.Value(), 0) << record;
        EXPECT_EQ(window.caption, "Main") << record;
        EXPECT_TRUE(window.saved.empty()) << record;
        EXPECT_EQ(mon->levels().PolCount, 0) << record;
        // The list is not emptied between the two rounds, so the second ends at 16.
        EXPECT_EQ(tested.size(), record ? 8u : 16u);  // every buffer was handled in full
        mon->CLOSEall();
    }

    // The line monitored before the next test still swaps on the fourth louder buffer.
    mon->STARTmonitor();
    // The tests left the count at 0, so three votes are still too few and the fourth switches.
    for (int i = 0; i < 3; ++i) wave().fill(louder_right);
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, 0);
    wave().fill(louder_right);
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, -1);
    EXPECT_EQ(window.caption, "Main*");
}

TEST_F(LineMonTest, IdleWatch) {
    // With Check1 off the thresholds set here stay in force instead of being detected from the
    // buffers.
    mon->Check1.Value = 0;
    mon->set_BGleft(5);
    mon->set_BGright(5);
    mon->STARTmonitor();
    // More than the 50 buffers that bring a report during a test, so a count kept while monitoring
    // would show.
    for (int i = 0; i < 60; ++i) wave().fill(constant(0, 0));
    EXPECT_TRUE(idles.empty());  // nothing while monitoring
    mon->CLOSEall();

    mon->STARTnoREC();
    for (int i = 0; i < 49; ++i) wave().fill(constant(0, 0));
    // Muted buffers neither add to the idle count nor raise BufferTested, so both stay at 49.
    programstate::state().InputMuted = -1;
    for (int i = 0; i < 10; ++i) wave().fill(constant(0, 0));
    programstate::state().InputMuted = 0;
    EXPECT_TRUE(idles.empty());
    EXPECT_EQ(tested.size(), 49u);
    // 49 + 51 = 100 silent buffers: the count runs on past the report at 50 and reports again at
    // 100.
    for (int i = 0; i < 51; ++i) wave().fill(constant(0, 0));
    EXPECT_EQ(idles, (std::vector<int32_t>{50, 100}));
    EXPECT_EQ(tested.back(), 22000);
    mon->SetIdleZero();
    EXPECT_EQ(mon->IdleCount(), 0);
}

TEST_F(LineMonTest, DeliversSegmentsAcrossBuffers) {
    mon->Check1.Value = 0;
    mon->set_BGleft(2);
    mon->set_BGright(5);
    mon->STARTnoREC();
    std::vector<std::pair<int16_t, int16_t>> talk;
    // In coarse units the talk runs through -3, 7 and 3, so every sample lies beyond the left
    // threshold of 2 and no pause falls inside it.
    for (int i = 0; i < 5000; ++i) talk.push_back({static_cast<int16_t>(i % 3 == 0 ? -800 : i % 3 == 1 ? 2000 : 900), 0});
    for (int i = 0; i < 1101 + 500; ++i) talk.push_back({0, 0});
    const size_t per = CaptureSettings::kBufferSize / 4;
    std::vector<std::pair<int16_t, int16_t>> first(talk.begin(), talk.begin() + per);
    // The last frame of a buffer is not read, so the second buffer goes on from frame 5499.
    std::vector<std::pair<int16_t, int16_t>> second(talk.begin() + per - 1, talk.end());
    wave().fill(stereo(first));
    // The 500 silent frames after the talk are too few to end the segment, so it stays open into
    // the next buffer and its label stays visible.
    EXPECT_TRUE(segments.empty());
    EXPECT_TRUE(mon->Label5[0].Visible());
    wave().fill(stereo(second));
    ASSERT_EQ(segments.size(), 1u);
    const auto& seg = segments[0];
    // Only the 5000 frames of talk are counted; the silence that ended the segment is left out.
    EXPECT_EQ(seg.n, 5000);
    EXPECT_EQ(seg.side, 0);
    EXPECT_EQ(seg.peak, 2000);
    ASSERT_EQ(seg.data.size(), 5001u);
    EXPECT_EQ(seg.data[0], 0);
    EXPECT_EQ(seg.data[1], 26);  // 128 - 102.4
    // The samples are scaled by 0.128 around 128: 900 gives 243.2, stored as 243, while 2000 would
    // give 384 and is held at 255.
    EXPECT_EQ(seg.data[2], 255);
    EXPECT_EQ(seg.data[3], 243);  // 128 + 115.2
    EXPECT_TRUE(mon->LBL_BufSent.Visible());
    EXPECT_FALSE(mon->Label5[0].Visible());
    EXPECT_EQ(mon->IdleCount(), 0);
}

// "Draw Waves" draws each delivered segment across the picture, its zero line through the
// middle; unchecked, the picture is only cleared.
TEST_F(LineMonTest, DrawWavesDrawsEachSegmentAcrossThePicture) {
    mon->Check1.Value = 0;
    mon->set_BGleft(2);
    mon->set_BGright(5);
    mon->STARTnoREC();
    std::vector<std::pair<int16_t, int16_t>> talk;
    for (int i = 0; i < 3000; ++i) talk.push_back({static_cast<int16_t>(i % 2 ? 12800 : -12800), 0});
    // The helper fills the rest of the buffer with zeros as well, so each segment ends within the
    // buffer it began in.
    for (int i = 0; i < 1200; ++i) talk.push_back({0, 0});
    // Drawing comes first, so the unchecked round also shows that the earlier lines are gone.
    for (const int16_t draw : {1, 0}) {
        mon->Check2.Value = draw;
        segments.clear();
        wave().fill(stereo(talk));
        ASSERT_EQ(segments.size(), 1u) << draw;
        const auto& ops = mon->Picture1.display_list();
        const auto lines = std::count_if(ops.begin(), ops.end(),
                                         [](const platform::ui::DrawOp& op) { return op.kind == platform::ui::DrawKind::Line; });
        if (!draw) {
            EXPECT_EQ(lines, 0);
            continue;
        }
        EXPECT_EQ(lines, segments[0].n);
        const platform::ui::PictureBox& pic = mon->Picture1;
        // The picture is scaled to the segment, n samples across and 256 levels down, so 128 falls
        // in the middle. The tolerance of 1 allows for rounding to whole twips.
        EXPECT_NEAR(pic.twips_x(static_cast<float>(segments[0].n)), pic.client_width(), 1);
        EXPECT_NEAR(pic.twips_y(128), pic.client_height() / 2, 1);
        EXPECT_NEAR(pic.twips_y(128 + 50), pic.client_height() * 178 / 256, 1);  // 12800 / 256
    }
}

TEST_F(LineMonTest, DebugTraceLines) {
    programstate::state().DebugLog = -1;
    wave().fill(constant(0, 0));
    programstate::state().InputMuted = -1;
    wave().fill(constant(0, 0));
    const auto& lines = programstate::state().Fr_DBG.List1().items();
    ASSERT_EQ(lines.size(), 3u);
    // rfind from position 0 matches only at the start of the line; what stands inside the brackets
    // is not checked.
    EXPECT_EQ(lines[0].rfind("Buffer recieved (", 0), 0u);
    EXPECT_EQ(lines[0].back(), ')');
    EXPECT_EQ(lines[2].rfind("Buffer IGNORED (Mute!) (", 0), 0u);
}

// While the flag is set, each buffer turns the label to the other colour: red after the first,
// white after the second.
TEST_F(LineMonTest, LockDecisionBlinksTheMainCaption) {
    programstate::state().LockDecision = -1;
    wave().fill(constant(0, 0));
    EXPECT_EQ(window.LBL_MSGx_ForeColor(0), platform::ui::RGB(255, 0, 0));
    wave().fill(constant(0, 0));
    EXPECT_EQ(window.LBL_MSGx_ForeColor(0), platform::ui::RGB(255, 255, 255));
}

}  // namespace
}  // namespace live
