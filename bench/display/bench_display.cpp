// Times the display controls' work per event loop tick against what the program needs.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "display/label_effect.h"
#include "display/multi_graph.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_print_service.h"
#include "platform/ui/printer.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// SelGraph comes first in each pass because the five values after it are meant for that graph.
// Graphs count from 1, and the six titles match NoGraphs.
void configure_risk(display::MultiGraph& g) {
    using platform::basic::Variant;
    g.MaxSegments = Variant(int16_t{2000});
    g.Reset();
    g.Xfactor = Variant(int16_t{40});
    g.NoGraphs = 6;
    for (int16_t i = 1; i <= 6; ++i) {
        g.SelGraph = i;
        g.MaxVal = Variant(int16_t{300});
        g.MinVal = Variant(int16_t{30});
        g.BPlevel = Variant(int16_t{100});
        g.XBP1 = Variant(int16_t{150});
        g.XBP2 = Variant(int16_t{200});
    }
    g.SetTitles({"Lie", "Global", "Emotional", "Cognitive", "Jumps", "SOS"});
}

}  // namespace

int main() {
    platform::ui::FakeEventLoop loop;
    // Set before the controls are made, and cleared at the end of main because the loop is a local
    // object.
    platform::ui::set_event_loop(&loop);

    // The dissolve: the ticks that draw, each with 2,000 dots.
    display::LabelEffect strip;
    strip.Move(0, 0, 9195, 465);
    double worst = 0, total = 0;
    const int runs = 20;
    for (int r = 0; r < runs; ++r) {
        strip.Show_Disolve("Voice analysis ready", 40);
        // This first half second runs outside the stopwatch, so that the ticks before the drawing
        // don't pull the average down.
        loop.advance(500);
        for (int t = 0; t < 6; ++t) {
            const auto start = Clock::now();
            // The loop's clock is virtual: it moves on 100 ms at once, and the stopwatch sees only
            // the real time the work took.
            loop.advance(100);
            const double ms = ms_since(start);
            worst = std::max(worst, ms);
            total += ms;
        }
    }
    std::printf("dissolve at speed 40: %.3f ms per tick on average, %.3f ms at worst (budget 100 ms)\n",
                total / (runs * 6), worst);

    // A whole RISK test on the graph.
    display::MultiGraph graph;
    graph.Move(0, 0, 4905, 3600);
    auto start = Clock::now();
    configure_risk(graph);
    const double configure_ms = ms_since(start);
    start = Clock::now();
    // One sample more than the 2000 set as MaxSegments, so the feed also goes past that maximum.
    for (int k = 0; k < 2001; ++k) {
        for (int16_t g = 1; g <= 6; ++g) {
            graph.SelGraph = g;
            // Gives 60 to 259, inside the range of 30 to 300 and on both sides of the levels 100,
            // 150 and 200. For k = 10 and g = 2 it is 60 + 96 = 156, and the next sample is 163;
            // the 13 keeps the six curves apart.
            graph.NewVal = platform::basic::Variant(double(60 + (k * 7 + g * 13) % 200));
        }
    }
    const double feed_ms = ms_since(start);
    // Per segment means one sample for all six graphs together, so the feed time is divided by
    // 2001 and not by 12006.
    std::printf("graph: configure %.2f ms, 2001 samples of 6 graphs %.2f ms (%.4f ms per segment)\n", configure_ms,
                feed_ms, feed_ms / 2001);

    platform::ui::FakePrintService service;
    // Emptied first, so that the drawing steps counted below belong to this printout alone.
    platform::ui::reset_printer();
    start = Clock::now();
    graph.PrintGraphs(platform::basic::Variant(), platform::basic::Variant(int16_t{400}),
                      platform::basic::Variant(int16_t{850}), platform::basic::Variant(15000.0),
                      platform::basic::Variant(9000.0));
    std::printf("graph printout: %.2f ms for %zu drawing steps\n", ms_since(start),
                platform::ui::printer().display_list().size());
    platform::ui::reset_printer();
    platform::ui::set_event_loop(nullptr);
    return 0;
}
