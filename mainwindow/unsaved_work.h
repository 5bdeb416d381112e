// The work the main window holds that no file keeps, which the program's end loses: an ended
// test not saved in the test database, the notes, an edited issue list and the message
// table's edits. The end names what it loses; Exit and the close box ask first about the test
// and the notes.
#pragma once

#include <cstdint>
#include <string>

namespace mainwindow {

struct UnsavedWork {
    bool test = false;           // an ended test not saved in the test database
    bool notes = false;          // notes kept neither in a file nor with a saved test
    bool issue_list = false;     // the issue list, edited since it was last saved, opened or made new
    std::string issue_list_name; // its name box's text
    bool message_table = false;  // the message table's edits, not written to TVXcol.INI

    bool any() const { return test || notes || issue_list || message_table; }
    // What is in this and not in `told`.
    UnsavedWork without(const UnsavedWork& told) const;
};

// One line for each piece, each starting "\n- ".
std::string unsaved_work_lines(const UnsavedWork& work);
// The question Exit and the close box ask when the ended test or the notes are not saved, in
// the words and with the Yes and No of the question asked during a test; "" when neither.
std::string quit_with_unsaved_work_question(const UnsavedWork& work);

namespace unsavedtext {
constexpr int32_t LostAtTheEnd = 479;
constexpr int32_t Test = 480;
constexpr int32_t Notes = 481;
constexpr int32_t IssueList = 482;
constexpr int32_t IssueListEdited = 483;
constexpr int32_t MessageTable = 484;
constexpr int32_t AskTest = 485;
constexpr int32_t AskNotes = 486;
constexpr int32_t AskQuit = 487;
constexpr int32_t NoteLost = 478;  // the caption strip's line
}  // namespace unsavedtext

}  // namespace mainwindow
