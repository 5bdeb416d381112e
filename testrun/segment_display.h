// What the main window shows of each segment the online component reports, and the test's
// statistics: the decision caption in its colour, the risk meter and its messages, the end
// of calibration with its verdict, the wave picture, lamps, rings and graphs, the bars or
// read-outs of the panel on show, and the current issue's statistics. RISK segments here;
// LOVE segments go to their own path.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mainform/main_form.h"
#include "platform/basic/variant.h"

namespace live {
class VelOnlineCompb;
}

namespace testrun {

namespace ui = platform::ui;

using platform::basic::Variant;

// One segment as SegmentDetected8 hands it over.
struct Segment {
    Variant spt, spj, jq, avg, sos, lj, LeftRight, MsgX, EmoStress, CogStress, GlbStress, LieStress;
    std::vector<uint8_t>* DataBuffer = nullptr;
    int32_t DataLeng = 0;
    int32_t EndPoint = 0;
};

// The level-meter image for a segment: during calibration LieStress + 9, else from the
// lie score by the meter's table.
int32_t lamp_frame(const Variant& MsgX, const Variant& LieStress);

class SegmentDisplay {
public:
    SegmentDisplay(mainform::MainForm& main, live::VelOnlineCompb& online);

    void SegmentDetected8(Segment& s);

    // The LOVE path, filled by the results; until then a LOVE segment only reaches the end.
    std::function<void(Segment&)> love_path;

private:
    void risk(Segment& s);
    void draw_wave(const Segment& s, const Variant& colour);
    void graphs(const Segment& s);
    void bars(const Segment& s);
    void readouts(const Segment& s);
    void credit_issue(const Segment& s);
    void log_issue_position(const Segment& s, const Variant& caption);

    mainform::MainForm& main_;
    live::VelOnlineCompb& online_;
};

}  // namespace testrun
