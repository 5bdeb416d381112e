// The expert mixer's pages: switching them, editing, saving and working out again the
// definitions, testing a control by hand, the look-up boxes and the export of the mixer's
// details to MixerDebugInfo.txt.
#include <cmath>

#include "mixer/mixer_base.h"
#include "platform/basic/number_text.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"
#include "platform/records/file_replace.h"
#include "platform/ui/message_box.h"
#include "programstate/user_note.h"

namespace mixer {

namespace ui = platform::ui;

namespace {

constexpr const char* kExportFileName = "MixerDebugInfo.txt";

std::string dec(int64_t v) { return std::to_string(v); }

}  // namespace

void MixerBase::TabStrip1_Click() {
    const ui::Tab* tab = TabStrip1.SelectedItem();
    if (!tab) return;
    switch (tab->Index) {
    case 1:
        TreeView1.Visible = false;
        Picture3.Visible = false;
        Picture4.Visible = false;
        break;
    case 2:
        TreeView1.Visible = true;
        Picture3.Visible = false;
        Picture4.Visible = false;
        break;
    case 3:
        TreeView1.Visible = false;
        Picture3.Visible = true;
        Picture4.Visible = false;
        break;
    case 4:
        TreeView1.Visible = false;
        Picture3.Visible = false;
        Picture4.Visible = true;
        break;
    default: break;
    }
}

void MixerBase::Combo2_Click() {
    const int32_t f = Combo2.ListIndex();
    if (f < 0 || f >= kSlots) return;
    Text2(0).Text = dec(defs_[size_t(f)][0]);
    Text2(1).Text = dec(defs_[size_t(f)][1]);
}

void MixerBase::Grid1_DblClick() {
    const int32_t f = Grid1.Row() - 1;
    if (f < 0 || f >= Combo2.ListCount()) return;
    Combo2.ListIndex = f;
    Combo2_Click();
}

std::optional<int32_t> MixerBase::whole_number(const std::string& text) {
    const auto v = platform::basic::parse_number(text);
    if (!v || *v != std::floor(*v) || *v < -2147483648.0 || *v > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(*v);
}

void MixerBase::tell_panel_problem(const std::string& text, const char* title) {
    // Logged as every note of the program is, so that a refusal or a failed write can be read
    // again in the debug trace and on the error stream.
    programstate::tell_user(programstate::UserNote::in_own_box(text, ui::msgbox::Exclamation, title));
}

void MixerBase::Command4_Click() {
    const int32_t f = Combo2.ListIndex();
    if (f < 0 || f >= kSlots) return tell_panel_problem("The definition was not saved: choose a function first.");
    // Any whole number is kept: an entry that names no control of this card does nothing,
    // and the next start leaves it unset.
    const auto control = whole_number(Text2(0).Text());
    const auto item = whole_number(Text2(1).Text());
    if (!control || !item)
        return tell_panel_problem("The definition of " + Combo2.List(f) +
                                  " was not saved: the control number and the item must each be a whole number.");
    defs_[size_t(f)] = {*control, *item};
    const auto path = platform::basic::program_folder() / kDefinitionsFileName;
    try {
        platform::records::replace_file(path, definitions_bytes(defs_));
    } catch (const std::exception& e) {
        tell_panel_problem("The definitions could not be saved to '" + path.string() + "': " + e.what() +
                           ". The new definition serves until the program ends.");
    }
    fill_definitions_grid();
}

void MixerBase::Command5_Click() {
    if (ui::MsgBox("WARNING! This will remove any personal adjustments you made to your MIXER SETTINGS. Are you "
                   "sure you want to continue?",
                   ui::msgbox::YesNo, "MIXER SETTINGS") != ui::msgbox::Yes)
        return;
    // The definitions are worked out without the file and replace it whole; when that
    // write fails the old file stays.
    const std::string failure = LoadDefinitions(true);
    if (!failure.empty())
        tell_panel_problem("The worked-out definitions could not be saved to '" +
                               (platform::basic::program_folder() / kDefinitionsFileName).string() + "': " + failure +
                               ". The old file is left as it was; the new definitions serve until the program ends.",
                           "MIXER SETTINGS");
}

void MixerBase::Command6_Click(int16_t index) {
    // A box is read for its leading number, 0 when it has none, rounded half to even: "2abc"
    // tests strip 2 and "3.5" strip 4. A strip or item the card lacks is not written.
    int32_t control = platform::basic::clng(platform::basic::val(Text2(0).Text()));
    int32_t item = platform::basic::clng(platform::basic::val(Text2(1).Text()));
    int32_t value = index;
    SetCtrlValue(control, item, value);
}

void MixerBase::Combo1_Change(int16_t index) {
    ui::ComboBox& box = Combo1(index);
    Label5(index).Caption = box.ListIndex() >= 0 ? dec(box.ItemData(box.ListIndex())) : std::string();
}

void MixerBase::Command3_Click() {
    const auto path = platform::basic::program_folder() / kExportFileName;
    if (ui::MsgBox("Do you want to print the content of the control list to the file '" + path.string() + "'?",
                   ui::msgbox::YesNo, kMixerTitle) != ui::msgbox::Yes)
        return;
    std::string text = Label1.Caption() + "\r\n";
    for (int32_t i = 0; i < List1.ListCount(); ++i) text += List1.List(i) + "\r\n";
    text += "-----------------------\r\n";
    text += "--  Current Setting  --\r\n";
    for (int32_t f = 0; f < Combo2.ListCount(); ++f)
        text += "Control: " + Combo2.List(f) + "   ::: > Source Id:" + dec(defs_[size_t(f)][0]) +
                " /Item:" + dec(defs_[size_t(f)][1]) + "\r\n";
    try {
        platform::records::replace_file(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        tell_panel_problem("The support file '" + path.string() + "' could not be written: " + e.what());
        return;
    }
    ui::MsgBox("Support file created.", ui::msgbox::OKOnly, kMixerTitle);
}

}  // namespace mixer
