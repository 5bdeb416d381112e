/*
 * Picks one of two layout tables by mode and writes it into the graph band by band, selecting each
 * band before setting its five values. Titles are looked up last and handed over together. Each
 * assignment is a step of its own, so one failure does not stop the rest.
 */
#include "mainwindow/graph_setup.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "localisation/fr_ezloc.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/variant.h"

namespace mainwindow {

namespace {

// One band's range, baseline and thresholds; every row keeps min < xbp1 < baseline < xbp2 < max.
struct GraphLayout {
    int16_t max, min, baseline, xbp1, xbp2;  // Integer literals, as the system passes them
};

// RISK: graphs 1-4 the stress scores (baseline 100), 5 the average jump, 6 SOS x 10.
constexpr std::array<GraphLayout, 6> kRisk{{{300, 30, 100, 70, 130},
                                            {300, 30, 100, 70, 130},
                                            {300, 30, 100, 70, 130},
                                            {300, 30, 100, 70, 130},
                                            {300, 30, 100, 70, 130},
                                            {20, 0, 10, 7, 11}}};
constexpr std::array<GraphLayout, 4> kLove{{{60, 3, 25, 20, 40}, {9, 1, 4, 3, 6}, {60, 3, 25, 20, 40}, {60, 3, 25, 20, 40}}};

}  // namespace

void Reset_Graphs(display::MultiGraph& graph, const platform::basic::Variant& ToMode) {
    using platform::basic::Variant;
    platform::basic::ResumeNext rn;
    // RISK fills entries 0 to 5 and LOVE 0 to 3; the others stay empty, as does a title whose
    // lookup fails.
    std::vector<std::string> titles(7);
    // Stays true if ToMode cannot be converted to a number, which gives the RISK layout.
    bool risk = true;
    rn.step([&] { risk = platform::basic::cdbl(ToMode) == 0; });
    rn.step([&] { graph.MaxSegments = Variant(int16_t{2000}); });
    rn.step([&] { graph.Reset(); });
    rn.step([&] { graph.Xfactor = Variant(int16_t{40}); });
    rn.step([&] { graph.NoGraphs = static_cast<int16_t>(risk ? 6 : 4); });
    const GraphLayout* layouts = risk ? kRisk.data() : kLove.data();
    const int16_t count = risk ? 6 : 4;
    // Bands count from 1, table rows from 0.
    for (int16_t k = 1; k <= count; ++k) {
        const GraphLayout& g = layouts[k - 1];
        rn.step([&] { graph.SelGraph = k; });
        rn.step([&] { graph.MaxVal = Variant(g.max); });
        rn.step([&] { graph.MinVal = Variant(g.min); });
        rn.step([&] { graph.BPlevel = Variant(g.baseline); });
        rn.step([&] { graph.XBP1 = Variant(g.xbp1); });
        rn.step([&] { graph.XBP2 = Variant(g.xbp2); });
    }
    // RISK reads texts 90 to 95, LOVE 96 to 99.
    const int32_t first_title = risk ? 90 : 96;
    for (int16_t i = 0; i < count; ++i)
        rn.step([&] { titles[i] = localisation::FR_EZLOC().EZloc1.SFind(first_title + i); });
    rn.step([&] { graph.SetFont("Arial", true, false, Variant(int16_t{8})); });
    rn.step([&] { graph.ForeColor = platform::ui::Colour{0}; });
    rn.step([&] { graph.SetTitles(titles); });
}

}  // namespace mainwindow
