// FR_K4Vmain's controls, built in code from the window's layout: the front panel over the
// whole client area, the decision strip with its eleven lamps, the source and mode pictures,
// the wave picture, the LOVE panel, the display panels Pic_Disp(0..3) and the panels
// Pic_PNL(2, 4, 5, 7) that overlap in one display area, the caption strip, the hidden action
// buttons and text menu, and the menus. Only the model: the handlers live in mainwindow/,
// and the test run and the test database write into these controls. Places and sizes are twips.
#pragma once

#include "display/gui.h"
#include "display/label_effect.h"
#include "display/multi_graph.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/control_array.h"
#include "platform/ui/file_list_box.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/image.h"
#include "platform/ui/image_list.h"
#include "platform/ui/label.h"
#include "platform/ui/line.h"
#include "platform/ui/list_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/movie.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/resize_control.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/shape.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"

namespace mainform {

namespace ui = platform::ui;

class MainForm : public ui::Form {
public:
    static constexpr const char* kDesignCaption = "Tavrix PRO!";
    static constexpr float kWidth = 11430;
    // The design height, 7875, counts a thinner title and menu bar than this desktop's; the
    // window is made tall enough that its inside holds the whole front panel, with the
    // caption strip at its foot.
    static constexpr float kPanelHeight = 7905;
    // Lamps of the decision strip.
    static constexpr int16_t kLamps = 11;
    static constexpr int16_t kMiddleLamp = 5;

    MainForm();
    ~MainForm() override;

    // The action button Command<number>, 1..14; error 340 for any other number.
    ui::CommandButton& Command(int16_t number) const;

    // On the window.
    display::GUI& GUI1;
    display::LabelEffect& LabelEffect1;
    ui::PictureBox& Picture1;  // the decision strip
    ui::PictureBox& Picture2;  // the source and mode pictures
    ui::PictureBox& PIC_WAVE;  // the wave of each scored segment
    ui::ControlArray<ui::PictureBox> Pnl_Love{*this, "Pnl_Love"};
    ui::ControlArray<ui::PictureBox> Pic_Disp{*this, "Pic_Disp"};
    ui::ControlArray<ui::PictureBox> Pic_PNL{*this, "Pic_PNL"};
    // The hidden action buttons (below the visible area, pressed only by code through
    // their Value; localisation gives them captions).
    ui::CommandButton& Command1;  // source: the microphone
    ui::CommandButton& Command2;  // source: the phone line
    ui::CommandButton& Command3;  // test mode RISK
    ui::CommandButton& Command4;  // test mode LOVE
    ui::CommandButton& Command5;  // start or stop the test
    ui::CommandButton& Command6;  // show the issues display (as Command8)
    ui::CommandButton& Command7;  // show the profile report
    ui::CommandButton& Command8;  // show the issues display (as Command6)
    ui::CommandButton& Command9;  // open the save panel with the test's notes
    ui::CommandButton& Command10;  // open the test database
    ui::ControlArray<ui::Label> Label11{*this, "Label11"};  // the hidden text menu
    ui::ControlArray<ui::Image> Image4{*this, "Image4"};  // hot areas that reset the text menu's highlight
    ui::CommonDialog& CMDLG1;
    ui::ImageList& imlToolbarIcons;
    ui::Timer& Timer1;  // the lamp sweep

    // The decision strip and the Vorn captions.
    // LBL_MSGx(0) the decision caption in the strip, (1..3) the Vorn layers' captions on
    // Pic_Vorn, (4) a hidden one on Pic_Disp(1).
    ui::ControlArray<ui::Label> LBL_MSGx{*this, "LBL_MSGx"};
    ui::ControlArray<ui::Shape> Shape1{*this, "Shape1"};  // the eleven lamps

    // Source and mode.
    ui::Image& IMGmode;
    ui::Image& IMGsource;

    // The wave picture.
    ui::Label& LBL_MUTE;  // "- MUTED! -"

    // The LOVE panel.
    ui::Movie& Flash1;
    ui::Label& Lbl_LOve;  // the LOVE read-out
    ui::ControlArray<ui::PictureBox> Picture5{*this, "Picture5"};  // the three LOVE bars' frames
    ui::ControlArray<ui::Shape> Shape3{*this, "Shape3"};  // the three LOVE bars

    // Pic_Disp(0), the bars.
    ui::ControlArray<ui::PictureBox> Picture3{*this, "Picture3"};  // the four bars' frames
    ui::ControlArray<ui::Shape> Shape2{*this, "Shape2"};  // the four bars (width = value)
    ui::ControlArray<ui::Label> Lbl_Bar_Val{*this, "Lbl_Bar_Val"};  // the bars' values, "112%"
    ui::ControlArray<ui::Label> Label14{*this, "Label14"};  // the bars' names
    ui::ControlArray<ui::Line> Line1{*this, "Line1"};  // the bars' scale marks

    // Pic_Disp(1), graphs and parameters.
    display::MultiGraph& MultiGraph1;
    ui::ControlArray<ui::Label> Label2{*this, "Label2"};  // (3..5) the graph's band names
    ui::Label& Label7;  // the graph's legend box
    ui::PictureBox& Picture4;  // the box of parameter read-outs
    ui::ControlArray<ui::Label> Label16{*this, "Label16"};  // the twelve read-outs, "SPT:" … "THINK:"
    ui::Label& Label17;  // the calibration values, under the read-outs
    ui::PictureBox& Pic_Vorn;  // the Vorn layers' panel
    ui::Label& Label4;  // Pic_Vorn's title

    // Pic_Disp(2), the issues.
    ui::FileListBox& File1;  // the issue lists (*.ISL) in the program's folder
    ui::TextBox& Text4;  // the issue list's name
    ui::ControlArray<ui::Label> LBL_BTN_NOTES{*this, "LBL_BTN_NOTES"};  // the issue editor's five buttons
    ui::FlexGrid& Grid_IssuesTest;  // the issue list being edited
    ui::TextBox& Text2;  // the edited issue's text
    ui::ControlArray<ui::Label> Label15{*this, "Label15"};  // (1) Text2's heading, (3) the notes' title
    ui::CommandButton& Command14;  // "X": closes the issue results
    ui::PictureBox& PNL_IssuesFin;  // the issue results of the test, over the editor
    ui::FlexGrid& Grid_Issues;  // the issue results
    ui::ListBox& List1;  // hidden: the sorted issue ranking

    // Pic_Disp(3), the notes.
    ui::Toolbar& Toolbar1;  // the notes editor's buttons
    ui::TextBox& Text3;  // the notes file's path
    ui::RichTextBox& RTB_ONnotes;  // the notes taken during the test

    // Pic_PNL(2), the report.
    ui::RichTextBox& RTB1;  // the report text
    ui::Label& Label3;  // the report's title
    ui::Label& LBL_DateTime;
    ui::ControlArray<ui::Image> Image2{*this, "Image2"};  // (1) the test's mode picture; (0) hidden
    ui::Label& Label8;  // closes the report panel
    ui::Label& Label10;  // "print": its Tag names the selected database entry ("17", "17W")
    ui::ListBox& List2;  // hidden: the issue log

    // Pic_PNL(4), the test database.
    ui::ImageList& ImageList1;
    ui::TreeView& TreeView1;  // cases and recordings
    ui::Label& Label1;  // the database panel's title
    ui::CommandButton& Command13;  // "X": closes the database panel

    // Pic_PNL(5), the save panel.
    ui::ComboBox& Combo1;  // the case tag, from the tags already saved
    ui::ControlArray<ui::TextBox> Text1{*this, "Text1"};  // (0) the subject's name
    ui::RichTextBox& RTB_Notes_Final;  // the notes saved with the test
    ui::CommandButton& Command11;  // Save (the panel's Default)
    ui::CommandButton& Command12;  // Cancel (the panel's Cancel)
    ui::CheckBox& Check1;  // hidden, checked: save the graphs with the test
    ui::Label& Label5;  // the save panel's title
    ui::ControlArray<ui::Label> Label6{*this, "Label6"};  // headings of the case tag and the subject

    // Pic_PNL(7), the message editor.
    ui::FlexGrid& Grid1;  // the decision messages: code, text, colour
    ui::TextBox& Txt_NewMsg;  // the chosen message's new text
    ui::Label& Label12;  // the message editor's title
    ui::Label& Label13;  // keeps the edited messages, writes TVXcol.INI and closes the editor

    // The menus.
    ui::Menu& M_TestOp;
    ui::Menu& M_SetSource;
    ui::Menu& MNU_SELmic;
    ui::Menu& MNU_SelPhone;
    ui::Menu& MNU_MIXER;
    ui::Menu& M_SetTestMode;
    ui::Menu& MNU_RISK;
    ui::Menu& MNU_LOVE;
    ui::Menu& m1;
    ui::Menu& MNU_END;
    ui::Menu& M_TestFiles;
    ui::Menu& MNU_SAVE;
    ui::Menu& MNU_SHDB;
    ui::Menu& MNU_KILL;
    ui::Menu& M_ADV;
    ui::Menu& MNU_LINEmon;
    ui::Menu& m3;
    ui::Menu& MNU_VORN;
    ui::Menu& MNU_LOCKfalse;
    ui::Menu& m4;
    ui::Menu& MNU_RevPol;
    ui::Menu& MNU_TECH;
    ui::Menu& M_About;
    ui::Menu& MNU_ABOUTk4v;
    ui::Menu& MNU_PhoneCon;
    ui::Menu& MNU_GOwww;

    // Scales every control with the window; built last, over the finished layout.
    ui::ReSize& ReSize1() { return *resize_; }

    // Shows a panel of the display area in front of the others; the others stay as they are.
    static void show_in_front(ui::VisualControl& panel);

private:
    ui::ReSize* resize_ = nullptr;
};

}  // namespace mainform
