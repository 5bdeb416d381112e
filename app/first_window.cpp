/*
 * Builds a small form in its constructor: a title drawn onto a picture box, a label and a button
 * that unloads the form.
 */
#include "app/first_window.h"

namespace app {

namespace ui = platform::ui;

FirstWindow::FirstWindow()
    : Picture1(form.add<ui::PictureBox>("Picture1")),
      Label1(form.add<ui::Label>("Label1")),
      Command1(form.add<ui::CommandButton>("Command1")) {
    form.Caption = "TavrixPro";
    form.BorderStyle = 1;
    form.MaxButton = false;
    form.Move(0, 0, 6000, 3600);
    form.BackColor = ui::RGB(0x4E, 0x5C, 0x8D);

    Picture1.BorderStyle = ui::borderstyle::None;
    Picture1.BackColor = ui::RGB(64, 64, 64);
    Picture1.Move(300, 300, 5280, 1200);
    // From here the box measures and draws in pixels, so this comes before the centring and the
    // line below, whose margins are 10 pixels.
    Picture1.ScaleMode = ui::scalemode::Pixel;
    Picture1.ForeColor = ui::RGB(255, 192, 128);
    Picture1.FontName = "Arial";
    Picture1.FontSize = 14.25f;
    Picture1.FontBold = true;
    const std::string title = "TavrixPro";
    // Half the space left over goes on each side: 352 wide with a text of 100 starts at 126. The
    // font is set before this, as the text's width depends on it.
    Picture1.CurrentX = (Picture1.ScaleWidth() - Picture1.TextWidth(title)) / 2;
    Picture1.CurrentY = (Picture1.ScaleHeight() - Picture1.TextHeight(title)) / 2;
    Picture1.Print(title);
    Picture1.DrawWidth = 2;
    Picture1.Line(10, Picture1.ScaleHeight() - 10, Picture1.ScaleWidth() - 10, Picture1.ScaleHeight() - 10,
                  ui::RGB(255, 192, 128));

    Label1.BackStyle = ui::backstyle::Transparent;
    Label1.ForeColor = ui::RGB(255, 255, 255);
    Label1.Alignment = ui::alignment::Center;
    Label1.FontName = "Arial";
    Label1.FontSize = 9.75f;
    Label1.Caption = "Voice analysis";
    Label1.Move(300, 1650, 5280, 300);

    Command1.Caption = "&Close";
    Command1.Move(4380, 2100, 1200, 405);
    Command1.Click.connect([this] { form.unload(); });
}

}  // namespace app
