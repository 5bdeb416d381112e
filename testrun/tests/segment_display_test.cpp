// The segment display on the main window's controls, on the fake event loop.
#include "testrun/segment_display.h"

#include <gtest/gtest.h>

#include "display/lights.h"
#include "localisation/fr_ezloc.h"
#include "programstate/main_state.h"
#include "testrun/test_run_state.h"
#include "testrun/tests/results_fixture.h"

namespace testrun {
namespace {

using platform::basic::Variant;

// The main window's controls with the numbered text table, the message table's rows named
// and coloured by their number, and a test's issue rows made.
class SegmentDisplayTest : public test::ResultsFixture {
protected:
    // The base set-up runs first because it resets the state that the message rows below are
    // written into.
    void SetUp() override {
        ResultsFixture::SetUp();
        for (int r = 0; r < MessageTable::kRows; ++r) {
            state().MsgTable.caption(r) = "row " + std::to_string(r);
            // Each row gets a colour of its own, so a test can tell from the colour alone which
            // row was used: row 15 shows as 115.
            state().MsgTable.colour(r) = std::to_string(100 + r);
        }
        // The issue rows must exist and row 1 must be current before a segment arrives, because
        // the tests read row 1 back from IssueStats and from the grid.
        state().IssueStats.assign(TestRunState::kIssueRows, IssueRow{});
        state().IssuePos.assign(TestRunState::kIssuePositions, 0);
        state().CurIssueRow = 1;
        main_.Grid_Issues.Rows = 3;
        main_.Grid_Issues.Cols = 3;
    }
    std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

    // A subject segment with a decision code and a lie score.
    void segment(int16_t code, double lie = 100, double sos = 0.5, int32_t length = 451) {
        // Samples count from one, so the buffer is one byte longer than the length and element 0
        // is only a filler. A length of 0 leaves the filler alone.
        data_.assign(static_cast<size_t>(length) + 1, 128);
        for (size_t i = 1; i < data_.size(); ++i) data_[i] = static_cast<uint8_t>(100 + i % 50);
        data_[0] = 0;
        // The segment takes the address of data_, a member rather than a local, so a test can
        // still compare the drawing with the samples after the call. The seventh value is 0 here;
        // the tester's segment further down passes 1.
        Segment s{Variant(200.0), Variant(300.0), Variant(20.0), Variant(4.0), Variant(sos), Variant(6.0),
                  Variant(int16_t{0}), Variant(code), Variant(110.0), Variant(120.0), Variant(130.0),
                  Variant(lie), &data_, length, 7};
        display_.SegmentDetected8(s);
    }

    SegmentDisplay display_{main_, online_};
    std::vector<uint8_t> data_;
};

// Each segment of code 15 adds 1 to the meter. The first two bring no effect, the third and fourth
// dissolve the strip and the fifth flashes it.
TEST_F(SegmentDisplayTest, FiveHighRiskSegmentsClimbTheMeterAndSpeakFromTheThird) {
    std::vector<std::string> actions;
    for (int i = 0; i < 5; ++i) {
        // Clearing the strip and letting its time run out makes each action read below belong to
        // its own segment, not to the one before.
        main_.LabelEffect1.Clear();
        loop_.advance(5000);  // the strip idle again
        segment(15);
        actions.push_back(main_.LabelEffect1.CurAction());
        EXPECT_DOUBLE_EQ(state().RiskMeter, i + 1.0);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"", "", "DISOLVE", "DISOLVE", "FLASH"}));
    EXPECT_EQ(state().MsgCounts[15], 5);
    EXPECT_DOUBLE_EQ(state().TestStats[0], 5);
    EXPECT_DOUBLE_EQ(state().TestStats[5], 5);
    EXPECT_EQ(main_.LBL_MSGx(0).Caption(), "row 15");
    EXPECT_EQ(main_.LBL_MSGx(0).ForeColor(), 115);
    EXPECT_EQ(main_.List2.ListCount(), 5);
    // A run of low decisions lowers it a tenth at a time and says nothing.
    segment(1);
    // One low decision takes the meter from 5 to 4.9.
    EXPECT_DOUBLE_EQ(state().RiskMeter, 4.9);
}

TEST_F(SegmentDisplayTest, TheLockHoldsAgainstScoredCodesButNotCalibrationCodes) {
    main_.MNU_LOCKfalse.Checked = true;
    segment(15);
    // The first scored decision under the lock is shown and sets the lock, so the code 3 after it
    // cannot replace the caption.
    EXPECT_EQ(programstate::state().LockDecision, -1);
    segment(3);
    EXPECT_EQ(main_.LBL_MSGx(0).Caption(), "row 15");
    EXPECT_EQ(state().MsgCounts[3], 1);  // still counted
    // Code -1 is looked up in row 17, and a calibration code still gets through to the caption
    // while the lock holds.
    segment(-1, 2);
    EXPECT_EQ(main_.LBL_MSGx(0).Caption(), "row 17");
}

TEST_F(SegmentDisplayTest, SosClassesAndTheIssueRowsStatistics) {
    segment(-1, 0, 1.0);
    EXPECT_EQ(state().MsgCounts[4] + state().MsgCounts[8], 0);  // exactly 1: neither class
    // An SOS of 1.2 is counted under 4, and the 1.3 below under 8. The segment total stays 0
    // because calibration segments are left out of it.
    segment(-1, 1, 1.2);
    EXPECT_EQ(state().MsgCounts[4], 1);  // a calibration segment counts its SOS class
    EXPECT_DOUBLE_EQ(state().TestStats[0], 0);
    segment(5, 90, 1.3);
    EXPECT_EQ(state().MsgCounts[8], 1);
    segment(5, 110, 0.2);
    // Only the two scored segments are in the row: the mean lie is (90 + 110) / 2 = 100, and the
    // later SOS of 0.2 does not lower the largest, 1.3.
    const IssueRow& row = state().IssueStats[1];
    EXPECT_DOUBLE_EQ(row[0], 2);
    EXPECT_DOUBLE_EQ(row[1], 100);  // mean lie
    EXPECT_DOUBLE_EQ(row[6], 1.3);  // largest sos
    EXPECT_EQ(main_.Grid_Issues.TextMatrix(1, 2), "2");
    // Beyond the rows: counted nowhere per issue, everything else still counted.
    state().CurIssueRow = 101;
    segment(5);
    // The total is the two segments scored above plus this one.
    EXPECT_DOUBLE_EQ(state().TestStats[0], 3);
}

TEST_F(SegmentDisplayTest, TheWaveIsDrawnFromSampleOneEveryHundredAndFiftySamples) {
    auto lines = [&] {
        int n = 0;
        for (const auto& op : main_.PIC_WAVE.display_list())
            if (op.kind == ui::DrawKind::Line) ++n;
        return n;
    };
    // The first line would end at sample 1 + 150 = 151, one past the end of this segment, so
    // nothing is drawn.
    segment(5, 100, 0.5, 150);
    EXPECT_EQ(lines(), 0);
    // With 451 samples the lines end at samples 151, 301 and 451.
    segment(5, 100, 0.5, 451);
    EXPECT_EQ(lines(), 3);
    const auto& first = main_.PIC_WAVE.display_list().back();
    // The last operation drawn ends on the last sample, whose value is 100 + 451 % 50 = 101.
    EXPECT_FLOAT_EQ(first.y2, static_cast<float>(data_[451]));
}

// The pen takes the colour of the decision's row, 100 plus the code. It must change from 103 to
// 105 even though the second segment has no samples to draw.
TEST_F(SegmentDisplayTest, AnEmptySegmentFailsOnlyItsScaleAndStillSetsThePen) {
    segment(3);
    EXPECT_EQ(main_.PIC_WAVE.ForeColor(), 103);
    segment(5, 100, 0.5, 0);
    EXPECT_EQ(main_.PIC_WAVE.ForeColor(), 105);
    EXPECT_TRUE(main_.PIC_WAVE.display_list().empty());
}

TEST_F(SegmentDisplayTest, ACodeOutsideTheDecisionsIsCountedAndShownNowhere) {
    segment(5, 100, 0.5);
    // The values to compare with are taken after one ordinary segment, so they are not merely the
    // defaults of a fresh state.
    const auto counts = state().MsgCounts;
    const auto stats = state().TestStats;
    const IssueRow row = state().IssueStats[1];
    const auto graph = main_.MultiGraph1.GraphValues();
    const Variant sos_flag = main_.GUI1.HighSosFlag();
    // Gives the highest index of a visible lamp image, or -1 when none is lit.
    auto lamp_on = [&] {
        int shown = -1;
        for (int16_t i = 0; i < display::Lights::kImages; ++i)
            if (main_.GUI1.Lights1.Image1(i).Visible()) shown = i;
        return shown;
    };
    const int lamp = lamp_on();
    // The lie and SOS differ from the first segment's 100 and 0.5, so a code wrongly let through
    // would move the issue row's mean and largest SOS. Code 19 has a row in the message table, yet
    // the caption has to stay at row 5.
    for (int16_t code : {17, 19, 20}) {
        segment(code, 210, 1.5);
        EXPECT_EQ(lamp_on(), lamp) << code;
        EXPECT_EQ(state().MsgCounts, counts) << code;  // the SOS class included
        EXPECT_EQ(state().TestStats, stats) << code;
        EXPECT_EQ(state().IssueStats[1], row) << code;
        EXPECT_EQ(main_.MultiGraph1.GraphValues(), graph) << code;
        EXPECT_EQ(main_.GUI1.HighSosFlag(), sos_flag) << code;
        EXPECT_EQ(main_.LBL_MSGx(0).Caption(), "row 5") << code;
        EXPECT_EQ(main_.List2.ListCount(), 0) << code;
    }
    // 16 is the last code that still counts as a decision.
    segment(16, 100, 0.5);
    EXPECT_EQ(state().MsgCounts[16], 1);
}

TEST_F(SegmentDisplayTest, TheEndOfCalibrationShowsTheBaselineAndTheVerdict) {
    segment(-2, 5);
    EXPECT_EQ(main_.LBL_MSGx(0).Caption(), "-");
    // The dash has no row of its own and takes the colour of row 0.
    EXPECT_EQ(main_.LBL_MSGx(0).ForeColor(), 100);
    EXPECT_EQ(state().CalVerdict, text(43));  // the all-zero baseline of a new component
    EXPECT_EQ(state().CalVerdictAtCal, state().CalVerdict);
    EXPECT_EQ(main_.Label17.Caption(), text(114) + "0" + text(115) + "0" + text(116) + "0.00");
    EXPECT_EQ(main_.LabelEffect1.CurAction(), "DISOLVE");
}

TEST_F(SegmentDisplayTest, ATesterSegmentOnThePhoneOnlyClearsTheWave) {
    // An ordinary segment first puts a wave on the picture, so the empty display list at the end
    // shows that it was cleared.
    segment(5);
    const auto counts = state().MsgCounts;
    data_.assign(10, 128);
    Segment s{Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(int16_t{1}), Variant(),
              Variant(), Variant(), Variant(), Variant(), &data_, 0, 9};
    display_.SegmentDetected8(s);
    EXPECT_EQ(state().MsgCounts, counts);
    EXPECT_TRUE(main_.PIC_WAVE.display_list().empty());
}

TEST_F(SegmentDisplayTest, ThePanelOnShowGetsItsBarsOrReadouts) {
    state().DisplayMode = 3;
    segment(5, 87.6);
    // The percentage is cut, not rounded: 87.6 reads 87.
    EXPECT_EQ(main_.Lbl_Bar_Val(0).Caption(), "87%");
    EXPECT_FLOAT_EQ(main_.Shape2(1).Width(), 110);
    state().DisplayMode = 4;
    // The readouts are filled when a segment arrives, so a new one is needed after the change of
    // mode.
    segment(5, 87.6);
    EXPECT_EQ(main_.Label16(0).Caption(), "SPT:200.00");
    EXPECT_EQ(main_.Label16(11).Caption(), "THINK:80.00");
    EXPECT_EQ(main_.Label16(5).Caption(), "FMAIN:");
}

}  // namespace
}  // namespace testrun
