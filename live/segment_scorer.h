// Calibrates a channel on its first six good segments, then scores every further segment
// into a decision code, three stress percentages and a lie score. Keeps its state in the
// calibration table. Does not scan segments.
#pragma once

#include <cstdint>
#include <string>

#include "live/calibration_table.h"

namespace live {

struct Thresholds {
    int32_t T_Excite = 0, T_High = 0, T_Confuse = 0, T_Extreme = 0, T_Inacc = 0, T_False = 0;
};

// One segment's result as the scorer reports it.
struct ScoredSegment {
    enum class Kind { Bad, Calibrating, CalibrationEnd, Scored };
    Kind kind = Kind::Bad;
    double spt = 0, spj = 0, jq = 0, avj = 0, sos = 0, lj = 0;
    int16_t channel = 0;
    int16_t MsgX = 0;
    // Row 7 after the clamps; not meaningful for a bad segment (the stress values are empty).
    float EmoStress = 0, CogStress = 0, GlbStress = 0;
    // Scored: L. Calibrating: the count before this segment.
    double LieStress = 0;
    // The lie score is a Single until a correction computes it in double precision.
    bool LieIsSingle = false;
};

class ScorerHost {
public:
    virtual ~ScorerHost() = default;
    virtual void trace(const std::string& text) = 0;          // a timed trace line
    virtual void set_status(const std::string& caption) = 0;  // Lbl_MSGx
    virtual void set_state(const std::string& caption) = 0;   // Label4
    virtual void calibration_endded(int16_t channel) = 0;
    virtual void segment_scored(const ScoredSegment& result) = 0;
};

// Decision label of a scored code ("Truth", "Excitement", ...), empty for other codes. It
// feeds only the component's status line (Lbl_MSGx); the main window's caption is the
// message table's text for the code (testrun/msg_look.cpp).
const char* decision_label(int16_t code);

class SegmentScorer {
public:
    SegmentScorer(CalibrationTable& table, ScorerHost& host) : table_(table), host_(host) {}

    void ScoreSegment8(double spt, double spj, double jq, double avj, double sos, double lj, int16_t channel,
                       const Thresholds& t);

private:
    void score(ScoredSegment& r, const Thresholds& t);

    CalibrationTable& table_;
    ScorerHost& host_;
};

}  // namespace live
