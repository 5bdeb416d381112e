/*
 * Carries out the notes toolbar's actions: formatting the selection, saving the notes as RTF and
 * printing them. One click handler picks the action by the button's key. A save settles the name,
 * asks before replacing other work and then writes; it changes kept_ and saved_to_ only after the
 * write succeeded. Those two decide what unsaved() answers and whether a later save asks again.
 * Results reach the user through the strip's effects or the tell_ callback.
 */
#include "mainwindow/notes_editor.h"

#include <algorithm>
#include <cctype>

#include "localisation/fr_ezloc.h"
#include "mainwindow/note_texts.h"
#include "mainwindow/save_target.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/records/file_replace.h"
#include "platform/ui/message_box.h"
#include "platform/ui/printer.h"

namespace mainwindow {

namespace {

using platform::basic::ResumeNext;

constexpr int32_t kTextPrinted = 383;
constexpr int32_t kTextPrintedToFile = 384;
constexpr int32_t kTextPrintFailed = 385;
constexpr int32_t kTextProgramTitle = 25;
constexpr int32_t kTextReplaceOtherNotes = 514;
constexpr int32_t kTextSavedInFolder = 517;
constexpr int32_t kTextNotAnotherFolder = 518;

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

bool ends_in_rtf(const std::string& name) {
    // Guards the substr below, whose start would wrap round for a shorter name.
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // toupper needs a non-negative value, hence unsigned char: a plain char may be negative for
    // accented letters.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::toupper(c); });
    return tail == ".RTF";
}

}  // namespace

std::filesystem::path notes_path(const std::filesystem::path& folder, const std::string& typed) {
    return platform::basic::file_in_folder(folder, typed, ".RTF");
}

// Another extension is kept, not replaced: "a.txt" becomes "a.txt.RTF", while "a.rtf" stays as it
// is.
std::string with_rtf_extension(const std::string& chosen) { return ends_in_rtf(chosen) ? chosen : chosen + ".RTF"; }

NotesEditor::NotesEditor(mainform::MainForm& form, std::function<void(const programstate::UserNote&)> tell)
    : form_(form), tell_(std::move(tell)) {
    // The handler holds this, so the editor must stay alive at the same address for as long as the
    // toolbar can raise a click.
    form_.Toolbar1.ButtonClick.connect([this](ui::ToolButton& b) { Toolbar1_ButtonClick(b); });
}

// Compares the whole rich text, so a change of formatting counts as well as a change of wording.
bool NotesEditor::unsaved() const { return form_.RTB_ONnotes.TextRTF() != kept_; }

void NotesEditor::begin_new_notes() {
    kept_ = form_.RTB_ONnotes.TextRTF();
    // With no file on record, the next save asks before it replaces any existing file, even the
    // one the previous notes were saved to.
    saved_to_.clear();
}

void NotesEditor::Toolbar1_ButtonClick(ui::ToolButton& Button) {
    ui::RichTextBox& notes = form_.RTB_ONnotes;
    const std::string& key = Button.Key;
    ResumeNext rn;
    // A toggle sets the opposite of the selection's state; a mixed selection becomes set.
    if (key == "Bold") {
        rn.step([&] { notes.SetSelBold(!notes.SelBold().value_or(false)); });
    } else if (key == "Italic") {
        rn.step([&] { notes.SetSelItalic(!notes.SelItalic().value_or(false)); });
    } else if (key == "Underline") {
        rn.step([&] { notes.SetSelUnderline(!notes.SelUnderline().value_or(false)); });
    } else if (key == "Pencil07") {
        rn.step([&] { notes.SetSelColor(ui::RGB(0, 0, 0)); });
    } else if (key == "Pencil08") {
        rn.step([&] { notes.SetSelColor(ui::RGB(255, 0, 0)); });
    } else if (key == "Pencil10") {
        rn.step([&] { notes.SetSelColor(ui::RGB(0, 255, 0)); });
    } else if (key == "Pencil09") {
        rn.step([&] { notes.SetSelColor(ui::RGB(0, 0, 255)); });
    } else if (key == "Align Left") {
        rn.step([&] { notes.SetSelAlignment(ui::rtfalign::Left); });
    } else if (key == "Align Right") {
        rn.step([&] { notes.SetSelAlignment(ui::rtfalign::Right); });
    } else if (key == "Save") {
        save();
    } else if (key == "Print") {
        print();
    }
}

void NotesEditor::save() {
    namespace mb = platform::ui::msgbox;
    ResumeNext rn;
    std::string name = form_.Text3.Text();
    const bool ask_for_name = blank_name(name);
    if (ask_for_name) {
        ui::CommonDialog& dlg = form_.CMDLG1;
        // With CancelError set, cancelling raises an error out of ShowSave; the step then returns
        // false, which is how a cancel is told from a choice.
        bool cancelled = !rn.step([&] {
            dlg.FileName = "";
            // Where the program keeps its files, whichever folder it was started from.
            dlg.InitDir = platform::basic::program_folder().string();
            dlg.Filter = "RTF Files (*.RTF)|*.RTF";
            dlg.DefaultExt = "RTF";
            dlg.CancelError = true;
            dlg.ShowSave();
        });
        if (cancelled || dlg.FileName().empty()) return;
        name = with_rtf_extension(dlg.FileName());
    }
    // The dialog's choice is a full path the user picked; anything else was typed here.
    const bool chosen = ask_for_name || name == chosen_;
    std::filesystem::path path;
    try {
        const std::filesystem::path folder = platform::basic::program_folder();
        // Only typed names are held to the program's folder. After a typed save Text3 holds the
        // full path, whose folder part is that same folder, so saving again passes this test.
        if (!chosen && names_another_folder(folder, name)) {
            tell_not_saved(text(kTextSavedInFolder) + folder.string() + text(kTextNotAnotherFolder));
            return;
        }
        path = chosen ? std::filesystem::path(name) : notes_path(folder, name);
    } catch (const platform::basic::Error& e) {
        tell_not_saved(e.what());
        return;
    }
    // No: the file stays, and so do the name box and the notes, to be saved by another name.
    if (replaces_other_work(path, saved_to_) &&
        platform::ui::MsgBox(path.string() + text(kTextReplaceOtherNotes), mb::YesNo | mb::Question | mb::DefaultButton2,
                             text(kTextProgramTitle)) != mb::Yes)
        return;
    // The choice enters Text3 only now that replacing is settled, so a No leaves the box blank and
    // the next save opens the dialog again. chosen_ takes the same string: while the box still
    // equals it, later saves use the path as chosen and skip the folder rule.
    if (ask_for_name) {
        chosen_ = name;
        form_.Text3.Text = chosen_;
    }
    try {
        // Taken once, so that the text written and the text remembered in kept_ are the same.
        const std::string rtf = form_.RTB_ONnotes.TextRTF();
        platform::records::replace_file(path, std::span(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size()));
        // These follow the write: if replace_file raises, unsaved() still compares with the
        // earlier text and saved_to_ still names the earlier file.
        kept_ = rtf;
        saved_to_ = path;
        if (!chosen) form_.Text3.Text = path.string();
    } catch (const platform::basic::Error& e) {
        // The name stays, so the user can mend it or the folder and save again; the box
        // says why, with the path.
        tell_not_saved(e.what());
        return;
    }
    rn.step([&] { form_.LabelEffect1.Show_Disolve(text(20), 30); });
}

// The flash runs as a step of its own so that an error in it does not keep the box from appearing.
// The note's first field stays empty, since the strip has been flashed directly.
void NotesEditor::tell_not_saved(const std::string& why) {
    ResumeNext rn;
    rn.step([&] { form_.LabelEffect1.Show_Flash(text(21), 6, 30); });
    tell_({{}, text(21) + "\n\n" + why, programstate::UserNote::Box::Problem});
}

void NotesEditor::print() {
    ResumeNext rn;
    // Stays null until the printer has been obtained, so the error path cancels a document only
    // when there is a printer to cancel it on.
    ui::Printer* printer = nullptr;
    std::string failure;
    ui::PrintOutcome out;
    try {
        printer = &ui::printer();
        form_.RTB_ONnotes.SelPrint(*printer);  // hands the document over itself
        out = printer->last_outcome();
    } catch (const std::exception& e) {
        failure = e.what();
        if (printer) rn.step([&] { printer->KillDoc(); });  // the next print starts clean
    }
    using Box = programstate::UserNote::Box;
    // The order matters: an error wins over whatever out holds, then paper, then a file. When none
    // of these applies, nothing was printed, and the user is told so without a reason.
    if (!failure.empty())
        tell_({text(notetext::NotesNotPrinted), text(kTextPrintFailed) + failure, Box::Problem});
    else if (out.on_printer)
        rn.step([&] { form_.LabelEffect1.Show_Flash(text(kTextPrinted), 5, 1000); });
    else if (!out.file.empty())
        tell_({text(notetext::NotesToFile), text(kTextPrintedToFile) + out.file.string(), Box::Information});
    else
        tell_({text(notetext::NotesNotPrinted), text(kTextPrintFailed), Box::Problem});
}

}  // namespace mainwindow
