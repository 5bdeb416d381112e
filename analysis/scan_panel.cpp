#include "analysis/scan_panel.h"

namespace analysis {

namespace ui = platform::ui;

ScanPanel::ScanPanel()
    : Label1(face.add<ui::Label>("Label1")),
      Picture1(face.add<ui::PictureBox>("Picture1")),
      Check1(face.add<ui::CheckBox>("Check1")),
      Check2(face.add<ui::CheckBox>("Check2")),
      Lbl_D(face.add<ui::Label>("Lbl_D")) {
    face.BorderStyle = ui::borderstyle::None;
    Label1.Caption = "Buffer Scan";
    Label1.Alignment = ui::alignment::Center;
    Label1.FontBold = true;
    Label1.FontItalic = true;
    Picture1.BackColor = ui::RGB(255, 255, 255);
    Check1.Caption = "Draw Wave";
    Check2.Caption = "Scan Spectrum";
    Lbl_D.Caption = ">Results";
    Lbl_D.BackColor = ui::RGB(0, 0, 0);
    Lbl_D.ForeColor = ui::RGB(255, 255, 255);  // readable on its black
    // The title across the top; the picture with its two switches under it on the left, the
    // results beside them.
    face.Move(0, 0, 4875, 1500);
    Label1.Move(0, 0, 4875, 240);
    Picture1.Move(60, 270, 1680, 630);
    Check1.Move(60, 930, 1680, 255);
    Check2.Move(60, 1200, 1680, 255);
    Lbl_D.Move(1800, 270, 3015, 1170);
}

}  // namespace analysis
