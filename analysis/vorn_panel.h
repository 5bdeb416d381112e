// The panel of the Vorn analysis component: a title and one result label per layer.
// TODO: move to platform/ui's label model once it lands.
#pragma once

#include <array>

#include "analysis/scan_panel.h"

namespace analysis {

struct VornPanel {
    PanelLabel Label1{"Vorn technology (tm)"};
    std::array<PanelLabel, 4> Label2{PanelLabel{"Label2"}, PanelLabel{"Label2"}, PanelLabel{"Label2"},
                                     PanelLabel{"Label2"}};
};

}  // namespace analysis
