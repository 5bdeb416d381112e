// The records of a test and the run's shared values: the statistics the segment display
// writes and the report reads, the message table the captions come from, the display on
// show, the armed recording, and whether a test runs. Single-threaded, like the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testrun {

// 20 rows of caption and colour text: rows 0..16 serve decision codes 0..16, row 17 code
// -1 (calibrating), row 18 code -3 (a bad calibration sample); row 19 serves no code.
struct MessageTable {
    static constexpr int kRows = 20;
    std::array<std::array<std::string, 2>, kRows> rows;
    std::string& caption(int row) { return rows[static_cast<size_t>(row)][0]; }
    std::string& colour(int row) { return rows[static_cast<size_t>(row)][1]; }
    const std::string& caption(int row) const { return rows[static_cast<size_t>(row)][0]; }
    const std::string& colour(int row) const { return rows[static_cast<size_t>(row)][1]; }
    bool operator==(const MessageTable&) const = default;
};

// The per-issue statistics of one issue row: count, means of LieStress, EmoStress,
// CogStress, GlbStress and avg, the largest sos, and a spare column.
using IssueRow = std::array<double, 8>;

struct TestRunState {
    static constexpr int kIssueRows = 101;   // rows 0..100
    static constexpr int kIssuePositions = 1001;

    std::array<int32_t, 17> MsgCounts{};
    std::array<double, 13> TestStats{};
    std::string CalVerdict;
    std::string CalVerdictAtCal;
    double RiskMeter = 0;
    float LoveLevel = 0;
    int16_t MaxLoveLevel = 0;
    int32_t LoveRun = 0;
    std::vector<IssueRow> IssueStats;  // no rows until the first test start
    int16_t CurIssueRow = 0;
    std::vector<double> IssuePos;
    double IssuePosIndex = 0;

    uint8_t DisplayMode = 0;  // 1 database ... 6 notes; 0 until chosen
    std::string RecFileName;  // "" while recording is off
    MessageTable MsgTable;
    // A test runs: from the start/stop button's start to its stop. The button's caption
    // follows this, never the other way round.
    bool TestRunning = false;
    int32_t ActorState = 0;  // the LOVE animation's state; 0 none
    // The LOVE path has told this test that it has no spectrum.
    bool SpectrumFailureTold = false;

    void reset() { *this = TestRunState{}; }
};

TestRunState& state();

}  // namespace testrun
