/*
 * Pushes numbered texts and their fonts from the localisation table into the window, driven by two
 * fixed tables. For a control, find fetches one entry, control_at walks a path from the window
 * down to the target, and apply sets the properties that suit its kind. A control that lacks a
 * property raises an error which the surrounding ResumeNext step absorbs, so one failure costs
 * little. The order matters: one font name is first given to the whole window, and the table's
 * steps then replace it where they set a font of their own.
 */
#include "mainwindow/localize_form.h"

#include <algorithm>

#include "localisation/fr_ezloc.h"
#include "platform/basic/error.h"
#include "platform/basic/resume_next.h"

namespace mainwindow {

namespace {

using platform::basic::ResumeNext;

// The five working values each Find look-up overwrites.
struct Found {
    std::string name;
    bool bold = false;
    bool italic = false;
    float size = 0;
    std::string text;
};

// Find fills the five values through its arguments. Name and text are both strings, so swapping
// them would still compile.
Found find(int32_t number) {
    Found f;
    localisation::FR_EZLOC().EZloc1.Find(number, f.name, f.bold, f.italic, f.size, f.text);
    return f;
}

// A property the control does not have: error 438, as the system's late-bound call gives.
[[noreturn]] void unsupported(const ui::Control& c) {
    platform::basic::raise(438, "Object doesn't support this property or method (" + c.Name() + ")");
}

// Gives c as a T or raises 438, so the result needs no null check. Inside a step, a control of the
// wrong kind loses just that one property.
template <class T>
T& as(ui::Control& c) {
    if (auto* t = dynamic_cast<T*>(&c)) return *t;
    unsupported(c);
}

// Font name, bold, italic and size, each its own step.
void apply_font(ResumeNext& rn, ui::Control& c, const Found& f) {
    // In one shared step, a font name the control refuses would also drop bold, italic and size.
    rn.step([&] { as<ui::VisualControl>(c).FontName = f.name; });
    rn.step([&] { as<ui::VisualControl>(c).FontBold = f.bold; });
    rn.step([&] { as<ui::VisualControl>(c).FontItalic = f.italic; });
    rn.step([&] { as<ui::VisualControl>(c).FontSize = f.size; });
}

// A further kind of control with a caption needs its own branch here; otherwise it raises 438, the
// caller's step skips it, and the old caption stays without any message.
void set_caption(ui::Control& c, const std::string& text) {
    if (auto* l = dynamic_cast<ui::Label*>(&c)) {
        l->Caption = text;
    } else if (auto* b = dynamic_cast<ui::CommandButton*>(&c)) {
        b->Caption = text;
    } else {
        unsupported(c);
    }
}

// The same pattern for controls with a Text. For a combo box only Text is set; its list entries
// are not touched.
void set_text(ui::Control& c, const std::string& text) {
    if (auto* t = dynamic_cast<ui::TextBox*>(&c)) {
        t->Text = text;
    } else if (auto* cb = dynamic_cast<ui::ComboBox*>(&c)) {
        cb->Text = text;
    } else {
        unsupported(c);
    }
}

// Runs inside a step of LocalizeForm yet opens more steps on the same rn, so a property that fails
// stops neither the properties after it nor the sequence.
void apply(ResumeNext& rn, ui::Control& c, Apply how, const Found& f) {
    switch (how) {
    case Apply::FC:
        apply_font(rn, c, f);
        rn.step([&] { set_caption(c, f.text); });
        break;
    case Apply::FT:
        apply_font(rn, c, f);
        rn.step([&] { set_text(c, f.text); });
        break;
    case Apply::TT: rn.step([&] { as<ui::VisualControl>(c).ToolTipText = f.text; }); break;
    case Apply::MC: rn.step([&] { as<ui::Menu>(c).Caption = f.text; }); break;
    case Apply::RT: {
        // The selection has to cover the whole content before the SetSel calls, which format only
        // what is selected: for a text of 40 bytes, SelStart is 0 and SelLength 40.
        rn.step([&] { as<ui::RichTextBox>(c).SelStart = 0; });
        rn.step([&] {
            auto& rtb = as<ui::RichTextBox>(c);
            rtb.SelLength = static_cast<int32_t>(rtb.Text().size());
        });
        rn.step([&] { as<ui::RichTextBox>(c).SetSelFontName(f.name); });
        rn.step([&] { as<ui::RichTextBox>(c).SetSelBold(f.bold); });
        rn.step([&] { as<ui::RichTextBox>(c).SetSelItalic(f.italic); });
        rn.step([&] { as<ui::RichTextBox>(c).SetSelFontSize(f.size); });
        // The new text comes last, as the selection above was measured on the old one.
        rn.step([&] { as<ui::RichTextBox>(c).SetText(f.text); });
        break;
    }
    case Apply::GF:
        apply_font(rn, c, f);
        rn.step([&] { as<ui::FlexGrid>(c).FormatString = f.text; });
        break;
    }
}

ui::Control& target(mainform::MainForm& form, const LocalizeTarget& t) { return control_at(form, t.path); }

// Every control the window holds, the window's own surface first.
void visit_all(ui::Control& c, const std::function<void(ui::Control&)>& fn) {
    // A parent is visited before its children, depth first.
    fn(c);
    for (ui::Control* child : c.children()) visit_all(*child, fn);
}

}  // namespace

// Splits the path at each slash and goes down one level per part. In "Pic_Disp(1)/Pic_Vorn/Label4"
// the first slash is at 11, so the first part is "Pic_Disp(1)", looked up as Pic_Disp with index
// 1; the next part starts at 12. The last part ends at 27, the path's length, so from becomes 28
// and the loop stops.
ui::Control& control_at(ui::Control& top, const std::string& path) {
    ui::Control* c = &top;
    size_t from = 0;
    while (from <= path.size()) {
        // With no further slash, find gives npos, and the min turns that into the end of the path.
        const size_t slash = std::min(path.find('/', from), path.size());
        std::string name = path.substr(from, slash - from);
        int16_t index = ui::kNoIndex;
        const size_t open = name.find('(');
        if (open != std::string::npos) {
            // std::stoi stops at the closing parenthesis, so "1)" gives 1. It throws when no
            // number follows the opening one.
            index = static_cast<int16_t>(std::stoi(name.substr(open + 1)));
            name.resize(open);
        }
        // Each part is sought among the children of the one before, so a path must name every
        // container on the way down.
        c = c->child(name, index);
        if (!c) platform::basic::raise(ui::err::ControlArrayElementMissing, "No control " + path);
        from = slash + 1;
    }
    return *c;
}

// Built on the first call and then shared by reference. A nested control or menu item is written
// with all its parents. Some numbers serve two steps: 222 goes to both Command10 and Label11(9),
// so a change to that text shows in both places.
const std::vector<LocalizeStep>& localize_steps() {
    using A = Apply;
    static const std::vector<LocalizeStep> steps = {
        {30, A::TT, {{"Picture2/IMGsource"}}},
        {31, A::TT, {{"Picture2/IMGmode"}}},
        {221, A::FC, {{"Picture1/LBL_MSGx(0)"}}},
        {222, A::FC, {{"Command10"}}},
        {223, A::FC, {{"Command9"}}},
        {224, A::FC, {{"Command8"}}},
        {225, A::FC, {{"Command7"}}},
        {226, A::FC, {{"Command6"}}},
        {33, A::FC, {{"Command5"}}},
        {227, A::FC, {{"Command4"}}},
        {228, A::FC, {{"Command3"}}},
        {229, A::FC, {{"Command2"}}},
        {230, A::FC, {{"Command1"}}},
        {231, A::FC, {{"PIC_WAVE/LBL_MUTE"}}},
        {242, A::RT, {{"Pic_PNL(2)/RTB1"}}},
        {243, A::FC, {{"Pic_PNL(2)/Label10"}}},
        {244, A::FC, {{"Pic_PNL(2)/Label8"}}},
        {245, A::FC, {{"Pic_PNL(2)/Label3"}}},
        {98, A::TT, {{"Pnl_Love(0)/Picture5(2)"}}},
        {246, A::TT, {{"Pnl_Love(0)/Picture5(1)"}}},
        {247, A::TT, {{"Pnl_Love(0)/Picture5(0)"}}},
        {117, A::FC, {{"Pnl_Love(0)/Lbl_LOve"}}},
        {248, A::FC, {{"Pic_Disp(1)/Pic_Vorn/Label4"}}},
        {249, A::FC, {{"Pic_Disp(1)/Pic_Vorn/LBL_MSGx(3)"}, {"Pic_Disp(1)/Pic_Vorn/LBL_MSGx(2)"}, {"Pic_Disp(1)/Pic_Vorn/LBL_MSGx(1)"}}},
        {221, A::FC, {{"Pic_Disp(1)/LBL_MSGx(4)"}}},
        {250, A::FC, {{"Pic_Disp(1)/Label7"}}},
        {251, A::FC, {{"Pic_Disp(1)/Label2(3)"}}},
        {252, A::FC, {{"Pic_Disp(1)/Label2(4)"}}},
        {253, A::FC, {{"Pic_Disp(1)/Label2(5)"}}},
        {254, A::RT, {{"Pic_Disp(3)/RTB_ONnotes"}}},
        {255, A::FC, {{"Pic_Disp(3)/Label15(3)"}}},
        {256, A::FT, {{"Pic_Disp(2)/Text4"}}},
        {257, A::FT, {{"Pic_Disp(2)/Text2"}}},
        {258, A::FC, {{"Pic_Disp(2)/LBL_BTN_NOTES(4)"}}},
        {259, A::FC, {{"Pic_Disp(2)/LBL_BTN_NOTES(3)"}}},
        {260, A::FC, {{"Pic_Disp(2)/LBL_BTN_NOTES(2)"}}},
        {261, A::FC, {{"Pic_Disp(2)/LBL_BTN_NOTES(1)"}}},
        {262, A::FC, {{"Pic_Disp(2)/LBL_BTN_NOTES(0)"}}},
        {263, A::FC, {{"Pic_Disp(2)/Label15(1)"}}},
        {264, A::FC, {{"Pic_PNL(5)/Command12"}}},
        {19, A::FC, {{"Pic_PNL(5)/Command11"}}},
        {265, A::FT, {{"Pic_PNL(5)/Combo1"}}},
        {266, A::FC, {{"Pic_PNL(5)/Label6(1)"}}},
        {267, A::FC, {{"Pic_PNL(5)/Label6(0)"}}},
        {268, A::FC, {{"Pic_PNL(5)/Label5"}}},
        {134, A::FC, {{"Pic_Disp(0)/Label14(3)"}}},
        {132, A::FC, {{"Pic_Disp(0)/Label14(2)"}}},
        {131, A::FC, {{"Pic_Disp(0)/Label14(1)"}}},
        {269, A::FC, {{"Pic_Disp(0)/Label14(0)"}}},
        {270, A::FC, {{"Pic_PNL(7)/Label13"}}},
        {271, A::FC, {{"Pic_PNL(7)/Label12"}}},
        {272, A::FC, {{"Label11(12)"}}},
        {273, A::FC, {{"Label11(11)"}}},
        {274, A::FC, {{"Label11(10)"}}},
        {222, A::FC, {{"Label11(9)"}}},
        {223, A::FC, {{"Label11(8)"}}},
        {224, A::FC, {{"Label11(7)"}}},
        {225, A::FC, {{"Label11(6)"}}},
        {226, A::FC, {{"Label11(5)"}}},
        {33, A::FC, {{"Label11(4)"}}},
        {227, A::FC, {{"Label11(3)"}}},
        {275, A::FC, {{"Label11(2)"}}},
        {276, A::FC, {{"Label11(1)"}}},
        {277, A::FC, {{"Label11(0)"}}},
        {278, A::MC, {{"M_TestOp"}}},
        {279, A::MC, {{"M_TestOp/M_SetSource"}}},
        {280, A::MC, {{"M_TestOp/M_SetSource/MNU_SELmic"}}},
        {281, A::MC, {{"M_TestOp/M_SetSource/MNU_SelPhone"}}},
        {282, A::MC, {{"M_TestOp/M_SetSource/MNU_MIXER"}}},
        {283, A::MC, {{"M_TestOp/M_SetTestMode"}}},
        {284, A::MC, {{"M_TestOp/M_SetTestMode/MNU_RISK"}}},
        {285, A::MC, {{"M_TestOp/M_SetTestMode/MNU_LOVE"}}},
        {286, A::MC, {{"M_TestOp/MNU_END"}}},
        {287, A::MC, {{"M_TestFiles"}}},
        {288, A::MC, {{"M_TestFiles/MNU_SAVE"}}},
        {289, A::MC, {{"M_TestFiles/MNU_SHDB"}}},
        {290, A::MC, {{"M_TestFiles/MNU_KILL"}}},
        {291, A::MC, {{"M_ADV"}}},
        {292, A::MC, {{"M_ADV/MNU_LINEmon"}}},
        {293, A::MC, {{"M_ADV/MNU_VORN"}}},
        {294, A::MC, {{"M_ADV/MNU_LOCKfalse"}}},
        {295, A::MC, {{"M_ADV/MNU_RevPol"}}},
        {296, A::MC, {{"M_ADV/MNU_TECH"}}},
        {297, A::MC, {{"M_About"}}},
        {298, A::MC, {{"M_About/MNU_ABOUTk4v"}}},
        {299, A::MC, {{"M_About/MNU_PhoneCon"}}},
        {300, A::MC, {{"M_About/MNU_GOwww"}}},
        {302, A::GF, {{"Pic_Disp(2)/PNL_IssuesFin/Grid_Issues"}}},
        {303, A::GF, {{"Pic_Disp(2)/Grid_IssuesTest"}}},
    };
    return steps;
}

// The variable names go to SetVariable unchanged, so they must match the front panel's own names
// exactly.
const std::vector<PanelCaption>& panel_captions() {
    static const std::vector<PanelCaption> captions = {
        {304, "Txt_PrepIssues"}, {305, "txt_DataBase"}, {307, "txt_SetSource"}, {308, "txt_SetMode"},
        {309, "txt_Bdisplay"},   {310, "txt_Adisplay"}, {311, "txt_Idisplay"},  {312, "txt_NotesMode"},
        {313, "txt_GenStress"},  {314, "txt_HighSOS"},  {316, "txt_SaveTest"},  {104, "BTN_Recording"},
    };
    return captions;
}

// Nothing is remembered between calls: a second call looks up every text again and sets it again.
void LocalizeForm(mainform::MainForm& form) {
    ResumeNext rn;
    // The first reference creates the localisation window hidden, which loads the table.
    rn.step([] { localisation::FR_EZLOC().Hide(); });

    // Label1 takes its full font and caption here. The walk in the next step then replaces its
    // font name, while its bold, italic and size stay as text 219 gave them.
    rn.step([&] {
        const Found f = find(219);
        apply(rn, form.Label1, Apply::FC, f);
    });
    rn.step([&] {
        // Only the font name of text 1: every control of the window, then the front panel's.
        const Found f = find(1);
        // If the look-up of text 1 raises, the outer step ends before this walk and no font name
        // changes. Controls that are not a VisualControl are passed over without an error.
        visit_all(form, [&](ui::Control& c) {
            if (auto* v = dynamic_cast<ui::VisualControl*>(&c)) rn.step([&] { v->FontName = f.name; });
        });
        rn.step([&] { form.GUI1.SetFont(f.name); });
    });
    // Must follow the walk above, which would otherwise overwrite the font names set here. Targets
    // of TT and MC steps get no font from their own text.
    for (const LocalizeStep& step : localize_steps()) {
        // Made anew for each step, so a failed look-up leaves empty values and not the previous
        // step's text. The targets are still given those values.
        Found f;
        rn.step([&] { f = find(step.text); });
        // Finding the control is part of the step, so a path that leads nowhere skips that target
        // and the others of the same text still get theirs.
        for (const LocalizeTarget& t : step.targets) rn.step([&] { apply(rn, target(form, t), step.apply, f); });
    }
    for (const PanelCaption& c : panel_captions()) {
        rn.step([&] {
            // Only the text is fetched, without a font. Look-up and assignment share one step, so
            // when the look-up raises, the panel's variable is left alone.
            const std::string text = localisation::FR_EZLOC().EZloc1.SFind(c.text);
            form.GUI1.SetVariable(c.variable, platform::basic::Variant(text));
        });
    }
}

}  // namespace mainwindow
