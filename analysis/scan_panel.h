// The developer panel of the scan component.
// TODO: move to platform/ui's label, picture box and check box models once they land.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/colour.h"

namespace analysis {

struct PanelLabel {
    std::string Caption;
};
struct PanelCheckBox {
    std::string Caption;
    int16_t Value = 0;
};
struct PanelPicture {
    struct Segment {
        double x1, y1, x2, y2;
        platform::ui::Colour colour;
    };
    platform::ui::Colour ForeColor = 0;
    double ScaleWidth = 0;
    double CurrentX = 0, CurrentY = 0;
    std::vector<Segment> lines;
    void Cls() {
        lines.clear();
        CurrentX = CurrentY = 0;
    }
    void LineTo(double x, double y) {
        lines.push_back({CurrentX, CurrentY, x, y, ForeColor});
        CurrentX = x;
        CurrentY = y;
    }
};

struct ScanPanel {
    PanelLabel Label1{"Buffer Scan"};
    PanelPicture Picture1;
    PanelCheckBox Check1{"Draw Wave", 0};
    PanelCheckBox Check2{"Scan Spectrum", 0};
    PanelLabel Lbl_D{">Results"};
};

}  // namespace analysis
