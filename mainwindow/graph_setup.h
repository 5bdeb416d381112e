// Reset_Graphs: empties the main window's graph and lays it out for a test mode: six bands
// for RISK (ToMode 0), four for LOVE (any other value), each with its range, baseline and
// two threshold lines, and its localised title. Every step that fails is skipped.
#pragma once

#include "display/multi_graph.h"
#include "platform/basic/variant.h"

namespace mainwindow {

void Reset_Graphs(display::MultiGraph& graph, const platform::basic::Variant& ToMode);

}  // namespace mainwindow
