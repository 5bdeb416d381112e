// The interpretation rules: the whole block of a calm test, each paragraph's slots, none
// texts and severity, and line G's cases.
#include "testrun/interpretation.h"

#include <gtest/gtest.h>

#include "testrun/tests/results_fixture.h"

namespace testrun {
namespace {

using test::T;

const std::string kCrLf = "\r\n";
const std::string kSep = "---------------------";

class InterpretationTest : public test::ResultsFixture {
protected:
    // A test of n analysed segments, all code 1 unless set otherwise, with a calm baseline.
    InterpretationInputs calm(double n) {
        InterpretationInputs in;
        in.analysed = n;
        // Cases that raise other counts leave this one as it is, so their counts add up to more
        // than analysed.
        in.counts[1] = static_cast<int32_t>(n);
        in.jq_baseline = 20;
        in.avg_baseline = 4;
        in.calibration_caption = "SPT:300";
        return in;
    }
    // The block's lines, without their CR LF.
    static std::vector<std::string> lines(const std::string& block) {
        std::vector<std::string> out;
        size_t at = 0;
        // Two CR LF in a row yield an empty string, so blank lines keep their place in the
        // numbering. The step of 2 is the length of CR LF.
        for (size_t next; (next = block.find(kCrLf, at)) != std::string::npos; at = next + 2)
            out.push_back(block.substr(at, next - at));
        // When the last search fails, at is just past the last CR LF. It equals the size only if
        // no text follows, and such text would not be in out.
        EXPECT_EQ(at, block.size()) << "the block ends in CR LF";
        return out;
    }
};

TEST_F(InterpretationTest, NothingAnalysedGivesNoBlock) {
    InterpretationInputs in = calm(0);
    EXPECT_EQ(interpretation_block(in), "");
    std::string interp = "old";
    state().TestStats[0] = 0;
    // The old text makes an emptied string distinguishable from one that was never written.
    BuildInterpretation(interp, online_, "x");
    EXPECT_EQ(interp, "");
}

TEST_F(InterpretationTest, TheWholeBlockOfACalmTest) {
    EXPECT_EQ(interpretation_block(calm(40)), T(165) + kCrLf + T(182) + kCrLf + T(192) + kCrLf + T(199) + kCrLf + kCrLf +
                                                  kSep + kCrLf + kCrLf + T(205) + kCrLf + kSep + kCrLf + T(218) +
                                                  "SPT:300" + kCrLf);
}

TEST_F(InterpretationTest, ParagraphCases) {
    struct Case {
        const char* what;
        std::function<void(InterpretationInputs&)> set;  // on a calm test of 100 segments
        size_t first_line;                                 // where the paragraph starts
        std::vector<std::string> expected;                 // its lines
    };
    // Makes a setter for a single count; cases that change more than one input write their own
    // lambda.
    auto c = [](int k, int32_t v) { return [k, v](InterpretationInputs& in) { in.counts[static_cast<size_t>(k)] = v; }; };
    // An empty last string stands for a severity line with nothing to say, while the calm texts
    // 192 and 199 have no such line. The last case needs 1000 segments because counts are whole: 3
    // of 1000 is 0.3 percent, which 100 segments cannot give.
    const std::vector<Case> cases = {
        {"P2 on its bound stays at the lower text", c(2, 10), 0, {T(166), ""}},
        {"N11 = 1 leaves slot A2 to the P6 rules", [](InterpretationInputs& in) { in.counts[11] = 1; in.counts[6] = 5; }, 0, {T(168), ""}},
        {"in slot A2 the counts outrank the share", [](InterpretationInputs& in) { in.counts[6] = 20; in.counts[11] = 2; }, 0, {T(170), ""}},
        {"severity fills the empty line",
         [](InterpretationInputs& in) { in.counts[2] = 45; in.counts[11] = 3; in.counts[10] = 3; }, 0,
         {T(167), T(170), T(172), T(174)}},
        {"confusion slots and severity",
         [](InterpretationInputs& in) { in.counts[3] = 11; in.counts[7] = 11; in.counts[12] = 26; }, 1,
         {T(176), T(178), T(181), T(183)}},
        {"a tense baseline alone", [](InterpretationInputs& in) { in.jq_baseline = 35.5; }, 2, {T(184), ""}},
        {"a JQ baseline of 35 is calm", [](InterpretationInputs& in) { in.jq_baseline = 35; }, 2, {T(192)}},
        {"stress: P9 replaces P5 in slot C2", [](InterpretationInputs& in) { in.counts[5] = 36; in.counts[9] = 2; in.counts[13] = 6; }, 2,
         {T(187), T(190), T(193)}},
        {"SOS classes", [](InterpretationInputs& in) { in.counts[4] = 2; in.counts[8] = 16; }, 3, {T(195), T(198), ""}},
        {"SOS share on its bound", [](InterpretationInputs& in) { in.analysed = 1000; in.counts[4] = 3; }, 3, {T(199)}},
    };
    for (const Case& k : cases) {
        InterpretationInputs in = calm(100);
        k.set(in);
        const std::vector<std::string> got = lines(interpretation_block(in));
        // This must be fatal, since the iterators below would otherwise run past the end of got.
        ASSERT_GE(got.size(), k.first_line + k.expected.size()) << k.what;
        // The paragraphs before this one are calm, one line each.
        const size_t start = k.first_line;
        std::vector<std::string> para(got.begin() + static_cast<std::ptrdiff_t>(start),
                                      got.begin() + static_cast<std::ptrdiff_t>(start + k.expected.size()));
        EXPECT_EQ(para, k.expected) << k.what;
    }
}

TEST_F(InterpretationTest, LinesEAndF) {
    struct Case {
        double avg;
        int32_t n16;
        std::string e, f;
    };
    // The averages 6 and 3.2 lie on the bounds and leave line E blank, while 6.01 and 3.19 just
    // cross them. A blank E or F still takes up its line, so the indexes 4 and 6 hold in each
    // case.
    for (const Case& c : {Case{6, 0, "", ""}, Case{3.2, 1, "", T(202)}, Case{6.01, 5, T(200), T(203)},
                          Case{3.19, 11, T(201), T(204)}}) {
        InterpretationInputs in = calm(100);
        in.avg_baseline = c.avg;
        in.counts[16] = c.n16;
        const std::vector<std::string> got = lines(interpretation_block(in));
        EXPECT_EQ(got[4], c.e) << c.avg;
        EXPECT_EQ(got[6], c.f) << c.n16;
    }
}

TEST_F(InterpretationTest, LineGCases) {
    struct Case {
        double analysed;
        int32_t n15, n14;
        int32_t text;
    };
    // With n15 at 0, n14 values of 1, 6 and 11 step through texts 207, 208 and 209; with n15 at 2
    // the same values give 210, 211 and 212. The pair 1 and 1 gives 206 for 100 segments but 214
    // for 19, so the length of the test counts too.
    for (const Case& c : {Case{100, 1, 1, 206}, Case{100, 1, 2, 205}, Case{19, 1, 1, 214}, Case{100, 0, 0, 205},
                          Case{100, 0, 1, 207}, Case{100, 0, 6, 208}, Case{100, 0, 11, 209}, Case{100, 2, 1, 210},
                          Case{100, 2, 6, 211}, Case{100, 2, 11, 212}, Case{100, 6, 0, 205}, Case{100, 6, 11, 215},
                          Case{100, 16, 0, 216}, Case{100, 36, 0, 217}}) {
        InterpretationInputs in = calm(c.analysed);
        in.counts[15] = c.n15;
        in.counts[14] = c.n14;
        const std::vector<std::string> got = lines(interpretation_block(in));
        EXPECT_EQ(got[7], T(c.text)) << c.analysed << " " << c.n15 << " " << c.n14;
    }
}

TEST_F(InterpretationTest, BuildReadsTheRecordsAndTheBaseline) {
    state().TestStats[0] = 50;
    state().MsgCounts[1] = 50;
    std::string interp = "old";
    // The analysed count comes from TestStats[0] and the code counts from MsgCounts; the third
    // argument ends up behind text 218 on the last line.
    BuildInterpretation(interp, online_, "cal");
    // No calibration yet: an all-zero baseline, so line E says the thinking level is low.
    const std::vector<std::string> got = lines(interp);
    EXPECT_EQ(got[4], T(201));
    EXPECT_EQ(got.back(), T(218) + "cal");
}

}  // namespace
}  // namespace testrun
