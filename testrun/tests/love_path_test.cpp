// The LOVE path: its rules as tables of cases, and the path itself on the main window's
// controls with a scripted spectrum, on the fake event loop, with a text table in which
// text n reads "<n>".
#include "testrun/love_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "analysis/analysis_shared.h"
#include "live/tests/fake_wave_in.h"
#include "live/vel_online_compb.h"
#include "localisation/ez2_mod.h"
#include "localisation/fr_ezloc.h"
#include "localisation/loc_file.h"
#include "platform/audio/tests/temp_dir.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/random.h"
#include "platform/ui/fake_event_loop.h"
#include "programstate/fake_main_window.h"
#include "programstate/main_state.h"
#include "testrun/love_rules.h"
#include "testrun/test_run_state.h"

namespace testrun {
namespace {

using platform::basic::Variant;

// ---- The rules ----

TEST(LoveRules, BandSharesAndTheirSums) {
    // Bands are numbered from 1, so element 0 is left unused.
    double bands[17] = {};
    for (int i = 1; i <= 16; ++i) bands[i] = 1;
    bands[12] = 5;  // 20 in all
    const auto r = BandShares(bands, 16);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->Share[12], 25);
    EXPECT_DOUBLE_EQ(r->Share[1], 5);
    // The low and high sums are three bands of 5 percent each. The middle sum takes in band 12: 5
    // + 25 + 5 = 35.
    EXPECT_DOUBLE_EQ(r->low, 15);
    EXPECT_DOUBLE_EQ(r->middle, 35);
    EXPECT_DOUBLE_EQ(r->high, 15);
    double none[17] = {};
    // Bands that sum to zero have no shares, so the result is empty instead of a division by zero.
    EXPECT_FALSE(BandShares(none, 16));
}

TEST(LoveRules, LevelSteps) {
    struct Case {
        float level;
        bool boost;
        double extra, middle, res1;
        float expected;
    };
    // Several rows sit on a bound to show that it is strict: a middle of 37 earns 0.1, 50 earns
    // 0.2 and 17 loses nothing, while 60 earns 0.4 and 10 loses 0.1. In the two held rows the sum
    // passes the limit first: -0.95 - 0.1 is -1.05, which becomes -1.
    const Case cases[] = {
        {0, false, 10, 35, 0, 0.2f},        // rules 2 and 3
        {0, false, 0, 60, 0, 0.4f},         // 0.1 + 0.1 + 0.2
        {0, false, 0, 60, 41, 0.7f},        // and rule 7
        {0, false, 0, 60, 40, 0.4f},        // 40 is not above 40
        {0, false, 9.5, 32, 0, 0.0f},       // both bounds strict
        {0, false, 0, 37, 0, 0.1f},
        {0, false, 0, 50, 0, 0.2f},
        {0, false, 0, 17, 0, 0.0f},
        {0, false, 0, 10, 0, -0.1f},
        {0, true, 0, 20, 0, 0.3f},          // the boost alone
        {-0.95f, false, 0, 10, 0, -1.0f},   // held at -1
        {4.9f, false, 10, 60, 41, 5.0f},    // held at 5
        {1.0f, false, 0, 20, 0, 1.0f},      // no rule: the level stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.boost << " " << c.extra << " " << c.middle << " " << c.res1);
        EXPECT_FLOAT_EQ(next_love_level(c.level, c.boost, c.extra, c.middle, c.res1), c.expected);
    }
    // Each step is stored as a float: ten segments of +0.2 are not exactly 2.
    float level = 0;
    for (int i = 0; i < 10; ++i) level = next_love_level(level, false, 10, 35, 0);
    EXPECT_FLOAT_EQ(level, 2.0f);
}

TEST(LoveRules, VerdictBoundsAreStrict) {
    struct Case {
        float level;
        int32_t text;
        platform::ui::Colour colour;
    };
    // Each bound is paired with a value just above it: 1.0, 2.5 and 4.0 still belong to the lower
    // verdict.
    const Case cases[] = {
        {-0.5f, 60, platform::ui::RGB(125, 125, 125)}, {1.0f, 60, platform::ui::RGB(125, 125, 125)},
        {1.1f, 126, platform::ui::RGB(255, 255, 255)}, {2.5f, 126, platform::ui::RGB(255, 255, 255)},
        {2.6f, 127, platform::ui::RGB(255, 125, 125)}, {4.0f, 127, platform::ui::RGB(255, 125, 125)},
        {4.1f, 63, platform::ui::RGB(255, 0, 0)},      {5.0f, 63, platform::ui::RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(love_verdict(c.level).text, c.text);
        EXPECT_EQ(love_verdict(c.level).colour, c.colour);
    }
}

TEST(LoveRules, LoveRunTopLevelAndLamps) {
    int32_t run = 0, counted = 0;
    std::vector<int32_t> runs;
    // The run value feeds the next step and flips between 1 and 0 while result 3 stays high, so
    // the third 8 starts a new run. The 7 ends that run and is the one value not counted, which
    // leaves 4 of 5.
    for (double res3 : {8.0, 8.0, 8.0, 7.0, 9.0}) {
        const LoveRunStep s = next_love_run(run, res3);
        run = s.run;
        counted += s.counted ? 1 : 0;
        runs.push_back(run);
    }
    EXPECT_EQ(runs, (std::vector<int32_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(counted, 4);

    EXPECT_EQ(next_max_love_level(0, 2.5f), 2);  // half to even
    EXPECT_EQ(next_max_love_level(0, 3.5f), 4);
    // The top level does not fall: 3.9 leaves a top of 4 in place.
    EXPECT_EQ(next_max_love_level(4, 3.9f), 4);
    EXPECT_EQ(next_max_love_level(0, 0.4f), 0);
    // The lamp frame rounds down rather than towards zero, so -0.5 gives -1 and not 0.
    EXPECT_EQ(love_lamp_frame(-0.5f), -1);
    EXPECT_EQ(love_lamp_frame(4.99f), 4);
    EXPECT_EQ(love_lamp_frame(5.0f), 5);
}

TEST(LoveRules, TheActorUnderAFixedRandomSource) {
    struct Case {
        int32_t state;
        float level;
        int32_t run;
        int16_t set;
        std::vector<float> draws;
        int32_t next, frame;
        size_t draws_used;
    };
    // The expected values agree with r as the whole part of 8 times the draw, and with an idle
    // frame of 1 + 2 x the whole part of 4 times the draw. At level 5 a draw of 0.7 gives r = 5,
    // which is not below 5, so a second draw of 0.3 picks idle frame 1 + 2 x 1 = 3.
    const Case cases[] = {
        {0, 0.5f, 0, 0, {0.5f}, 1, 5, 1},         // idle cycle 0 -> 1; frame 1 + 2 x 2
        {1, 0.5f, 0, 0, {0.0f}, 2, 1, 1},
        {2, 0.5f, 0, 1, {0.9f}, 0, 20, 1},        // 2 -> 0; second set 16 + 2 x 2
        {0, 0.5f, 0, 0, {0.99f}, 1, 7, 1},        // L = 0.5: rule 2 never holds
        {0, 5.0f, 0, 0, {0.6f}, 3, 13, 1},        // r = 4 < 5
        {0, 5.0f, 0, 1, {0.6f}, 3, 24, 1},
        {0, 5.0f, 0, 0, {0.7f, 0.3f}, 1, 3, 2},   // r = 5: not below 5
        {3, 3.0f, 0, 0, {}, 4, 13, 0},            // from 3 with L above 2
        {3, 3.0f, 0, 1, {}, 4, 25, 0},
        {3, 3.0f, 1, 0, {}, 4, 13, 0},            // rule 4 overrides the love run
        {4, 3.0f, 1, 0, {0.9f}, 5, 11, 1},        // in a love run
        {4, 3.0f, 1, 1, {0.9f}, 5, 22, 1},
        {4, 3.0f, 0, 0, {0.99f, 0.5f}, 0, 5, 2},  // r = 7: none
        {4, 3.0f, 0, 0, {0.1f}, 3, 13, 1},        // r = 0: 3
        {5, 0.5f, 0, 0, {0.25f}, 0, 3, 1},        // a state of 5 meets no rule: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.level << " " << c.run << " " << c.set);
        std::deque<float> draws(c.draws.begin(), c.draws.end());
        size_t used = 0;
        const ActorStep a = next_actor(c.state, c.level, c.run, c.set, [&] {
            // Counting the draws matters because one draw too many or too few would shift every
            // later value of a shared random source. An exhausted script returns 0 but is still
            // counted, so an extra draw shows up in the comparison.
            ++used;
            if (draws.empty()) return 0.0f;
            const float d = draws.front();
            draws.pop_front();
            return d;
        });
        EXPECT_EQ(a.state, c.next);
        EXPECT_EQ(a.frame, c.frame);
        EXPECT_EQ(used, c.draws_used);
    }
}

// ---- The path on the controls ----

// The scripted spectrum: what it gives back and what it was handed.
struct ScriptedSpectrum {
    double bands[65] = {};
    double results[5] = {};
    int32_t rc = 0;
    bool missing = false;
    int calls = 0;
    int32_t count = 0;
    int32_t first_sample = 0;
};
// The spectrum is passed as a plain function without a context argument, so its script has to be
// global; SetUp puts it back to its defaults for each test.
ScriptedSpectrum g_spectrum;

int32_t scripted_spectrum(double, double, const int32_t* params, const int32_t* samples, int32_t, double* results,
                          double* bands) {
    ScriptedSpectrum& s = g_spectrum;
    ++s.calls;
    // A missing library shows up as a raised error and a refusal as a return code, so the path
    // meets both kinds of failure. This one is tested first and wins if both are set.
    if (s.missing) platform::basic::raise(53, "File not found: libspectrum");
    // Returns before results and bands are written, so on a refusal the caller's arrays keep what
    // they held.
    if (s.rc != 0) return s.rc;
    s.count = params[0];
    s.first_sample = samples[0];
    for (int i = 0; i < 5; ++i) results[i] = s.results[i];
    // The caller's arrays must have room for 5 results and 65 bands.
    for (int i = 0; i < 65; ++i) bands[i] = s.bands[i];
    return 0;
}

// As a base class this is built before the fixture's members and destroyed after them, so the fake
// loop is already in place when the controls and the display are made.
struct LoopFirst {
    LoopFirst() { platform::ui::set_event_loop(&loop_); }
    platform::ui::FakeEventLoop loop_;
};

class LovePathTest : public ::testing::Test, protected LoopFirst {
protected:
    void SetUp() override {
        programstate::state().reset();
        // Must follow the reset above, which would wipe it.
        programstate::state().SysSet.TestMode = 1;
        programstate::set_main_window(&window_);
        state().reset();
        analysis::shared().reset();
        g_spectrum = ScriptedSpectrum{};
        localisation::ez2_mod().reset();
        localisation::reset_fr_ezloc();
        platform::basic::set_program_folder(dir_.path());
        // Text n reads "<n>".
        localisation::Ez2Mod table;
        table.reset();
        for (int n = 0; n < localisation::kLocTextCount; ++n)
            table.LocTable[static_cast<size_t>(n)].ShownText = "<" + std::to_string(n) + ">";
        // An empty string means the file was saved. A failure here is fatal, so the test body does
        // not run with a table it cannot rely on.
        ASSERT_EQ(localisation::save_loc_file(dir_.path() / "TVP_LOCAL.loc", table), "");
        localisation::set_installed_table_folder(dir_.path());
        main_.MultiGraph1.MaxSegments = Variant(int32_t{2000});
        main_.MultiGraph1.NoGraphs = 4;
        // From here on display_ hands its segments to the LOVE path, which asks the scripted
        // spectrum instead of a real library.
        install_love_path(display_, main_, &scripted_spectrum);
        set_middle(35);
    }
    // The globals outlive the fixture, so the pointers to the window and the loop are cleared
    // before those objects go, and a random source set by one test does not reach the next.
    void TearDown() override {
        platform::basic::set_random_for_tests({});
        localisation::reset_fr_ezloc();
        localisation::set_installed_table_folder({});
        localisation::ez2_mod().reset();
        platform::basic::set_program_folder({});
        programstate::set_main_window(nullptr);
        programstate::state().reset();
        analysis::shared().reset();
        state().reset();
        platform::ui::set_event_loop(nullptr);
    }

    // Bands giving the middle sum in percent: the rest spread over bands 4..10, low 0, high 0.
    void set_middle(double middle, double res1 = 0, double res3 = 0, double extra = 0) {
        ScriptedSpectrum& s = g_spectrum;
        for (double& b : s.bands) b = 0;
        // The bands add up to 100, so each share equals its band value. A middle of 35 puts 35 / 3
        // in each of bands 11 to 13 and 65 / 7 in each of bands 4 to 10.
        for (int i = 11; i <= 13; ++i) s.bands[i] = middle / 3;
        for (int i = 4; i <= 10; ++i) s.bands[i] = (100 - middle) / 7;
        s.results[1] = res1;
        s.results[3] = res3;
        s.results[4] = extra;
    }
    void segment(int32_t length = 600) {
        data_.assign(static_cast<size_t>(length) + 1, 0);
        // The samples swing by up to 40 around the midpoint 128, so they lie between -40 and 40
        // once 128 is taken off.
        for (size_t i = 1; i < data_.size(); ++i) data_[i] = static_cast<uint8_t>(128 + 40 * std::sin(double(i) / 5));
        data_[0] = 0;  // no sample
        // The segment points at data_ and does not own it, which is why the bytes live in a
        // member. The fields are matched by position, so their order matters.
        Segment s{Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(int16_t{0}),
                  Variant(int16_t{-3}), Variant(), Variant(), Variant(), Variant(), &data_, length, 7};
        display_.SegmentDetected8(s);
    }
    // Empties the effect strip and lets the loop run on, so that an action seen afterwards comes
    // from the next segment and not from an earlier one.
    void idle_strip() {
        main_.LabelEffect1.Clear();
        loop_.advance(10000);
    }

    programstate::FakeMainWindow window_;
    platform::audio::test::TempDir dir_{"qv_love_"};
    mainform::MainForm main_;
    live::VelOnlineCompb online_{std::make_unique<live::testing::FakeWaveIn>(), live::VelOnlineCompb::Libraries{}};
    // Built from main_ and online_, so it has to be declared after them.
    SegmentDisplay display_{main_, online_};
    std::vector<uint8_t> data_;
};

TEST_F(LovePathTest, SamplesOneToDataLengGoIntoTheBufferFromElementZero) {
    analysis::shared().SampleBuf[700] = 55;  // past the segment: left as it was
    segment(600);
    const auto& buf = analysis::shared().SampleBuf;
    EXPECT_EQ(buf[0], data_[1] - 128);
    EXPECT_EQ(buf[599], data_[600] - 128);
    EXPECT_EQ(buf[700], 55);
    EXPECT_EQ(g_spectrum.count, 600);
    EXPECT_EQ(g_spectrum.first_sample, data_[1] - 128);
    // A segment longer than the buffer stops at its last element.
    std::vector<uint8_t> big(40002, 200);
    // The 40001 samples are more than the buffer holds. Each is 200, so the last element ends up
    // at 200 - 128 = 72.
    copy_love_samples(big, 40001);
    EXPECT_EQ(buf[30000], 72);
}

TEST_F(LovePathTest, ASegmentDrivesEveryDisplay) {
    set_middle(35, 12.34, 6, 10);
    segment();
    TestRunState& st = state();
    // An extra of 10 and a middle of 35 together earn 0.2, as in the first row of LevelSteps.
    EXPECT_FLOAT_EQ(st.LoveLevel, 0.2f);
    EXPECT_DOUBLE_EQ(st.TestStats[12], 1);
    EXPECT_NEAR(st.TestStats[7], 35, 1e-9);
    EXPECT_NEAR(st.TestStats[8], 0, 1e-9);
    EXPECT_NEAR(st.TestStats[10], 12.34, 1e-9);
    EXPECT_EQ(main_.Lbl_LOve.Caption(),
              "<117>\r\n<118>35.0\r\n<119>0.0\r\n<120>0.0\r\n<121>12.3\r\n<122>0.2");
    // The band picture: sixteen boxes on the foot of a 16 x 60 scale, red for result 3 above 5.
    const auto& ops = main_.PIC_WAVE.display_list();
    ASSERT_EQ(ops.size(), 16u);
    // Band 12 is the box at index 11 and starts at x = 11. It rises from the foot at 60 by its
    // share of 35 / 3, so its top is near 48.33.
    EXPECT_FLOAT_EQ(ops[11].x1, 11);
    EXPECT_FLOAT_EQ(ops[11].y1, 60);
    EXPECT_NEAR(ops[11].y2, 60 - 35.0 / 3, 1e-4);
    EXPECT_EQ(ops[0].colour, ui::RGB(255, 192, 192));
    // The bars from the top of their 0..100 frames.
    EXPECT_NEAR(main_.Shape3(0).Top(), 30, 1e-4);
    EXPECT_NEAR(main_.Shape3(1).Top(), 40, 1e-4);
    EXPECT_NEAR(main_.Shape3(2).Top(), 100 - 24.68, 1e-3);
    EXPECT_NEAR(main_.Shape3(0).Top() + main_.Shape3(0).Height(), 100, 1e-4);
    // The verdict, the lamps and the timeline.
    EXPECT_EQ(main_.LBL_MSGx(0).Caption(), "<128><60>");
    EXPECT_EQ(main_.LBL_MSGx(0).ForeColor(), ui::RGB(125, 125, 125));
    EXPECT_EQ(main_.Flash1.TCurrentFrame("/LoveLits"), 0);
    EXPECT_EQ(main_.Flash1.CurrentFrame(), 0);
    EXPECT_TRUE(main_.Flash1.clips().at("/Actor").playing);
    // The four graphs: middle, result 3, result 1, high.
    EXPECT_EQ(main_.MultiGraph1.CurSample(), 1);
}

TEST_F(LovePathTest, TheColourOfTheBandPicture) {
    struct Case {
        double middle, res3;
        ui::Colour colour;
    };
    // The last two rows share a middle of 31, so the change from green to red comes from result 3
    // alone, which outranks the middle.
    const Case cases[] = {{20, 0, ui::RGB(255, 224, 192)}, {31, 0, ui::RGB(192, 255, 192)}, {31, 5.5, ui::RGB(255, 192, 192)}};
    for (const Case& c : cases) {
        set_middle(c.middle, 0, c.res3);
        segment();
        // Looking at the first box also shows that the picture starts afresh with each segment;
        // otherwise the first colour would stay at the front.
        EXPECT_EQ(main_.PIC_WAVE.display_list().front().colour, c.colour) << c.middle << " " << c.res3;
    }
}

TEST_F(LovePathTest, ALoveRunFlashesOnItsFirstAndThirdSegmentsAndCountsThree) {
    // A middle of 20 meets no level rule, so only result 3 is at work here.
    set_middle(20, 0, 8);
    std::vector<int32_t> runs;
    std::vector<std::string> actions;
    for (int i = 0; i < 3; ++i) {
        // Without this the FLASH of the first segment could still be showing when the second is
        // checked, and the expected empty action would prove nothing.
        idle_strip();
        segment();
        runs.push_back(state().LoveRun);
        actions.push_back(main_.LabelEffect1.CurAction());
    }
    EXPECT_EQ(runs, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(actions, (std::vector<std::string>{"FLASH", "", "FLASH"}));
    // The second segment does not flash but is still counted.
    EXPECT_DOUBLE_EQ(state().TestStats[11], 3);
    EXPECT_EQ(state().ActorState, 5);  // the love run's state, kept by the handler's end
    EXPECT_EQ(main_.Flash1.TCurrentFrame("/Actor"), 10);  // frame 11, counted from 0
}

TEST_F(LovePathTest, AFallingLevelStopsAtMinusOneWithTheLampsAtTheirFirstFrame) {
    set_middle(10);
    // Each segment takes off 0.1, so fifteen would reach -1.5 if the level were not held at -1.
    for (int i = 0; i < 15; ++i) segment();
    EXPECT_FLOAT_EQ(state().LoveLevel, -1.0f);
    EXPECT_EQ(main_.Flash1.TCurrentFrame("/LoveLits"), 0);  // frame -1 goes to the nearest end
    EXPECT_EQ(main_.LBL_MSGx(0).Caption(), "<128><60>");
}

TEST_F(LovePathTest, AHighLevelShootsTurnsTheTimelineAndKeepsItsTop) {
    platform::basic::set_random_for_tests([] { return 0.99; });  // the actor never takes state 3
    set_middle(60, 45);
    // Each segment earns 0.4 for the middle and 0.3 for result 1. Seven bring the level to 4.9 and
    // the eighth would make it 5.6, so eight are needed to reach the limit of 5.
    for (int i = 0; i < 8; ++i) {
        idle_strip();
        segment();
    }
    EXPECT_FLOAT_EQ(state().LoveLevel, 5.0f);
    EXPECT_EQ(state().MaxLoveLevel, 5);
    EXPECT_EQ(main_.LabelEffect1.CurAction(), "SHOOT");
    EXPECT_EQ(main_.LBL_MSGx(0).Caption(), "<128><63>");
    EXPECT_EQ(main_.LBL_MSGx(0).ForeColor(), ui::RGB(255, 0, 0));
    EXPECT_EQ(main_.Flash1.CurrentFrame(), 1);
    EXPECT_EQ(main_.Flash1.TCurrentFrame("/LoveLits"), 5);
}

TEST_F(LovePathTest, TheBoostAddsThreeTenthsToEverySegment) {
    set_middle(20);
    // Any boost would be hidden by the other rules unless they stay silent, hence the middle of
    // 20. The flag is -1, the value of True in classic Basic, and two segments give 2 x 0.3 = 0.6.
    programstate::state().LoveBoost = -1;
    segment();
    segment();
    EXPECT_FLOAT_EQ(state().LoveLevel, 0.6f);
}

TEST_F(LovePathTest, ASegmentWithoutSpectrumIsSkippedAndToldOnceATest) {
    set_middle(35, 0, 0, 10);
    segment();
    // This is a copy, not a reference, so the later comparisons are against the figures as they
    // stood after the one good segment.
    const auto stats = state().TestStats;
    const float level = state().LoveLevel;
    const std::string readout = main_.Lbl_LOve.Caption();
    main_.Flash1.TGotoFrame("/Actor", 25);  // held there: no step of the animation moves it
    // A marker that a step of the actor would change, since state 2 moves on to 0 when idle.
    state().ActorState = 2;

    struct Fault {
        const char* what;
        std::function<void()> make;
    };
    const Fault faults[] = {
        {"refused", [] { g_spectrum.rc = -1; }},
        {"missing", [] { g_spectrum.missing = true; }},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        f.make();
        idle_strip();
        segment();
        // Nothing is counted again and nothing moves.
        EXPECT_EQ(state().TestStats, stats);
        EXPECT_FLOAT_EQ(state().LoveLevel, level);
        EXPECT_EQ(state().ActorState, 2);
        EXPECT_EQ(main_.Flash1.TCurrentFrame("/Actor"), 25);
        EXPECT_FALSE(main_.Flash1.clips().at("/Actor").playing);
        EXPECT_EQ(main_.Lbl_LOve.Caption(), readout);
        // Both faults are cleared after each round, so the second is met on its own and not on top
        // of the first.
        g_spectrum.rc = 0;
        g_spectrum.missing = false;
    }
    // Told on the first failure only.
    EXPECT_EQ(main_.LabelEffect1.CurAction(), "");
    g_spectrum.rc = -1;
    state().SpectrumFailureTold = false;  // a new test
    idle_strip();
    segment();
    EXPECT_EQ(main_.LabelEffect1.CurAction(), "SCROLL");
    EXPECT_EQ(main_.LabelEffect1.Caption(), "<360>");
}

TEST_F(LovePathTest, ASegmentWhoseBandsSumToZeroIsSkipped) {
    segment();
    const auto stats = state().TestStats;
    // The call itself still succeeds with a return code of 0; it is the zero sum that leaves no
    // shares to work with, so the segment is dropped without touching the statistics.
    for (double& b : g_spectrum.bands) b = 0;
    idle_strip();
    segment();
    EXPECT_EQ(state().TestStats, stats);
    EXPECT_EQ(main_.LabelEffect1.CurAction(), "");  // silence is no fault to tell
}

}  // namespace
}  // namespace testrun
