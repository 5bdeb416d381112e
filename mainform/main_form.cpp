#include "mainform/main_form.h"

#include "mainform/love_movie.h"

namespace mainform {

namespace {

constexpr ui::Colour kPanelBlue = 0x008D5C4E;  // the display panels' back colour
constexpr ui::Colour kWhite = 0x00FFFFFF;
constexpr ui::Colour kBlack = 0;

void design_font(ui::VisualControl& c, const char* name, float size, bool bold = false, bool italic = false) {
    c.FontName = name;
    c.FontSize = size;
    c.FontBold = bold;
    c.FontItalic = italic;
}

// A borderless picture box as a panel of the window.
void panel(ui::PictureBox& p, float left, float top, float width, float height, ui::Colour back, bool visible) {
    p.BorderStyle = ui::borderstyle::None;
    p.BackColor = back;
    p.Move(left, top, width, height);
    p.Visible = visible;
}

ui::Label& label(ui::Label& l, const char* caption, float left, float top, float width, float height) {
    l.Caption = caption;
    l.Move(left, top, width, height);
    return l;
}

ui::Label& transparent(ui::Label& l, ui::Colour fore) {
    l.BackStyle = ui::backstyle::Transparent;
    l.ForeColor = fore;
    return l;
}

}  // namespace

namespace {
// Title, frame and menu bar around the inside of the window, in twips.
constexpr float chrome_height() { return 2 * ui::Form::kFrameTwips + ui::Form::kTitleTwips + ui::Form::kMenuBarTwips; }
}  // namespace

MainForm::MainForm()
    : Form("FR_K4Vmain"),
      GUI1(add<display::GUI>("GUI1")),
      LabelEffect1(add<display::LabelEffect>("LabelEffect1")),
      Picture1(add<ui::PictureBox>("Picture1")),
      Picture2(add<ui::PictureBox>("Picture2")),
      PIC_WAVE(add<ui::PictureBox>("PIC_WAVE")),
      Command1(add<ui::CommandButton>("Command1")),
      Command2(add<ui::CommandButton>("Command2")),
      Command3(add<ui::CommandButton>("Command3")),
      Command4(add<ui::CommandButton>("Command4")),
      Command5(add<ui::CommandButton>("Command5")),
      Command6(add<ui::CommandButton>("Command6")),
      Command7(add<ui::CommandButton>("Command7")),
      Command8(add<ui::CommandButton>("Command8")),
      Command9(add<ui::CommandButton>("Command9")),
      Command10(add<ui::CommandButton>("Command10")),
      CMDLG1(add<ui::CommonDialog>("CMDLG1")),
      imlToolbarIcons(add<ui::ImageList>("imlToolbarIcons")),
      Timer1(add<ui::Timer>("Timer1")),
      IMGmode(Picture2.add<ui::Image>("IMGmode")),
      IMGsource(Picture2.add<ui::Image>("IMGsource")),
      LBL_MUTE(PIC_WAVE.add<ui::Label>("LBL_MUTE")),
      Flash1(Pnl_Love.add(0).add<ui::Movie>("Flash1")),
      Lbl_LOve(Pnl_Love(0).add<ui::Label>("Lbl_LOve")),
      MultiGraph1(Pic_Disp.add(1).add<display::MultiGraph>("MultiGraph1")),
      Label7(Pic_Disp(1).add<ui::Label>("Label7")),
      Picture4(Pic_Disp(1).add<ui::PictureBox>("Picture4")),
      Label17(Pic_Disp(1).add<ui::Label>("Label17")),
      Pic_Vorn(Pic_Disp(1).add<ui::PictureBox>("Pic_Vorn")),
      Label4(Pic_Vorn.add<ui::Label>("Label4")),
      File1(Pic_Disp.add(2).add<ui::FileListBox>("File1")),
      Text4(Pic_Disp(2).add<ui::TextBox>("Text4")),
      Grid_IssuesTest(Pic_Disp(2).add<ui::FlexGrid>("Grid_IssuesTest")),
      Text2(Pic_Disp(2).add<ui::TextBox>("Text2")),
      Command14(Pic_Disp(2).add<ui::CommandButton>("Command14")),
      PNL_IssuesFin(Pic_Disp(2).add<ui::PictureBox>("PNL_IssuesFin")),
      Grid_Issues(PNL_IssuesFin.add<ui::FlexGrid>("Grid_Issues")),
      List1(PNL_IssuesFin.add<ui::ListBox>("List1")),
      Toolbar1(Pic_Disp.add(3).add<ui::Toolbar>("Toolbar1")),
      Text3(Toolbar1.add<ui::TextBox>("Text3")),
      RTB_ONnotes(Pic_Disp(3).add<ui::RichTextBox>("RTB_ONnotes")),
      RTB1(Pic_PNL.add(2).add<ui::RichTextBox>("RTB1")),
      Label3(Pic_PNL(2).add<ui::Label>("Label3")),
      LBL_DateTime(Pic_PNL(2).add<ui::Label>("LBL_DateTime")),
      Label8(Pic_PNL(2).add<ui::Label>("Label8")),
      Label10(Pic_PNL(2).add<ui::Label>("Label10")),
      List2(Pic_PNL(2).add<ui::ListBox>("List2")),
      ImageList1(Pic_PNL.add(4).add<ui::ImageList>("ImageList1")),
      TreeView1(Pic_PNL(4).add<ui::TreeView>("TreeView1")),
      Label1(Pic_PNL(4).add<ui::Label>("Label1")),
      Command13(Pic_PNL(4).add<ui::CommandButton>("Command13")),
      Combo1(Pic_PNL.add(5).add<ui::ComboBox>("Combo1")),
      RTB_Notes_Final(Pic_PNL(5).add<ui::RichTextBox>("RTB_Notes_Final")),
      Command11(Pic_PNL(5).add<ui::CommandButton>("Command11")),
      Command12(Pic_PNL(5).add<ui::CommandButton>("Command12")),
      Check1(Pic_PNL(5).add<ui::CheckBox>("Check1")),
      Label5(Pic_PNL(5).add<ui::Label>("Label5")),
      Grid1(Pic_PNL.add(7).add<ui::FlexGrid>("Grid1")),
      Txt_NewMsg(Pic_PNL(7).add<ui::TextBox>("Txt_NewMsg")),
      Label12(Pic_PNL(7).add<ui::Label>("Label12")),
      Label13(Pic_PNL(7).add<ui::Label>("Label13")),
      M_TestOp(add<ui::Menu>("M_TestOp", "&Test Options")),
      M_SetSource(M_TestOp.add<ui::Menu>("M_SetSource", "Set &Source")),
      MNU_SELmic(M_SetSource.add<ui::Menu>("MNU_SELmic", "Select &MIC")),
      MNU_SelPhone(M_SetSource.add<ui::Menu>("MNU_SelPhone", "Select &Phone")),
      MNU_MIXER(M_SetSource.add<ui::Menu>("MNU_MIXER", "Show MI&XER")),
      M_SetTestMode(M_TestOp.add<ui::Menu>("M_SetTestMode", "Set Test &Mode")),
      MNU_RISK(M_SetTestMode.add<ui::Menu>("MNU_RISK", "Set For &RISK test")),
      MNU_LOVE(M_SetTestMode.add<ui::Menu>("MNU_LOVE", "Set for &LOVE test")),
      m1(M_TestOp.add<ui::Menu>("m1", "-")),
      MNU_END(M_TestOp.add<ui::Menu>("MNU_END", "&Exit Tavrix!")),
      M_TestFiles(add<ui::Menu>("M_TestFiles", "Test &Files")),
      MNU_SAVE(M_TestFiles.add<ui::Menu>("MNU_SAVE", "&Save Test")),
      MNU_SHDB(M_TestFiles.add<ui::Menu>("MNU_SHDB", "Show Tests &Data base")),
      MNU_KILL(M_TestFiles.add<ui::Menu>("MNU_KILL", "&Erase Test File")),
      M_ADV(add<ui::Menu>("M_ADV", "&Advanced Setting")),
      MNU_LINEmon(M_ADV.add<ui::Menu>("MNU_LINEmon", "Start &Line-Monitor")),
      m3(M_ADV.add<ui::Menu>("m3", "-")),
      MNU_VORN(M_ADV.add<ui::Menu>("MNU_VORN", "Use &VORN(tm) Technology")),
      MNU_LOCKfalse(M_ADV.add<ui::Menu>("MNU_LOCKfalse", "Lock &FALSE Message")),
      m4(M_ADV.add<ui::Menu>("m4", "-")),
      MNU_RevPol(M_ADV.add<ui::Menu>("MNU_RevPol", "Reverse Polarity!")),
      MNU_TECH(M_ADV.add<ui::Menu>("MNU_TECH", "Enter &Tech. Mode")),
      M_About(add<ui::Menu>("M_About", "A&bout")),
      MNU_ABOUTk4v(M_About.add<ui::Menu>("MNU_ABOUTk4v", "About &Tavrix")),
      MNU_PhoneCon(M_About.add<ui::Menu>("MNU_PhoneCon", "Help with the &Phone-Connector")),
      MNU_GOwww(M_About.add<ui::Menu>("MNU_GOwww", "Go to Tavrix &web site!")) {
    Caption = kDesignCaption;
    BorderStyle = 1;
    MaxButton = false;
    Width = kWidth;
    Height = kPanelHeight + (chrome_height());

    // The front panel covers the client area; the caption strip lies over its foot.
    GUI1.Move(-90, 0, 11505, 7905);
    LabelEffect1.Move(1950, 7200, 9195, 465);
    LabelEffect1.Caption = std::string("---");
    LabelEffect1.FONTname = std::string("Arial");
    LabelEffect1.FONTsize = 14.25f;
    LabelEffect1.ForeColor = ui::RGB(255, 192, 128);

    // The decision strip: the caption over one row of eleven lamps. At its design height the
    // strip ends above the lamp row; made tall enough for the lamps at their design top, it
    // hides the front panel's level meter, just below it, for the whole test. So the strip
    // starts at the top line of the pictures beside it (source, mode and wave), the lamps sit
    // right under the caption's text, higher and shorter than designed, and the strip ends
    // above the meter's pictures.
    constexpr float kStripTop = 180, kStripBottom = 825;
    panel(Picture1, 2940, kStripTop, 5205, kStripBottom - kStripTop, kBlack, true);
    ui::Label& caption = LBL_MSGx.add(0, Picture1);
    label(caption, "", 30, 30, 5175, 555);
    transparent(caption, kWhite).Alignment = ui::alignment::Center;
    design_font(caption, "Arial", 18, true);
    struct Lamp {
        float left, width;
        ui::Colour fill;
    };
    static constexpr Lamp kLampPlaces[kLamps] = {
        {2010, 615, 0x0000FF00}, {2640, 555, 0x0000FF00}, {3210, 405, 0x0000FF00}, {3630, 345, 0x00008000},
        {3990, 255, 0x00008000}, {4260, 435, 0x000080FF}, {4710, 255, 0x00000080}, {4980, 345, 0x00000080},
        {5340, 405, 0x000000FF}, {5760, 555, 0x000000FF}, {6330, 615, 0x000000FF}};
    // The row keeps its lamps' widths and gaps, centred in the strip; the caption's one line of
    // text takes the top 420 twips of the strip, and the lamps fill the rest.
    constexpr float kRowLeft = 2010, kRowWidth = 6330 + 615 - 2010, kRowTop = 420;
    const float row_height = Picture1.Height() - kRowTop;
    for (int16_t i = 0; i < kLamps; ++i) {
        ui::Shape& lamp = Shape1.add(i, Picture1);
        lamp.Move(kLampPlaces[i].left - kRowLeft + (Picture1.Width() - kRowWidth) / 2, kRowTop, kLampPlaces[i].width,
                  row_height);
        lamp.BorderColor = kWhite;
        lamp.BorderStyle = 6;
        lamp.FillStyle = 0;
        lamp.FillColor = kLampPlaces[i].fill;
        lamp.Visible = i == kMiddleLamp;
    }

    // Source and mode pictures.
    panel(Picture2, 9210, 180, 645, 975, kBlack, true);
    IMGmode.Move(90, 30, 450, 450);
    IMGmode.Stretch = true;
    IMGsource.Move(120, 510, 450, 450);
    IMGsource.Stretch = true;

    // The wave picture and its muted mark.
    panel(PIC_WAVE, 10020, 180, 1095, 975, kBlack, false);
    label(LBL_MUTE, "- MUTED! -", -90, 30, 1275, 285);
    transparent(LBL_MUTE, 0x00FFFF80).Alignment = ui::alignment::Center;
    design_font(LBL_MUTE, "Arial", 9.75f, true);
    LBL_MUTE.Visible = false;

    // The LOVE panel: the animation, the read-out and three bars.
    panel(Pnl_Love(0), 1980, 2250, 9165, 4665, ui::RGB(64, 64, 64), false);
    Flash1.Move(60, 30, 6375, 4545);
    load_love_movie(Flash1);
    transparent(label(Lbl_LOve, "", 6600, 90, 2655, 2355), kWhite);
    design_font(Lbl_LOve, "MS Sans Serif", 9.75f, true);
    static constexpr float kLoveBarLefts[3] = {7050, 7620, 8190};
    static constexpr ui::Colour kLoveBarFills[3] = {0x000000FF, 0x000080FF, 0x008D5C4E};
    for (int16_t i = 0; i < 3; ++i) {
        ui::PictureBox& frame = Picture5.add(i, Pnl_Love(0));
        frame.Move(kLoveBarLefts[i], 2550, 465, 1995);
        // The bars stand on their frames' foot, their tops in 0..100 down the frame.
        frame.Scale(0, 0, 1, 100);
        ui::Shape& bar = Shape3.add(i, frame);
        bar.Move(0, 90, 1, 10);
        bar.FillStyle = 0;
        bar.FillColor = kLoveBarFills[i];
    }

    // The display panels: one place in the middle of the window, all hidden at design.
    panel(Pic_Disp(1), 1920, 2250, 9225, 4635, kPanelBlue, false);
    panel(Pic_Disp(2), 1950, 2250, 9225, 4635, kPanelBlue, false);
    panel(Pic_Disp(3), 1980, 2250, 9165, 4605, kPanelBlue, false);
    panel(Pic_Disp.add(0), 1980, 2250, 9165, 4635, kPanelBlue, false);
    Pic_Disp(0).ZOrder(1);

    // Pic_Disp(0): four bar frames with their names, values and scale marks.
    static constexpr float kBarTops[4] = {870, 1690, 2510, 3330};
    static constexpr ui::Colour kBarFills[4] = {0x00FFFFFF, 0x0080FF80, 0x0000FFFF, 0x000000FF};
    static constexpr float kNameTops[4] = {1020, 1830, 2700, 3510};
    static constexpr float kMarkX[4] = {3900, 6390, 3180, 4650};
    // A bar's width is its value: 300 across the frame, so the design width of 2475 twips
    // is 100 (the baseline) and the marks stand at 100 and 200. Heights stay in twips.
    constexpr float kBarFrameWidth = 7425, kBarFrameHeight = 645, kBarScale = 300;
    auto bar_units = [&](float twips) { return twips * kBarScale / kBarFrameWidth; };
    for (int16_t i = 0; i < 4; ++i) {
        ui::PictureBox& frame = Picture3.add(i, Pic_Disp(0));
        panel(frame, 1410, kBarTops[i], kBarFrameWidth, kBarFrameHeight, kBlack, true);
        frame.Scale(0, 0, kBarScale, kBarFrameHeight);
        ui::Shape& bar = Shape2.add(i, frame);
        if (i == 2)
            bar.Move(bar_units(30), 30, bar_units(2475), 540);
        else
            bar.Move(bar_units(30), 60, bar_units(2475), 510);
        bar.FillStyle = 0;
        bar.FillColor = kBarFills[i];
        ui::Label& value = Lbl_Bar_Val.add(i, frame);
        transparent(label(value, "0%", bar_units(6600), 150, bar_units(795), 345), 0x0080C0FF);
        design_font(value, "MS Sans Serif", 12, true);
        ui::Label& name = Label14.add(i, Pic_Disp(0));
        transparent(label(name, "", 30, kNameTops[i], 1335, 285), kWhite).Alignment = ui::alignment::Right;
        ui::Line& mark = Line1.add(i, Pic_Disp(0));
        mark.X1 = kMarkX[i];
        mark.X2 = kMarkX[i];
        mark.Y1 = 780;
        mark.Y2 = 4065;
        mark.BorderColor = 0x00E0E0E0;
        mark.BorderWidth = 2;
    }

    // Pic_Disp(1): the graph, its band names, the parameter read-outs and the Vorn captions.
    MultiGraph1.Move(60, 90, 4905, 4485);
    MultiGraph1.BackColor = kWhite;
    MultiGraph1.ForeColor = kBlack;
    design_font(MultiGraph1, "MS Sans Serif", 8.25f);
    static constexpr float kBandTops[3] = {1560, 2070, 2610};
    for (int16_t i = 3; i <= 5; ++i) {
        ui::Label& band = Label2.add(i, Pic_Disp(1));
        transparent(label(band, "", 30, kBandTops[i - 3], 1000, 255), kWhite).Alignment = ui::alignment::Center;
        design_font(band, "Arial", 9, true);
    }
    label(Label7, "", 4980, 120, 4185, 2055).BackColor = kWhite;
    Label7.BorderStyle = 1;
    Label7.ForeColor = kPanelBlue;
    design_font(Label7, "Arial", 12, true);
    panel(Picture4, 5220, 540, 3885, 1215, kBlack, true);
    static constexpr const char* kReadoutTags[12] = {"SPT:", "SPJ:", "JQ:",  "AVJ:", "SOS:", "FMAIN:",
                                                     "FX:",  "FFLIC:", "LIE:", "EMO:", "COG:", "THINK:"};
    for (int16_t i = 0; i < 12; ++i) {
        ui::Label& readout = Label16.add(i, Picture4);
        // The last column may use the rest of the box: "THINK:" and three digits need it.
        const float width = i / 4 == 2 ? 1380 : 1155;
        transparent(label(readout, kReadoutTags[i], 90 + 1200 * (i / 4), 90 + 240 * (i % 4), width, 315), kWhite);
        readout.Tag = kReadoutTags[i];
        design_font(readout, "MS Sans Serif", 9.75f, true);
    }
    label(Label17, "", 5160, 1800, 4005, 285).BackColor = kBlack;
    Label17.ForeColor = kWhite;
    design_font(Label17, "MS Sans Serif", 8.25f, true);
    panel(Pic_Vorn, 4980, 2280, 4185, 2295, kWhite, true);
    transparent(label(Label4, "", 600, 60, 3105, 285), kPanelBlue);
    design_font(Label4, "Arial", 11.25f, true, true);
    static constexpr float kVornTops[3] = {390, 990, 1590};
    for (int16_t i = 1; i <= 3; ++i) {
        ui::Label& layer = LBL_MSGx.add(i, Pic_Vorn);
        label(layer, "", 210, kVornTops[i - 1], 3765, 555).BackColor = kBlack;
        layer.ForeColor = kWhite;
        layer.BorderStyle = 1;
        layer.Alignment = ui::alignment::Center;
        design_font(layer, "Arial", 18, true);
    }
    ui::Label& fourth = LBL_MSGx.add(4, Pic_Disp(1));
    label(fourth, "", 1140, 2640, 4455, 105).Visible = false;

    // Pic_Disp(2): the issue-list editor, with the issue results over it from a test's start.
    File1.Move(330, 930, 2805, 3210);
    File1.Pattern = "*.ISL";
    Text4.Move(330, 540, 2805, 315);
    // The list's commands, a row of labels two lines high: "ADD ISSUE" and "REMOVE ISSUE"
    // in their bold 9 points are wider than a label, so their second word goes below the
    // first. The row ends where it would with one line, above the name field.
    for (int16_t i = 0; i < 5; ++i) {
        ui::Label& button = LBL_BTN_NOTES.add(i, Pic_Disp(2));
        transparent(label(button, "", 330 + 840 * i, 90, 795, 405), kWhite).Alignment = ui::alignment::Center;
        button.Enabled = i != 1;
    }
    Grid_IssuesTest.Move(4560, 570, 4395, 3195);
    Text2.Move(4560, 3825, 4395, 315);
    transparent(label(Label15.add(1, Pic_Disp(2)), "", 3450, 3855, 1065, 255), kWhite);
    Command14.Move(8850, 60, 345, 315);
    Command14.Caption = "X";
    panel(PNL_IssuesFin, 210, 30, 8985, 4425, kPanelBlue, false);
    Grid_Issues.Move(60, 210, 8895, 3795);
    List1.Visible = false;
    List1.Sorted = true;

    // Pic_Disp(3): the notes toolbar and editor.
    Toolbar1.Move(270, 390, 8775, 390);
    Text3.Move(4350, 30, 4335, 285);
    RTB_ONnotes.Move(240, 840, 8805, 3645);
    transparent(label(Label15.add(3, Pic_Disp(3)), "", 1110, 30, 6975, 285), kWhite);

    // Pic_PNL(2), the report.
    panel(Pic_PNL(2), 2010, 2250, 9165, 4575, kPanelBlue, false);
    RTB1.Move(60, 720, 9105, 3225);
    RTB1.BackColor = kBlack;  // the report writes in white
    RTB1.ForeColor = kWhite;
    transparent(label(Label3, "", 2970, 90, 3375, 285), kWhite);
    transparent(label(LBL_DateTime, "", 840, 390, 7335, 225), kWhite).Alignment = ui::alignment::Center;
    ui::Image& mode_picture = Image2.add(1, Pic_PNL(2));
    mode_picture.Move(30, 30, 645, 615);
    mode_picture.Stretch = true;
    ui::Image& unused_picture = Image2.add(0, Pic_PNL(2));
    unused_picture.Move(8340, 60, 645, 615);
    unused_picture.Stretch = true;
    unused_picture.Visible = false;
    transparent(label(Label8, "", 7350, 4170, 1695, 255), kWhite);
    transparent(label(Label10, "", 180, 4200, 1695, 255), kWhite);
    List2.Move(6780, 750, 2325, 3180);
    List2.Visible = false;
    List2.Enabled = false;

    // Pic_PNL(4), the test database.
    panel(Pic_PNL(4), 1980, 2250, 9195, 4635, kPanelBlue, false);
    TreeView1.Move(150, 420, 8955, 4065);
    TreeView1.SetImageList(&ImageList1);
    transparent(label(Label1, "", 1020, 90, 6975, 285), kWhite);
    Command13.Move(8790, 90, 345, 315);
    Command13.Caption = "X";

    // Pic_PNL(5), the save panel.
    panel(Pic_PNL(5), 1980, 2250, 9195, 4635, kPanelBlue, false);
    transparent(label(Label5, "", 240, 90, 8715, 285), kWhite);
    transparent(label(Label6.add(0, Pic_PNL(5)), "", 240, 540, 2415, 255), kWhite);
    Combo1.Move(240, 810, 4215, 315);
    transparent(label(Label6.add(1, Pic_PNL(5)), "", 4740, 540, 2415, 255), kWhite);
    ui::TextBox& subject = Text1.add(0, Pic_PNL(5));
    subject.Move(4740, 810, 4215, 315);
    subject.Text = "<N/A>";
    RTB_Notes_Final.Move(240, 1260, 8715, 2715);
    Command11.Move(5700, 4080, 1500, 405);
    Command11.Default = true;
    Command12.Move(7455, 4080, 1500, 405);
    Command12.Cancel = true;
    Check1.Move(240, 4140, 3015, 285);
    Check1.Caption = "Save Graphs Details -YES!";
    Check1.Value = ui::checkvalue::Checked;
    Check1.Visible = false;

    // Pic_PNL(7), the message editor.
    panel(Pic_PNL(7), 1980, 2250, 9195, 4695, kPanelBlue, false);
    Grid1.Move(2160, 990, 4425, 2445);
    Grid1.Rows = 19;
    Grid1.Cols = 3;
    Grid1.FixedRows = 1;
    Grid1.FixedCols = 1;
    Grid1.FormatString = "Msg Code:  |  Message Text                | Message Color";
    Txt_NewMsg.Move(2220, 3690, 2985, 285);
    Txt_NewMsg.Text = "";
    transparent(label(Label12, "", 2340, 540, 4125, 345), kWhite).Alignment = ui::alignment::Center;
    transparent(label(Label13, "", 5310, 3720, 1395, 255), kWhite);

    // The action buttons lie below the visible area, disabled: only code presses them. The
    // localisation replaces their captions and fonts at start-up.
    static constexpr const char* kCommandCaptions[10] = {
        "Set Source to MIC", "Set Source to PHONE", "Set test mode to RISK", "Set test mode to LOVE", "Start Test!",
        "Show Graphs",       "Show Profile",        "Show Vorn Mode",        "Save To Database",      "View Database"};
    for (int16_t n = 1; n <= 10; ++n) {
        ui::CommandButton& b = Command(n);
        b.Move(120 + 1080 * ((n - 1) % 5), n <= 5 ? 8010 : 8550, 1035, 495);
        b.Caption = kCommandCaptions[n - 1];
        design_font(b, "MS Sans Serif", 8.25f, true);
        b.Enabled = false;
    }

    // The hidden text menu, on the window's surface under the front panel.
    static constexpr const char* kTextMenu[13] = {
        "Set Source",       "Set Source To PHONE", "Set test mode ", "Set test mode to LOVE", "Start Test!",
        "Show Graphs",      "Show Profile",        "Show Vorn Mode", "Save To Database",      "View Database",
        "Online Test",      "Playback Mode",       "Exit System"};
    for (int16_t i = 0; i < 13; ++i) {
        ui::Label& item = Label11.add(i);
        transparent(label(item, kTextMenu[i], 120, 1260 + 330 * i, 1635, 255), kWhite);
        item.Enabled = false;
    }
    Image4.add(0).Move(60, 1620, 1695, 3555);
    Image4.add(1).Move(120, 1140, 9105, 375);

    // Notes toolbar pictures, the tree's pictures and the lamp sweep.
    for (const char* key : {"Bold", "Italic", "Underline", "Pencil07", "Pencil08", "Pencil10", "Pencil09",
                            "Align Left", "Align Right", "Save", "Print"})
        imlToolbarIcons.Add(key);
    for (const char* key : {"Case", "Test", "recordings"}) ImageList1.Add(key);
    Toolbar1.SetImageList(&imlToolbarIcons);
    for (const char* key : {"Bold", "Italic", "Underline", "Pencil07", "Pencil08", "Pencil10", "Pencil09",
                            "Align Left", "Align Right", "Save", "Print"})
        Toolbar1.Add(key, "", ui::tbrstyle::Default, key);
    Timer1.Interval = 200;
    Timer1.Enabled = false;

    // Menus disabled or hidden at design.
    for (ui::Menu* m : {&M_TestOp, &M_TestFiles, &M_ADV}) m->Enabled = false;
    MNU_KILL.Enabled = false;
    for (ui::Menu* m : {&MNU_SAVE, &m4, &MNU_TECH, &MNU_ABOUTk4v, &MNU_PhoneCon}) m->Visible = false;

    // Front panel first in the z-order, the rest above it.
    GUI1.ZOrder(1);
    for (int16_t i = 0; i < 13; ++i) Label11(i).ZOrder(1);
    resize_ = &add<ui::ReSize>(*this, "ReSize1");
}

MainForm::~MainForm() = default;

ui::CommandButton& MainForm::Command(int16_t number) const {
    ui::CommandButton* const buttons[] = {&Command1, &Command2, &Command3,  &Command4,  &Command5,
                                          &Command6, &Command7, &Command8,  &Command9,  &Command10,
                                          &Command11, &Command12, &Command13, &Command14};
    if (number < 1 || number > 14)
        platform::basic::raise(ui::err::ControlArrayElementMissing,
                               "Control 'Command" + std::to_string(number) + "' doesn't exist");
    return *buttons[number - 1];
}

void MainForm::show_in_front(ui::VisualControl& panel) {
    panel.Visible = true;
    panel.ZOrder(0);
}

}  // namespace mainform
