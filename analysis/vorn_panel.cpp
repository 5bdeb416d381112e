/*
 * Builds the panel's controls in its constructor: a borderless face with a centred title and four
 * result labels stacked below it.
 */
#include "analysis/vorn_panel.h"

namespace analysis {

namespace ui = platform::ui;

VornPanel::VornPanel() : Label1(face.add<ui::Label>("Label1")) {
    face.BorderStyle = ui::borderstyle::None;
    face.BackColor = 0x00000000;
    face.Move(0, 0, 4845, 3600);
    Label1.Caption = "Vorn technology (tm)";
    Label1.ForeColor = 0x00C0FFFF;
    Label1.BackStyle = ui::backstyle::Transparent;
    Label1.Alignment = ui::alignment::Center;
    Label1.FontName = "Arial";
    Label1.FontSize = 9;
    Label1.FontBold = true;
    Label1.Move(630, 30, 3735, 195);
    const float tops[4] = {600, 1260, 1920, 2610};
    // The index given to add is the layer number AnalyzeLayer looks up, so four labels admit
    // layers 0 to 3.
    for (int16_t i = 0; i < 4; ++i) {
        auto& l = Label2.add(i);
        l.Caption = "Label2";
        l.BackColor = 0x00FFFFFF;
        l.BorderStyle = 1;
        l.Move(150, tops[i], 4575, 675);
    }
}

}  // namespace analysis
