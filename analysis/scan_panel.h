// The developer panel of the scan component: title, waveform picture, two check boxes and
// the results label, on the component's face.
#pragma once

#include "platform/ui/check_box.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace analysis {

class ScanPanel {
public:
    ScanPanel();
    ScanPanel(const ScanPanel&) = delete;
    ScanPanel& operator=(const ScanPanel&) = delete;

    platform::ui::PictureBox face{"ScanBuffer"};
    platform::ui::Label& Label1;
    platform::ui::PictureBox& Picture1;
    platform::ui::CheckBox& Check1;
    platform::ui::CheckBox& Check2;
    platform::ui::Label& Lbl_D;
};

}  // namespace analysis
