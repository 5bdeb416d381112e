// The panel of the Vorn analysis component: a title and one result label per layer.
#pragma once

#include "platform/ui/control_array.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace analysis {

class VornPanel {
public:
    VornPanel();
    VornPanel(const VornPanel&) = delete;
    VornPanel& operator=(const VornPanel&) = delete;

    platform::ui::PictureBox face{"VornTech"};
    platform::ui::Label& Label1;
    platform::ui::ControlArray<platform::ui::Label> Label2{face, "Label2"};  // layers 0..3
};

}  // namespace analysis
