/*
 * Drives a VelOnlineCompb over a fake recording device and checks what it sends, shows, reports
 * and stores. Segments, idle counts and errors are mostly not captured from sound: the tests raise
 * the events of the component's line monitor, LineMon1, directly, and the handlers connected in
 * SetUp copy whatever the component raises in turn. Calibration builds up inside one component, so
 * the number and order of delivered segments decide the answer: the first five subject segments
 * are answered with -1, the sixth with -2, and later ones with a score. Starting, monitoring and
 * closing go through the fake device, whose settings make a capture fail on demand.
 */
#include "live/vel_online_compb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "live/tests/live_fixture.h"
#include "platform/component/property_bag.h"

namespace live {
namespace {

using platform::basic::cstr;
using testing::FakeWaveIn;

// One raise of SegmentDetected8, held as copies because the event passes its arguments by
// reference and they are gone once the call returns. In the assertions args[6] is the side (0
// subject, 1 tester) and args[7] the message code.
struct Result {
    std::vector<Variant> args;  // the twelve variants
    std::vector<uint8_t> data;
    int32_t length, end_point;
};

class OnlineTest : public testing::LiveFixture {
protected:
    void SetUp() override {
        LiveFixture::SetUp();
        VelOnlineCompb::Libraries libs;
        // Both stubs return 0 and log their arguments behind a tag, so a test can tell which of
        // the two calls was made as well as what it carried.
        libs.onlineInit = [this](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                                 int32_t h) {
            sent.push_back({0, a, b, c, d, e, f, g, h});
            return 0;
        };
        libs.onlineChange = [this](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                                   int32_t h) {
            sent.push_back({1, a, b, c, d, e, f, g, h});
            return 0;
        };
        libs.set_vorn = [this](double v) { vorn.push_back(v); };
        comp = std::make_unique<VelOnlineCompb>(make_wave(), libs);
        comp->SegmentDetected8.connect([this](Variant& a, Variant& b, Variant& c, Variant& d, Variant& e, Variant& f,
                                              Variant& g, Variant& h, Variant& i, Variant& j, Variant& k, Variant& l,
                                              std::vector<uint8_t>& data, int32_t& length, int32_t& end) {
            results.push_back({{a, b, c, d, e, f, g, h, i, j, k, l}, data, length, end});
        });
        comp->OnlineError.connect([this](std::string& msg) { errors.push_back(msg); });
        comp->LineIdle.connect([this](Variant& idle) { idles.push_back(platform::basic::clng(idle)); });
    }
    void TearDown() override {
        // The component goes first, while the vectors its handlers write to still exist. Left to
        // the implicit destructor it would outlive them, since comp is declared before them and
        // members are destroyed in reverse order.
        comp.reset();
        LiveFixture::TearDown();
    }

    // Raises the line monitor's segment event as the line monitor would.
    int32_t deliver(std::vector<uint8_t> data, int16_t side, int32_t peak = 1000) {
        // Element 0 of the data is not a sample, so the length handed over is one less than the
        // size: 3001 bytes make 3000 samples.
        int32_t n = static_cast<int32_t>(data.size()) - 1;
        Variant flag(static_cast<uint8_t>(side));
        // The event takes its arguments by reference. A handler may therefore replace peak, and
        // deliver returns whatever value it left there; data is this function's own copy, so the
        // caller's segment stays as it was.
        comp->LineMon1.BufferReady8(n, data, flag, peak);
        return peak;
    }

    std::unique_ptr<VelOnlineCompb> comp;
    std::vector<std::vector<int32_t>> sent;  // 0 init / 1 change, then the eight values
    std::vector<double> vorn;
    std::vector<Result> results;
    std::vector<std::string> errors;
    std::vector<int32_t> idles;
};

// The first click goes to onlineInit and renames the button; a click after that goes to
// onlineChange with the same eight values.
TEST_F(OnlineTest, InitButtonSendsTheGrid) {
    comp->init.Click();
    ASSERT_EQ(sent.size(), 1u);
    // After the tag come grid row 2, row 1 and row 3, left column before right, then the
    // preference and the buffer size in bytes.
    EXPECT_EQ(sent[0], (std::vector<int32_t>{0, 4, 4, 0, 0, 32, 32, 0, 6000}));
    EXPECT_EQ(comp->init.Caption(), "Change");
    EXPECT_EQ(comp->Lbl_MSGx.Caption(), "Status:Initialized!");
    comp->init.Click();
    EXPECT_EQ(sent[1], (std::vector<int32_t>{1, 4, 4, 0, 0, 32, 32, 0, 6000}));

    // Cells are read as their leading number, rounded half to even.
    comp->setval.SetTextMatrix(1, 1, "7.5");
    comp->setval.SetTextMatrix(1, 2, "6.5");
    comp->setval.SetTextMatrix(2, 1, "12abc");
    comp->setval.SetTextMatrix(2, 2, "x");
    comp->setval.SetTextMatrix(3, 1, "");
    comp->prefer.Value = 1;
    EXPECT_EQ(comp->prefer.Caption(), "prefer RIGHT");
    comp->init.Click();
    // Traced by cell: row 2 gives "12abc" as 12 and "x" as 0; row 1 gives 7.5 as 8 and 6.5 as 6,
    // both going to the even neighbour; row 3 gives the emptied cell as 0 and the untouched one as
    // 32. The 1 is the preference.
    EXPECT_EQ(sent[2], (std::vector<int32_t>{1, 12, 0, 8, 6, 0, 32, 1, 6000}));
    EXPECT_TRUE(comp->LineMon1.PreferRight.get());
}

// The arguments arrive in a different order from the one sent on: 32, 32 come first here but land
// in values five and six, while 4, 4 move to the front. A change to either order has to keep this
// mapping.
TEST_F(OnlineTest, InitalizeWritesTheGridAndSends) {
    Variant lr(32), rr(32), lo(0), ro(0), lb(4), rb(4), pref(0);
    double v = 3;
    bool use_vorn = true;
    EXPECT_TRUE(comp->Initalize(lr, rr, lo, ro, lb, rb, v, pref, use_vorn).is_empty());
    // The number passed as v reaches the set_vorn library call unchanged, and the flag after the
    // preference ticks Check3.
    EXPECT_EQ(vorn, std::vector<double>{3});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<int32_t>{0, 4, 4, 0, 0, 32, 32, 0, 6000}));
    EXPECT_EQ(comp->BufferBytes(), 6000);
    EXPECT_EQ(comp->Check3.Value(), 1);
    // The grid's current cell is the last one, row 3 and column 2, once the values have been
    // written.
    EXPECT_EQ(comp->setval.Row(), 3);
    EXPECT_EQ(comp->setval.Col(), 2);

    // A preference that is no check-box state fails to the caller.
    Variant bad(7);
    EXPECT_THROW(comp->Initalize(lr, rr, lo, ro, lb, rb, v, bad, use_vorn), platform::basic::Error);
}

TEST_F(OnlineTest, GridEditor) {
    // Clicking a cell loads its label and text into the edit box with the text selected. Replacing
    // the selection writes straight back to the cell, without a separate confirm step, and the
    // next click on the button sends it.
    comp->setval.user_click_cell(2, 2);
    EXPECT_EQ(comp->lconfig.Caption(), "BG Right : ");
    EXPECT_EQ(comp->tconfig.Text(), "4");
    EXPECT_EQ(comp->tconfig.SelText(), "4");  // typed over, not after
    comp->tconfig.SetSelText("6");
    EXPECT_EQ(comp->setval.TextMatrix(2, 2), "6");
    comp->init.Click();
    // Index 2 is the second value after the tag, which comes from row 2, column 2, the cell just
    // edited.
    EXPECT_EQ(sent.back()[2], 6);
}

TEST_F(OnlineTest, StartAndClose) {
    int32_t size = 8000;
    std::string none;
    EXPECT_EQ(platform::basic::clng(comp->StartOnline(size, none)), 0);
    EXPECT_EQ(comp->LineMon1.Status(), "TEST");
    EXPECT_FALSE(wave().save);
    EXPECT_EQ(comp->RecordFileName(), "");
    EXPECT_TRUE(comp->LineMon1.AutoDetectBG.get());
    EXPECT_EQ(comp->Lbl_MSGx.Caption(), "Status: Started");

    // A second start is refused by the line monitor and reported.
    std::string name = "Temp.wav";
    // A refusal shows up twice: as the returned code and as an OnlineError text made of the
    // number, a space and the message. The new file name must not be taken over, because the
    // running test would otherwise appear to record to it.
    EXPECT_EQ(platform::basic::clng(comp->StartOnline(size, name)), online_error::LineInUse);
    EXPECT_EQ(errors, std::vector<std::string>{"1006 ERR! In use!"});
    EXPECT_EQ(comp->RecordFileName(), "");  // the running test records nothing
    EXPECT_FALSE(wave().save);

    EXPECT_EQ(platform::basic::clng(comp->CloseOnline()), 0);
    EXPECT_EQ(comp->LineMon1.Status(), "CLOSED");
    EXPECT_EQ(comp->Lbl_MSGx.Caption(), "Status:Closed!");

    // Monitoring is stopped first.
    comp->StartMonitorLine();
    EXPECT_TRUE(comp->MonitoringLine());
    EXPECT_EQ(comp->LineMon1.Status(), "MONITOR");
    // Emptying the call log first means that the next check sees just the second StartMonitorLine.
    // Monitoring is already on, so that call must not touch the device.
    wave().calls.clear();
    comp->StartMonitorLine();
    EXPECT_TRUE(wave().calls.empty());
    // Unlike a running test, monitoring does not make the start fail: the component ends it and
    // the line goes from MONITOR to TEST. With a file name given, the device is also told to save.
    EXPECT_EQ(platform::basic::clng(comp->StartOnline(size, name)), 0);
    EXPECT_FALSE(comp->MonitoringLine());
    EXPECT_EQ(comp->LineMon1.Status(), "TEST");
    EXPECT_TRUE(wave().save);
    EXPECT_EQ(wave().filename, "Temp.wav");
    EXPECT_EQ(comp->RecordFileName(), "Temp.wav");
    comp->CloseOnline();

    // A capture that does not start is reported and leaves the monitor closed.
    wave().record_result = 1;
    // Drops the earlier refusal so that the comparison below covers this failure alone.
    errors.clear();
    EXPECT_EQ(platform::basic::clng(comp->StartOnline(size, name)), line_error::CaptureFailed);
    EXPECT_EQ(errors, std::vector<std::string>{"1005 Sound capture could not be started!"});
    EXPECT_EQ(comp->LineMon1.Status(), "CLOSED");

    // The error number matters here, and EXPECT_THROW would check just the type. FAIL() is reached
    // if the setter returns normally.
    try {
        comp->set_MonitoringLine(true);
        FAIL();
    } catch (const platform::basic::Error& e) {
        EXPECT_EQ(e.number(), 393);
    }
}

// A failed start must leave MonitoringLine false. StartMonitorLine does nothing while that flag is
// true, so a flag left set would turn the later retry into a silent no-op. Both ways of failing
// are covered: a result code from the device, which is reported through OnlineError, and a raised
// error, which passes through to the caller.
TEST_F(OnlineTest, MonitoringThatDoesNotStartCanBeStartedAgain) {
    wave().record_result = 1;
    comp->StartMonitorLine();
    EXPECT_EQ(errors, std::vector<std::string>{"1005 Sound capture could not be started!"});
    EXPECT_EQ(comp->LineMon1.Status(), "CLOSED");
    EXPECT_FALSE(comp->MonitoringLine());

    wave().record_result = 0;
    wave().record_error = 5;  // a control that raises instead
    EXPECT_THROW(comp->StartMonitorLine(), platform::basic::Error);
    EXPECT_FALSE(comp->MonitoringLine());

    wave().record_error = 0;
    comp->StartMonitorLine();
    EXPECT_TRUE(comp->MonitoringLine());
    EXPECT_EQ(comp->LineMon1.Status(), "MONITOR");
}

TEST_F(OnlineTest, ForwardsLineEvents) {
    int32_t idle = 101;
    comp->LineMon1.LineIdle(idle);
    // The line monitor's 101 arrives as 50. Half of 101 is 50.5, and truncation and rounding half
    // to even both give 50, so this value does not tell them apart.
    EXPECT_EQ(idles, std::vector<int32_t>{50});

    std::string msg = "Harddisk is full!";
    int32_t code = 1001;
    comp->LineMon1.LineError(msg, code);
    EXPECT_EQ(errors, std::vector<std::string>{"1001 Harddisk is full!"});

    // Mute is refused outside a recording test, and then changes nothing.
    comp->set_mute(true);
    EXPECT_FALSE(comp->mute());
    int32_t size = 0;
    std::string name = "Temp.wav";
    comp->StartOnline(size, name);
    // With a recording test running, mute is accepted and switches saving off on the device.
    comp->set_mute(true);
    EXPECT_TRUE(comp->mute());
    EXPECT_FALSE(wave().save);
    comp->LineMon1.LineIdle(idle);
    // While muted, the idle event is not passed on: the list still holds the single entry from the
    // start of the test, and the line monitor's idle count reads 0.
    EXPECT_EQ(idles.size(), 1u);
    EXPECT_EQ(comp->LineMon1.IdleCount(), 0);
}

TEST_F(OnlineTest, TesterAndLoveSegmentsAreAnsweredAtOnce) {
    std::vector<uint8_t> seg(3001, 200);
    seg[0] = 0;
    deliver(seg, 1);
    ASSERT_EQ(results.size(), 1u);
    // A tester segment is answered without analysis: six zeros, side 1, the remaining variants
    // left empty and a length of 0. The bytes themselves are still handed on in full, element 0
    // included.
    const auto& t = results[0];
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.args[static_cast<size_t>(i)].as_integer(), 0);
    EXPECT_EQ(t.args[6].as_integer(), 1);
    for (int i = 7; i < 12; ++i) EXPECT_TRUE(t.args[static_cast<size_t>(i)].is_empty());
    EXPECT_EQ(t.length, 0);
    EXPECT_EQ(t.end_point, 0);
    EXPECT_EQ(t.data.size(), 3001u);
    EXPECT_EQ(comp->Label3.Caption(), "Tester! ");

    // With TestMode at 1 and two tested buffers of 22000 bytes reported, a subject segment gets a
    // fixed answer instead of calibration: six ones, code -3 and four values of 100. Here length
    // is the real sample count, 3000.
    programstate::state().SysSet.TestMode = 1;
    comp->LineMon1.BufferTested.connect([](int32_t&) {});
    int32_t bytes = 22000;
    comp->LineMon1.BufferTested(bytes);
    comp->LineMon1.BufferTested(bytes);
    deliver(seg, 0);
    ASSERT_EQ(results.size(), 2u);
    const auto& love = results[1];
    for (int i = 0; i < 6; ++i) EXPECT_EQ(love.args[static_cast<size_t>(i)].as_integer(), 1);
    EXPECT_EQ(love.args[7].as_integer(), -3);
    for (int i = 8; i < 12; ++i) EXPECT_EQ(love.args[static_cast<size_t>(i)].as_integer(), 100);
    EXPECT_EQ(love.length, 3000);
    EXPECT_EQ(love.end_point, 2);
    EXPECT_EQ(comp->Label2.Caption(), "Left:3000 Smps");
}

TEST_F(OnlineTest, RiskIntakeTakesItsOwnPeak) {
    std::vector<uint8_t> seg(3001, 128);
    seg[0] = 0;
    for (size_t i = 1; i < seg.size(); ++i) seg[i] = static_cast<uint8_t>(128 + 100 * std::sin(0.3 * double(i)));
    // The peak of 1000 passed in is replaced by the largest distance from the midpoint 128, and
    // element 0 counts too. The sine strays at most 100 from the midpoint, but the 0 in element 0
    // lies 128 away, so 128 comes back.
    EXPECT_EQ(deliver(seg, 0), 128);
    EXPECT_EQ(comp->lbspt.Caption().rfind("SPT = ", 0), 0u);

    // With element 0 at the midpoint the samples decide. They run from 100 to 156, since i % 57
    // goes from 0 to 56, and both ends are 28 away from 128.
    seg[0] = 128;
    for (size_t i = 1; i < seg.size(); ++i) seg[i] = static_cast<uint8_t>(100 + i % 57);
    EXPECT_EQ(deliver(seg, 0), 28);

    // The microphone sends the tester's side down the subject's road.
    window.sel_mic_checked = true;
    // Clears the results of the subject segments above, so that the loop looks just at what the
    // side 1 delivery produced.
    results.clear();
    deliver(seg, 1);
    EXPECT_EQ(comp->Label3.Caption(), "Subject");
    for (const auto& r : results) EXPECT_EQ(platform::basic::cint(r.args[6]), 0);
}

// The panel carries the panels of its line monitor, Vorn analysis and scan control at their
// own sizes, each whole on it and clear of the others and of the component's own controls.
TEST_F(OnlineTest, ThePanelCarriesItsControlsPanels) {
    const platform::ui::VisualControl* panels[] = {&comp->LineMon1.Face, &comp->VornTech1.panel().face,
                                                   &comp->ScanBuffer1.panel().face};
    for (const auto* p : panels) EXPECT_EQ(p->Container(), &comp->Face) << p->Name();
    EXPECT_FLOAT_EQ(comp->LineMon1.Face.Width(), 4800);
    EXPECT_FLOAT_EQ(comp->LineMon1.Face.Height(), 3960);
    EXPECT_FLOAT_EQ(comp->VornTech1.panel().face.Width(), 4845);
    EXPECT_FLOAT_EQ(comp->VornTech1.panel().face.Height(), 3600);
    // Both this component and a carried panel can hold a control of the same name, so the order of
    // the search matters. The next lookup shows that names on the line monitor's panel are found
    // from here as well.
    EXPECT_EQ(comp->Face.find("Check3", platform::ui::kNoIndex), &comp->Check3);  // its own first
    EXPECT_EQ(comp->Face.find("TXT_FNAME"), &comp->LineMon1.TXT_FNAME);

    // Gathers the visible direct children of the panel. Hidden and non-visual controls take up no
    // room, and a carried panel counts as one rectangle whatever it holds.
    std::vector<const platform::ui::VisualControl*> shown;
    for (const platform::ui::Control* c : comp->Face.children())
        if (const auto* v = dynamic_cast<const platform::ui::VisualControl*>(c); v && v->Visible()) shown.push_back(v);
    // Guards the loops below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_GE(shown.size(), 20u);
    for (const auto* a : shown) {
        EXPECT_GE(a->Left(), 0) << a->Name();
        EXPECT_GE(a->Top(), 0) << a->Name();
        EXPECT_LE(a->Left() + a->Width(), comp->Face.client_width()) << a->Name();
        EXPECT_LE(a->Top() + a->Height(), comp->Face.client_height()) << a->Name();
        for (const auto* b : shown) {
            // Ordering by address takes a pair once and skips comparing a control with itself.
            if (a >= b) continue;
            // Two rectangles are apart if one ends before the other begins on either axis. Shared
            // edges are allowed: a control 4800 wide at 0 does not overlap one that starts at
            // 4800.
            const bool apart = a->Left() + a->Width() <= b->Left() || b->Left() + b->Width() <= a->Left() ||
                               a->Top() + a->Height() <= b->Top() || b->Top() + b->Height() <= a->Top();
            EXPECT_TRUE(apart) << a->Name() << " over " << b->Name();
        }
    }
}

// "prefer" is a check box drawn as a toggle button; a click flips it and its caption.
TEST_F(OnlineTest, PreferIsAToggleButton) {
    EXPECT_EQ(comp->prefer.Style(), 1);
    EXPECT_EQ(comp->prefer.Caption(), "Prefer LEFT");
    // A user's click changes value and caption together, as assigning Value in code does in
    // InitButtonSendsTheGrid.
    comp->prefer.user_click();
    EXPECT_EQ(comp->prefer.Value(), 1);
    EXPECT_EQ(comp->prefer.Caption(), "prefer RIGHT");
}

TEST_F(OnlineTest, CalibrationTableCopiesAndStartClearsIt) {
    // The array starts with another element type and shape on purpose: Get_Cal_vals has to replace
    // it, not fill it. The indexes of the result are parameter 0 to 6, row 0 to 8 and channel 0 to
    // 1.
    VariantArray cals(platform::basic::VarType::Integer, {{5, 2}});
    comp->Get_Cal_vals(cals);
    ASSERT_EQ(cals.dimensions(), 3);
    EXPECT_EQ(cals.lbound(1), 0);
    EXPECT_EQ(cals.ubound(1), 6);
    EXPECT_EQ(cals.ubound(2), 8);
    EXPECT_EQ(cals.ubound(3), 1);
    EXPECT_EQ(cals.element_type(), platform::basic::VarType::Double);
    EXPECT_EQ(cals.get({6, 8, 1}).as_double(), 0.0);

    Variant m1, m2, m3, m4;
    comp->get_VornMsgs(m1, m2, m3, m4);
    EXPECT_EQ(cstr(m1), "DMSG");
    EXPECT_EQ(cstr(m4), "DMSG");
}

// A voiced segment as the line monitor delivers it: three harmonics under a slow swell,
// with a little noise.
std::vector<uint8_t> voiced(int32_t n, double f0 = 140) {
    std::vector<uint8_t> seg(static_cast<size_t>(n) + 1, 0);
    // Seeding from the pitch makes equal arguments give equal bytes.
    // SubjectSegmentsCalibrateThenScore depends on this when it repeats six segments and compares
    // the resulting tables for exact equality.
    std::mt19937 rng(static_cast<uint32_t>(f0));
    std::normal_distribution<double> noise(0, 0.05);
    for (int32_t i = 1; i <= n; ++i) {
        const double t = i / 11025.0, w = 2 * M_PI * f0 * t;
        const double env = 0.6 + 0.4 * std::sin(2 * M_PI * 3 * t);
        // The harmonics' amplitudes add up to 1 + 0.5 + 0.3 = 1.8, so the division keeps the sum
        // within -1 to 1, and the swell scales it by 0.2 to 1.0. Before noise the byte thus lies
        // between 128 - 127 = 1 and 128 + 127 = 255; the clamp below is for the noise.
        const double v = env * (std::sin(w) + 0.5 * std::sin(2 * w) + 0.3 * std::sin(3 * w)) / 1.8 + noise(rng);
        seg[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp<long>(std::lround(128 + 127 * v), 1, 255));
    }
    return seg;
}

TEST_F(OnlineTest, SubjectSegmentsCalibrateThenScore) {
    int32_t size = 0;
    std::string none;
    comp->StartOnline(size, none);
    VariantArray at_sixth;
    // These messages share the list with the OnlineError texts, so the later comparison with the
    // single entry "ended 0" also shows that no error was reported.
    comp->CalibrationEndded.connect([this](Variant& channel) { errors.push_back("ended " + cstr(channel)); });
    comp->SegmentDetected8.connect([&](Variant&, Variant&, Variant&, Variant&, Variant&, Variant&, Variant&,
                                       Variant& msgx, Variant&, Variant&, Variant&, Variant&,
                                       std::vector<uint8_t>&, int32_t&, int32_t&) {
        // The table is copied while the sixth segment's event is being raised, because the next
        // segment writes further rows. This handler stays connected, so at_sixth is overwritten
        // when the second test reaches its own sixth segment.
        if (platform::basic::cint(msgx) == -2) comp->Get_Cal_vals(at_sixth);
    });
    for (int i = 0; i < 7; ++i) deliver(voiced(8000, 120 + 20 * i), 0);
    ASSERT_EQ(results.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        const auto& r = results[static_cast<size_t>(i)];
        EXPECT_EQ(platform::basic::cint(r.args[7]), i < 5 ? -1 : -2);
        // Indexes 0 to 4 are plain calibration steps and index 5 completes it. The last variant
        // carries the count before the segment, 0 to 5, and the scores stay at 0 meanwhile.
        EXPECT_EQ(platform::basic::clng(r.args[11]), i);
        EXPECT_EQ(platform::basic::cdbl(r.args[8]), 0.0);
        EXPECT_EQ(r.length, 8000);
    }
    EXPECT_EQ(errors, std::vector<std::string>{"ended 0"});
    ASSERT_EQ(at_sixth.dimensions(), 3);
    EXPECT_GT(at_sixth.get({0, 6, 0}).as_double(), 0.0);  // the fresh baseline
    // Row 7 is still zero at this point; it is filled by segments after calibration, as the check
    // for a value above zero further down shows.
    EXPECT_EQ(at_sixth.get({0, 7, 0}).as_double(), 0.0);
    EXPECT_EQ(at_sixth.get({0, 6, 1}).as_double(), 0.0);  // the tester's channel is never used

    const auto& scored = results[6];
    const int16_t code = platform::basic::cint(scored.args[7]);
    // A scored segment's code lies in 1 to 16, with 4, 8 and 10 not expected.
    EXPECT_TRUE(code >= 1 && code <= 16 && code != 4 && code != 8 && code != 10) << code;
    for (int i = 8; i <= 11; ++i) {
        const double v = platform::basic::cdbl(scored.args[static_cast<size_t>(i)]);
        EXPECT_GE(v, 50.0);
        EXPECT_LE(v, 300.0);
    }
    EXPECT_EQ(platform::basic::cint(scored.args[6]), 0);

    // Too short to pass the plausibility check: nothing at all.
    deliver(voiced(1200), 0);
    EXPECT_EQ(results.size(), 7u);
    deliver(voiced(1201), 0);
    EXPECT_EQ(results.size(), 8u);

    // A refused start leaves the running test's calibration alone.
    EXPECT_EQ(platform::basic::clng(comp->StartOnline(size, none)), online_error::LineInUse);
    VariantArray kept;
    comp->Get_Cal_vals(kept);
    EXPECT_GT(kept.get({0, 6, 0}).as_double(), 0.0);
    // Eight subject segments were answered: six for calibration, then the scored one and the one
    // of 1201 samples. Neither the dropped segment nor the refused start changes the count.
    EXPECT_EQ(comp->calibration().CalCounts(0), 8);

    // The next test's start zeroes the counts only: until its first segment, a copy still
    // holds the last test's values.
    comp->CloseOnline();
    ASSERT_EQ(platform::basic::clng(comp->StartOnline(size, none)), 0);
    EXPECT_EQ(comp->calibration().CalCounts(0), 0);
    VariantArray after;
    comp->Get_Cal_vals(after);
    for (int c = 0; c < 2; ++c)
        for (int p = 0; p < 7; ++p)
            for (int r = 0; r < 9; ++r)
                EXPECT_EQ(after.get({p, r, c}).as_double(), kept.get({p, r, c}).as_double()) << p << " " << r << " " << c;
    EXPECT_GT(after.get({0, 7, 0}).as_double(), 0.0);

    // Its first segment clears the channel and calibrates from count 0: the same six
    // segments give the same table as in the first test, baseline and all.
    const VariantArray first_sixth = at_sixth;
    // Pitch 120 here and 140 to 220 in the loop below repeat the first test's six calibration
    // segments in the same order.
    deliver(voiced(8000, 120), 0);
    VariantArray one;
    comp->Get_Cal_vals(one);
    EXPECT_EQ(platform::basic::clng(results.back().args[11]), 0);
    EXPECT_GT(one.get({0, 0, 0}).as_double(), 0.0);
    // Row 0 holds the new segment, and zeros in rows 1 to 8 show that the last test's values for
    // this channel are gone.
    for (int p = 0; p < 7; ++p)
        for (int r = 1; r < 9; ++r) EXPECT_EQ(one.get({p, r, 0}).as_double(), 0.0) << p << " " << r;
    for (int i = 1; i < 6; ++i) deliver(voiced(8000, 120 + 20 * i), 0);
    EXPECT_EQ(platform::basic::cint(results.back().args[7]), -2);
    for (int p = 0; p < 7; ++p)
        for (int r = 0; r < 9; ++r)
            EXPECT_EQ(at_sixth.get({p, r, 0}).as_double(), first_sixth.get({p, r, 0}).as_double()) << p << " " << r;
}

TEST_F(OnlineTest, RefusedStartKeepsTheRunningVornCalibration) {
    comp->Check3.Value = 1;  // "Use Vorn"
    int32_t size = 0;
    std::string none;
    comp->StartOnline(size, none);
    for (int i = 0; i < 3; ++i) deliver(voiced(8000, 120 + 20 * i), 0);
    const int32_t calibrated = comp->VornTech1.CalCount(0);
    // Without a count above zero the comparison after the refused start would prove nothing.
    ASSERT_GT(calibrated, 0);

    EXPECT_EQ(platform::basic::clng(comp->StartOnline(size, none)), online_error::LineInUse);
    EXPECT_EQ(comp->VornTech1.CalCount(0), calibrated);

    // A start that is taken clears the Vorn analysis for the new test.
    comp->CloseOnline();
    EXPECT_EQ(platform::basic::clng(comp->StartOnline(size, none)), 0);
    EXPECT_EQ(comp->VornTech1.CalCount(0), 0);
}

TEST_F(OnlineTest, ScoredSegmentTraceAndVornLabels) {
    comp->Check3.Value = 1;  // "Use Vorn"
    // The Vorn labels change also for a segment that the plausibility check drops.
    deliver(voiced(1200), 0);
    EXPECT_TRUE(results.empty());
    EXPECT_NE(comp->Lbl_DMSG[0].Caption(), "DMSG");
    EXPECT_EQ(comp->Lbl_DMSG[3].Caption(), "");

    for (int i = 0; i < 6; ++i) deliver(voiced(8000, 120 + 20 * i), 0);
    // Logging is switched on after six segments have completed calibration, so the list holds the
    // trace of the one scored segment and nothing from the earlier ones.
    programstate::state().DebugLog = -1;
    deliver(voiced(8000, 150), 0);
    std::vector<std::string> lines;
    for (const auto& line : programstate::state().Fr_DBG.List1().items()) {
        // Trace lines end with a part in parentheses. It is cut off at the last opening one, so
        // the comparison below rests on the texts and their order alone.
        ASSERT_EQ(line.back(), ')');
        lines.push_back(line.substr(0, line.rfind('(')));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{">>> LineMon Scan TJ S:", ">>> LineMon Scan TJ E:",
                                               ">>> LineMon Scan VORN E:", ">>> Getting Res8:",
                                               ">>>> Buf Analyze S:", ">>>> Buf Analyze E:", ">>>> Fine tune E:",
                                               ">>> Getting Res8 Done:"}));
    EXPECT_EQ(comp->Label4.Caption().rfind("EXC:", 0), 0u);
    EXPECT_EQ(comp->Lbl_MSGx.Caption().rfind("0:", 0), 0u);
}

TEST_F(OnlineTest, PersistedProperties) {
    platform::component::PropertyBag bag;
    comp->WriteProperties(bag);
    // Properties at their default are not written, so an untouched component leaves the bag empty.
    EXPECT_EQ(bag.size(), 0u);  // all at their defaults
    comp->set_RecordFileName("Temp.wav");
    comp->WriteProperties(bag);
    // The second component has a device of its own, so whatever it shows after reading can have
    // come just from the bag.
    VelOnlineCompb other(std::make_unique<FakeWaveIn>(), VelOnlineCompb::Libraries{});
    other.ReadProperties(bag);
    EXPECT_EQ(other.RecordFileName(), "Temp.wav");
    EXPECT_FALSE(other.mute());

    platform::component::PropertyBag line;
    comp->LineMon1.set_BGleft(7);
    comp->LineMon1.PreferRight = true;
    comp->LineMon1.WriteProperties(line);
    EXPECT_EQ(platform::basic::clng(line.read("BGleft")), 7);
    EXPECT_TRUE(platform::basic::cbool(line.read("PreferRight")));
    EXPECT_FALSE(line.contains("Status"));  // "CLOSED" is the default
    other.LineMon1.ReadProperties(line);
    EXPECT_EQ(other.LineMon1.BGleft(), 7);
    // BGright was not changed and so is not in the bag; reading falls back to its default of 0.
    EXPECT_EQ(other.LineMon1.BGright(), 0);
}

}  // namespace
}  // namespace live
