// The work the main window holds that no file keeps, which the program's end loses: an ended
// test not saved in the test database, the notes, an edited issue list and the message
// table's edits. The end names what it loses; Exit and the close box ask first, naming the
// same pieces.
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
// The question Exit and the close box ask: the lines the end's box would hold, and what Yes
// and No do; while a test runs, Yes ends it first. "" when nothing is unsaved and no test runs.
std::string quit_with_unsaved_work_question(const UnsavedWork& work, bool test_running);

namespace unsavedtext {
constexpr int32_t LostAtTheEnd = 479;
constexpr int32_t Test = 480;
constexpr int32_t Notes = 481;
constexpr int32_t IssueList = 482;
constexpr int32_t IssueListEdited = 483;
constexpr int32_t MessageTable = 484;
constexpr int32_t AskUnsaved = 510;     // "This work is not saved:"
constexpr int32_t AskQuit = 511;        // quit now, with what Yes and No do
constexpr int32_t AskRunning = 512;     // a test is running, and the work not saved
constexpr int32_t AskQuitRunning = 513; // end the test and quit, with what Yes and No do
constexpr int32_t NoteLost = 478;  // the caption strip's line
}  // namespace unsavedtext

}  // namespace mainwindow
