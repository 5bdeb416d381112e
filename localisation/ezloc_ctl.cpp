/*
 * Serves numbered texts, fonts and rich-text documents from the shared tables that ez2_mod()
 * returns, and moves those tables to and from a file. The look-ups also write a status into
 * Label2. The panel works in steps: a scan picks a window, gather_form hands its texts to tool_
 * and lists them in List1, Command4_Click merges them into the shared tables and shows the
 * generated routine, and Command6_Click saves that routine. Picture2.Tag carries the routine's
 * file name from the gathering step to the later two.
 */
#include "localisation/ezloc_ctl.h"

#include <algorithm>

#include "localisation/loc_file.h"
#include "platform/basic/boolean.h"
#include "platform/basic/error.h"
#include "platform/basic/number_text.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/frame.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/option_button.h"
#include "platform/ui/toolbar.h"

namespace localisation {

namespace ui = platform::ui;
using platform::basic::ResumeNext;

namespace {

constexpr const char* kCrLf = "\r\n";

// Accepts 0 to count - 1: with kLocTextCount at 1001, number 1000 passes while 1001 and -1 do not.
bool in_range(int32_t n, int32_t count) { return n >= 0 && n < count; }

// Adds a captioned child and returns a reference to it, so that the constructor can bind its
// reference members in the initializer list.
template <class T>
T& make(ui::Control& parent, const char* name, const char* caption) {
    T& c = parent.add<T>(name);
    c.Caption = caption;
    return c;
}

// The Caption of the kinds that have one, or nullptr.
const ui::Prop<std::string>* caption_of(ui::Control& c) {
    // The pointer refers to the control's own member, so it is good only while the control exists.
    // The casts are tried in turn, and a control of no listed kind falls through to nullptr.
    if (auto* x = dynamic_cast<ui::Label*>(&c)) return &x->Caption;
    if (auto* x = dynamic_cast<ui::CommandButton*>(&c)) return &x->Caption;
    if (auto* x = dynamic_cast<ui::CheckBox*>(&c)) return &x->Caption;
    if (auto* x = dynamic_cast<ui::OptionButton*>(&c)) return &x->Caption;
    if (auto* x = dynamic_cast<ui::Frame*>(&c)) return &x->Caption;
    if (auto* x = dynamic_cast<ui::Menu*>(&c)) return &x->Caption;
    if (auto* x = dynamic_cast<ui::Form*>(&c)) return &x->Caption;
    return nullptr;
}

// The Text of the kinds that have one.
bool text_of(ui::Control& c, std::string& text) {
    // On a match the text is copied out, even when it is empty. Otherwise the result is false and
    // the caller's string stays untouched, so the result and not the string tells whether the
    // control has a Text.
    if (auto* x = dynamic_cast<ui::TextBox*>(&c)) {
        text = x->Text();
        return true;
    }
    if (auto* x = dynamic_cast<ui::ComboBox*>(&c)) {
        text = x->Text();
        return true;
    }
    if (auto* x = dynamic_cast<ui::ListBox*>(&c)) {
        text = x->Text();
        return true;
    }
    if (auto* x = dynamic_cast<ui::RichTextBox*>(&c)) {
        text = x->Text();
        return true;
    }
    return false;
}

// Every control of the window, containers before what they hold. The parts inside a
// component (the front panel, this panel) are the component's own, not the window's.
void collect(ui::Control& parent, std::vector<ui::Control*>& out) {
    // Each container is pushed before the recursion into it, so a frame holding two labels gives
    // frame, first label, second label. Only the four kinds tested here are entered, which is what
    // keeps a component's inner parts out.
    for (ui::Control* c : parent.children()) {
        out.push_back(c);
        if (dynamic_cast<ui::PictureBox*>(c) || dynamic_cast<ui::Frame*>(c) || dynamic_cast<ui::Menu*>(c) ||
            dynamic_cast<ui::Toolbar*>(c)) {
            collect(*c, out);
        }
    }
}

}  // namespace

// Members are initialised in the order the header declares them, so Picture1 and Picture2 must
// stay declared before the controls that are added to them. Those controls are children of the two
// boxes and so appear and vanish with them.
EZloc_CTL::EZloc_CTL(std::string name)
    : VisualControl(std::move(name)),
      Label1(make<ui::Label>(*this, "Label1", "Local File Name")),
      Text1(add<ui::TextBox>("Text1")),
      Command1(make<ui::CommandButton>(*this, "Command1", "Load File")),
      Command2(make<ui::CommandButton>(*this, "Command2", "Save File")),
      Label2(make<ui::Label>(*this, "Label2", "Current Text: N/A")),
      Command3(make<ui::CommandButton>(*this, "Command3", "Scan Form Objects")),
      Command7(make<ui::CommandButton>(*this, "Command7", "Scan Project")),
      List2(add<ui::ListBox>("List2")),
      Picture1(add<ui::PictureBox>("Picture1")),
      List1(Picture1.add<ui::ListBox>("List1")),
      Command4(make<ui::CommandButton>(Picture1, "Command4", "Add To Localizer")),
      Picture2(add<ui::PictureBox>("Picture2")),
      RTB2(Picture2.add<ui::RichTextBox>("RTB2")),
      Command6(make<ui::CommandButton>(Picture2, "Command6", "Save TXT file")),
      Command5(make<ui::CommandButton>(Picture2, "Command5", "Close")) {
    Label1.Alignment = ui::alignment::Center;
    Text1.Text = "";
    RTB2.MultiLine = true;
    Picture1.Visible = false;
    Picture2.Visible = false;

    // The handlers capture this, so the component must stay at the same address for as long as its
    // controls can raise events.
    Command1.Click.connect([this] { Command1_Click(); });
    Command2.Click.connect([this] { Command2_Click(); });
    Command3.Click.connect([this] { Command3_Click(); });
    Command7.Click.connect([this] { Command7_Click(); });
    List2.Click.connect([this] { List2_Click(); });
    List1.DblClick.connect([this] { List1_DblClick(); });
    Command4.Click.connect([this] { Command4_Click(); });
    Command6.Click.connect([this] { Command6_Click(); });
    Command5.Click.connect([this] { Command5_Click(); });
}

// --- look-ups and the file -------------------------------------------------------------

float EZloc_CTL::font_size_of(const std::string& size_text) {
    if (size_text.empty()) return 8.0f;
    // The number is stored in the single-precision size first: beyond its range that overflows.
    float size = platform::basic::csng(platform::basic::val(size_text));
    // Exactly 100 is still taken as points: "100" gives 100, while "825" gives 8.25.
    if (size > 100) size /= 100;
    return size;
}

std::string EZloc_CTL::GETrtf(int32_t RTFid) {
    if (!in_range(RTFid, kRtfCount)) return {};
    const RtfRecord& doc = ez2_mod().RtfTable[RTFid];
    Label2.Caption = "RTF loaded: " + doc.RtfName;
    return doc.RtfText;
}

std::string EZloc_CTL::Find(int32_t LOCID, std::string& Fname, bool& Fbold, bool& Fitalic, float& Fsize,
                            std::string& LText) {
    // Each step runs under its own guard, so a failure in one leaves the later ones to run. This
    // is how a bad size text still lets the text itself through.
    ResumeNext rn;
    if (in_range(LOCID, kLocTextCount)) {
        const LocRecord& rec = ez2_mod().LocTable[LOCID];
        rn.step([&] {
            Fbold = platform::basic::is_true(rec.FontBold);
            Fitalic = platform::basic::is_true(rec.FontItalic);
            Fname = rec.FontName;
        });
        // A size text too large for a number leaves the caller's size as it was.
        rn.step([&] { Fsize = font_size_of(rec.FontSizeText); });
        rn.step([&] { LText = rec.ShownText; });
    }
    rn.step([&] {
        Label2.Caption =
            "Text No.:" + std::to_string(LOCID) + kCrLf + "> Font Name:" + Fname + kCrLf + "'" + LText + "'";
    });
    // LText is both input and output: for a number out of range it still holds the caller's text,
    // which thus serves as the default.
    return LText;
}

std::string EZloc_CTL::SFind(int32_t LOCID) {
    // The check comes before any table access or change to Label2, so a refused number leaves the
    // status as it was. text_or_empty relies on this error to answer with an empty string.
    if (!in_range(LOCID, kLocTextCount)) platform::basic::raise(platform::basic::err::SubscriptOutOfRange);
    std::string text = ez2_mod().LocTable[LOCID].ShownText;
    Label2.Caption = "Text No.:" + std::to_string(LOCID) + kCrLf + "(Short)";
    return text;
}

std::string EZloc_CTL::LoadLocalFile(const std::string& FileName, LocFileReach* reach) {
    std::string failure = load_loc_file(FileName, ez2_mod(), reach);
    // The name is shown even when the load failed, and SaveLocalFile later falls back on it when
    // it is given none.
    Text1.Text = FileName;
    return failure;
}

std::string EZloc_CTL::SaveLocalFile(std::string& FileName) {
    if (FileName.empty()) FileName = Text1.Text();
    if (FileName.empty()) return "No file name given for the text table";
    return save_loc_file(FileName, ez2_mod());
}

// --- the developer panel -----------------------------------------------------------------

void EZloc_CTL::Command1_Click() {
    if (Text1.Text().empty()) return;
    const std::string failure = LoadLocalFile(Text1.Text());
    if (!failure.empty()) ui::MsgBox("ERROR:" + failure);
}

void EZloc_CTL::Command2_Click() {
    if (Text1.Text().empty()) return;
    // SaveLocalFile takes its name by reference and may change it, so it gets a local copy, which
    // the success message then shows.
    std::string name = Text1.Text();
    const std::string failure = SaveLocalFile(name);
    if (!failure.empty()) {
        ui::MsgBox("ERROR:" + failure);
    } else {
        ui::MsgBox("Loc. File saved OK! (" + name + ")");
    }
}

std::vector<ui::Form*> EZloc_CTL::loaded_forms() const {
    // A list supplied through set_loaded_forms replaces the search entirely, and its order is kept
    // as given.
    if (loaded_forms_) return loaded_forms_();
    std::vector<ui::Form*> loaded;
    for (ui::Form* f : ui::Form::Forms()) {
        if (f->loaded()) loaded.push_back(f);
    }
    return loaded;
}

ui::Form* EZloc_CTL::host_form() const {
    // Climbs from the direct container outwards and stops at the nearest form, so the component
    // may sit inside frames or picture boxes. Without a form above it the result is nullptr, which
    // Command3_Click reports.
    for (ui::Control* c = Container(); c; c = c->Container()) {
        if (auto* f = dynamic_cast<ui::Form*>(c)) return f;
    }
    return nullptr;
}

void EZloc_CTL::Command7_Click() {
    // Names are added in the order of loaded_forms(), because List2_Click uses the line number as
    // an index into that same list.
    for (ui::Form* f : loaded_forms()) List2.AddItem(f->Name());
}

void EZloc_CTL::Command3_Click() {
    Picture1.Visible = true;
    ui::Form* host = host_form();
    if (!host) {
        ui::MsgBox("Error while setting Form!");
        return;
    }
    gather_form(*host);
}

void EZloc_CTL::List2_Click() {
    Picture1.Visible = true;
    const int32_t line = List2.ListIndex();
    // The forms are asked for again at each click, so no form pointer is kept between clicks. The
    // test below covers no chosen line, an index past the end and a null entry in a supplied list.
    const std::vector<ui::Form*> forms = loaded_forms();
    if (line < 0 || line >= int32_t(forms.size()) || !forms[size_t(line)]) {
        ui::MsgBox("Error while setting Form!");
        return;
    }
    gather_form(*forms[size_t(line)]);
}

void EZloc_CTL::gather_form(ui::Form& form) {
    // For a form named FR_EZLOC the tag becomes "FR_EZLOC.TXT". Command4_Click passes it to the
    // tool and Command6_Click uses it as the file name, so it has to be set before either runs.
    Picture2.Tag = form.Name() + ".TXT";
    std::vector<ui::Control*> controls;
    collect(form, controls);

    int32_t left_out = 0;
    // Builds one entry from a text and its control and offers it to the tool. It is called once
    // for each property, so one control can give two entries with the same path.
    auto gather = [&](const std::string& text, const char* property, const std::string& path, ui::Control& c) {
        LocRecord entry;
        // Both texts start out equal; OrigText remains as the key when ShownText is translated.
        entry.OrigText = text;
        entry.ShownText = text;
        entry.ControlPath = path;
        entry.PropertyName = property;
        // A control without a font (a menu) gives an entry without one.
        if (auto* v = dynamic_cast<ui::VisualControl*>(&c)) {
            entry.FontName = v->FontName();
            // The record stores booleans as -1 or 0, and Find turns them back with is_true.
            entry.FontBold = platform::basic::to_bool16(v->FontBold());
            entry.FontItalic = platform::basic::to_bool16(v->FontItalic());
            entry.FontSizeText = platform::basic::general_number(v->FontSize());
        }
        // A refused entry is counted and gets no line in List1, since List1_DblClick hands the
        // line number to the tool as the entry's number.
        if (!tool_.gather(entry)) {
            ++left_out;
            return;
        }
        List1.AddItem(text);
    };

    for (ui::Control* c : controls) {
        std::string path = form.Name() + "." + c->Name();
        // The index tells the members of a control array apart, as they share one name:
        // "Form.Lbl_DMSG(3)".
        if (c->in_array()) path += "(" + std::to_string(c->Index()) + ")";
        std::string text;
        // A control gives its Caption or else its Text, not both. An empty caption or text is
        // still offered to the tool, whereas an empty tooltip is skipped below.
        if (const ui::Prop<std::string>* caption = caption_of(*c)) {
            gather(caption->get(), "Caption", path, *c);
        } else if (text_of(*c, text)) {
            gather(text, "Text", path, *c);
        }
        if (auto* v = dynamic_cast<ui::VisualControl*>(c); v && !v->ToolTipText().empty()) {
            gather(v->ToolTipText(), "ToolTipText", path, *c);
        }
    }
    if (left_out > 0) {
        ui::MsgBox("The table of gathered texts is full (" + std::to_string(LocTool::kScanCapacity) + " entries): " +
                   std::to_string(left_out) + " texts were not gathered.");
    }
    ui::MsgBox("Total of " + std::to_string(tool_.ScanCount()) + " Were Found!");
}

void EZloc_CTL::List1_DblClick() {
    const int32_t line = List1.ListIndex();
    // The tool checks the line first, so with nothing chosen the list is left alone. On success
    // the line is blanked rather than removed, which keeps the numbers of the lines after it
    // unchanged.
    if (!tool_.clear_entry(line)) {
        ui::MsgBox("Choose a gathered text first.");
        return;
    }
    List1.SetList(line, "");
}

void EZloc_CTL::Command4_Click() {
    Picture1.Visible = false;
    Picture2.Visible = true;
    // Writes into the shared tables in memory, so the look-ups see the added texts at once; the
    // table file changes only through a save.
    const LocTool::AddResult result = tool_.add_to_localizer(ez2_mod(), Picture2.Tag());
    RTB2.SetText(result.routine);
    if (!result.no_slot.empty()) {
        std::string names;
        // Each name starts on a new line of the box, in quotes so that blanks in it can be seen.
        for (const std::string& s : result.no_slot) names += kCrLf + ("'" + s + "'");
        ui::MsgBox("No free text number is left for " + std::to_string(result.no_slot.size()) +
                   " texts; they were left out:" + names);
    }
}

void EZloc_CTL::Command6_Click() {
    std::string path;
    try {
        const auto file = platform::basic::file_in_folder(platform::basic::program_folder(), Picture2.Tag());
        // Kept outside the try block's scope for the success message. Finding the folder and
        // writing the file share one handler, so a failure in either is reported and ends the
        // method before that message.
        path = file.string();
        RTB2.SaveFile(file, ui::rtffile::Text);
    } catch (const std::exception& e) {
        ui::MsgBox(std::string("ERROR:") + e.what());
        return;
    }
    ui::MsgBox("File " + path + " saved!");
}

void EZloc_CTL::Command5_Click() { Picture2.Visible = false; }

}  // namespace localisation
