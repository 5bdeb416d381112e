// The notes editor's toolbar: bold, italic and underline toggles, four text colours and two
// alignments on the rich-text editor RTB_ONnotes, Save to the RTF file named in Text3 and
// Print to the printer. A name typed into Text3 is saved in the program's folder; a name
// chosen in the save dialog is used as chosen. A file these notes did not save is replaced
// only when the user says so.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "mainform/main_form.h"
#include "programstate/user_note.h"

namespace mainwindow {

namespace ui = platform::ui;

// Where a typed notes name is saved: a plain file name in the folder, ".RTF" added unless the
// name ends in it (in any case). Raises 52 for a name that is no file name.
std::filesystem::path notes_path(const std::filesystem::path& folder, const std::string& typed);

// A name chosen in the dialog, with ".RTF" added unless it ends in it (in any case).
std::string with_rtf_extension(const std::string& chosen);

class NotesEditor {
public:
    // tell tells the user a note of the program's own (the main window's tell).
    NotesEditor(mainform::MainForm& form, std::function<void(const programstate::UserNote&)> tell);

    void Toolbar1_ButtonClick(ui::ToolButton& Button);

    // Whether the notes differ from the ones last kept: saved to a file, kept with a saved
    // test, or put there by the program (its start, a test's start, a saved test opened).
    bool unsaved() const;
    // The notes on show are a new piece of work that the program put there (its start, a
    // test's start, a saved test opened): kept as they stand, and no file saved from them yet.
    void begin_new_notes();
    // The notes given are kept (a copy, as a saved test keeps it).
    void mark_kept(std::string rtf) { kept_ = std::move(rtf); }

private:
    void save();
    void print();
    // Tells why the notes were not saved: the strip flashes, and a box says why.
    void tell_not_saved(const std::string& why);

    mainform::MainForm& form_;
    std::function<void(const programstate::UserNote&)> tell_;
    std::string chosen_;  // the name box's text as the save dialog set it
    std::string kept_;    // the notes last kept, as rich text
    std::filesystem::path saved_to_;  // the file these notes last saved; empty: none yet
};

}  // namespace mainwindow
