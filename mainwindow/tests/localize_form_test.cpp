#include "mainwindow/localize_form.h"

#include <gtest/gtest.h>

#include "localisation/ez2_mod.h"
#include "platform/basic/error.h"
#include "mainwindow/tests/main_window_fixture.h"

namespace mainwindow {
namespace {

class LocalizeFormTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        localisation::FR_EZLOC();  // the default table
    }
    mainform::MainForm form_;
};

TEST_F(LocalizeFormTest, TextsAndFontsGoWhereTheSequenceSays) {
    auto& table = localisation::ez2_mod().LocTable;
    table[230].FontSizeText = "825";
    table[219].FontName = "Courier";
    form_.RTB1.SetText("left over");
    form_.IMGsource.FontName = "Unchanged";
    LocalizeForm(form_);

    EXPECT_EQ(form_.Command5.Caption(), text(33));
    EXPECT_EQ(form_.Label11(4).Caption(), text(33));
    EXPECT_EQ(form_.LBL_MSGx(0).Caption(), text(221));
    EXPECT_EQ(form_.LBL_MSGx(4).Caption(), text(221));
    for (int16_t i = 1; i <= 3; ++i) EXPECT_EQ(form_.LBL_MSGx(i).Caption(), text(249));
    EXPECT_EQ(form_.Grid_Issues.FormatString(), text(302));
    EXPECT_EQ(form_.RTB1.Text(), text(242));
    EXPECT_FLOAT_EQ(form_.Command1.FontSize(), 8.25f);
    EXPECT_EQ(form_.Label1.FontName(), table[1].FontName);  // text 1's name, text 219's size
    EXPECT_EQ(form_.IMGsource.ToolTipText(), text(30));
    EXPECT_EQ(form_.IMGsource.FontName(), table[1].FontName);  // the tool tip step changes no font
    EXPECT_EQ(form_.MNU_END.Caption(), text(286));
    EXPECT_EQ(form_.MNU_GOwww.Caption(), text(300));
    EXPECT_EQ(form_.Text4.Text(), text(256));
    EXPECT_EQ(form_.Label14(0).Caption(), text(269));
    // The front panel's captions, set by name.
    EXPECT_EQ(form_.GUI1.Label3.Caption(), text(314));
}

// Every text of the sequence with a caption and a font of its own: each target must show
// the one of its step, and no control of the same name elsewhere may take it.
TEST_F(LocalizeFormTest, EveryTargetShowsTheCaptionAndFontOfItsOwnText) {
    auto& table = localisation::ez2_mod().LocTable;
    auto font_of = [](int n) { return "F" + std::to_string(n); };
    auto size_of = [](int n) { return 8.0f + static_cast<float>(n % 40) * 0.25f; };
    for (int n = 0; n < localisation::kLocTextCount; ++n) {
        auto& row = table[static_cast<size_t>(n)];
        row.ShownText = "T" + std::to_string(n);
        row.FontName = font_of(n);
        row.FontSizeText = std::to_string(static_cast<int>(size_of(n) * 100));
        row.FontBold = static_cast<int16_t>(n % 2 ? -1 : 0);
        row.FontItalic = static_cast<int16_t>(n % 3 ? 0 : -1);
    }
    const float high_sos_size = form_.GUI1.Label3.FontSize();
    const bool high_sos_bold = form_.GUI1.Label3.FontBold();
    LocalizeForm(form_);

    mainform::MainForm& f = form_;
    using A = Apply;
    struct Expected {
        int text;
        ui::Control* control;
        Apply how;
    };
    std::vector<Expected> all = {
        {219, &f.Label1, A::FC},          {30, &f.IMGsource, A::TT},       {31, &f.IMGmode, A::TT},
        {221, &f.LBL_MSGx(0), A::FC},     {222, &f.Command10, A::FC},      {223, &f.Command9, A::FC},
        {224, &f.Command8, A::FC},        {225, &f.Command7, A::FC},       {226, &f.Command6, A::FC},
        {33, &f.Command5, A::FC},         {227, &f.Command4, A::FC},       {228, &f.Command3, A::FC},
        {229, &f.Command2, A::FC},        {230, &f.Command1, A::FC},       {231, &f.LBL_MUTE, A::FC},
        {242, &f.RTB1, A::RT},            {243, &f.Label10, A::FC},        {244, &f.Label8, A::FC},
        {245, &f.Label3, A::FC},          {98, &f.Picture5(2), A::TT},     {246, &f.Picture5(1), A::TT},
        {247, &f.Picture5(0), A::TT},     {117, &f.Lbl_LOve, A::FC},       {248, &f.Label4, A::FC},
        {249, &f.LBL_MSGx(3), A::FC},     {249, &f.LBL_MSGx(2), A::FC},    {249, &f.LBL_MSGx(1), A::FC},
        {221, &f.LBL_MSGx(4), A::FC},     {250, &f.Label7, A::FC},         {251, &f.Label2(3), A::FC},
        {252, &f.Label2(4), A::FC},       {253, &f.Label2(5), A::FC},      {254, &f.RTB_ONnotes, A::RT},
        {255, &f.Label15(3), A::FC},      {256, &f.Text4, A::FT},          {257, &f.Text2, A::FT},
        {258, &f.LBL_BTN_NOTES(4), A::FC}, {259, &f.LBL_BTN_NOTES(3), A::FC}, {260, &f.LBL_BTN_NOTES(2), A::FC},
        {261, &f.LBL_BTN_NOTES(1), A::FC}, {262, &f.LBL_BTN_NOTES(0), A::FC}, {263, &f.Label15(1), A::FC},
        {264, &f.Command12, A::FC},       {19, &f.Command11, A::FC},       {265, &f.Combo1, A::FT},
        {266, &f.Label6(1), A::FC},       {267, &f.Label6(0), A::FC},      {268, &f.Label5, A::FC},
        {134, &f.Label14(3), A::FC},      {132, &f.Label14(2), A::FC},     {131, &f.Label14(1), A::FC},
        {269, &f.Label14(0), A::FC},      {270, &f.Label13, A::FC},        {271, &f.Label12, A::FC},
        {302, &f.Grid_Issues, A::GF},     {303, &f.Grid_IssuesTest, A::GF},
    };
    static constexpr int kTextMenu[13] = {277, 276, 275, 227, 33, 226, 225, 224, 223, 222, 274, 273, 272};
    for (int16_t i = 0; i < 13; ++i) all.push_back({kTextMenu[i], &f.Label11(i), A::FC});
    ui::Menu* const menus[] = {&f.M_TestOp,     &f.M_SetSource,  &f.MNU_SELmic,   &f.MNU_SelPhone, &f.MNU_MIXER,
                               &f.M_SetTestMode, &f.MNU_RISK,     &f.MNU_LOVE,     &f.MNU_END,      &f.M_TestFiles,
                               &f.MNU_SAVE,     &f.MNU_SHDB,     &f.MNU_KILL,     &f.M_ADV,        &f.MNU_LINEmon,
                               &f.MNU_VORN,     &f.MNU_LOCKfalse, &f.MNU_RevPol,  &f.MNU_TECH,     &f.M_About,
                               &f.MNU_ABOUTk4v, &f.MNU_PhoneCon, &f.MNU_GOwww};
    for (int i = 0; i < 23; ++i) all.push_back({278 + i, menus[i], A::MC});

    for (const Expected& e : all) {
        SCOPED_TRACE("text " + std::to_string(e.text) + " on " + e.control->Name());
        const std::string shown = "T" + std::to_string(e.text);
        std::string got;
        if (auto* l = dynamic_cast<ui::Label*>(e.control)) got = l->Caption();
        if (auto* b = dynamic_cast<ui::CommandButton*>(e.control)) got = b->Caption();
        if (auto* t = dynamic_cast<ui::TextBox*>(e.control)) got = t->Text();
        if (auto* c = dynamic_cast<ui::ComboBox*>(e.control)) got = c->Text();
        if (auto* m = dynamic_cast<ui::Menu*>(e.control)) got = m->Caption();
        if (auto* r = dynamic_cast<ui::RichTextBox*>(e.control)) got = r->Text();
        if (auto* g = dynamic_cast<ui::FlexGrid*>(e.control)) got = g->FormatString();
        if (e.how == A::TT) got = dynamic_cast<ui::VisualControl&>(*e.control).ToolTipText();
        EXPECT_EQ(got, shown);
        if (e.how == A::FC || e.how == A::FT || e.how == A::GF) {
            auto& v = dynamic_cast<ui::VisualControl&>(*e.control);
            // Label1's name is text 1's: its step comes before the one that names every font.
            EXPECT_EQ(v.FontName(), font_of(e.text == 219 ? 1 : e.text));
            EXPECT_FLOAT_EQ(v.FontSize(), size_of(e.text));
            EXPECT_EQ(v.FontBold(), e.text % 2 == 1);
            EXPECT_EQ(v.FontItalic(), e.text % 3 == 0);
        }
    }
    // The front panel's own Label3 and Command6 keep what the panel gives them.
    EXPECT_EQ(f.GUI1.Label3.Caption(), "T314");
    EXPECT_NE(f.GUI1.Label3.FontName(), font_of(245));
    EXPECT_FLOAT_EQ(f.GUI1.Label3.FontSize(), high_sos_size);  // "High SOS" keeps its room
    EXPECT_EQ(f.GUI1.Label3.FontBold(), high_sos_bold);
    EXPECT_NE(f.GUI1.Command6.FontName(), font_of(226));
}

TEST_F(LocalizeFormTest, APathFollowsTheContainersAndAMissingStepIsAnError) {
    EXPECT_EQ(&control_at(form_, "Pic_PNL(2)/Label3"), &form_.Label3);
    EXPECT_EQ(&control_at(form_, "GUI1/Picture3/Label3"), &form_.GUI1.Label3);
    EXPECT_EQ(&control_at(form_, "Command6"), &form_.Command6);
    EXPECT_THROW(control_at(form_, "Label3"), platform::basic::Error);
    EXPECT_THROW(control_at(form_, "Pic_PNL(3)/Label3"), platform::basic::Error);
}

TEST_F(LocalizeFormTest, WithBothTablesUnreadableEverythingIsEmptyAndTheSequenceFinishes) {
    localisation::ez2_mod().reset();
    LocalizeForm(form_);
    EXPECT_EQ(form_.MNU_END.Caption(), "");
    EXPECT_EQ(form_.M_TestOp.Caption(), "");
    EXPECT_EQ(form_.Command5.Caption(), "");
    EXPECT_EQ(form_.Grid_IssuesTest.FormatString(), "");  // the last step before the panel's
    EXPECT_EQ(form_.GUI1.Label3.Caption(), "");
}

}  // namespace
}  // namespace mainwindow
