/*
 * Keeps a list of issues in a grid and moves it between that grid, a text box for the current row
 * and files on disk. The grid itself is the list: typing goes through Text2 into the current cell,
 * a save copies the rows into a record and then into bytes, and an open runs the same path
 * backwards. Beside the grid the editor remembers the issues and the file of the last new, open or
 * save; both change together and only once that action has gone through, since edited() and the
 * replace question depend on them.
 */
#include "mainwindow/issue_list.h"

#include <algorithm>

#include "localisation/fr_ezloc.h"
#include "mainwindow/save_target.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/records/ansi_code_page.h"
#include "platform/records/file_replace.h"
#include "platform/records/record_reader.h"
#include "platform/ui/message_box.h"
#include "programstate/user_note.h"
#include "testrun/test_run_state.h"

namespace mainwindow {

namespace {

using platform::basic::ResumeNext;
namespace msgbox = platform::ui::msgbox;

constexpr const char* kNewListName = "NEWISSUELIST.ISL";
// Numbers in the text table, not error codes. The methods below also pass small ones such as 1 to
// 9 directly.
constexpr int32_t kTextSaveFailed = 380;
constexpr int32_t kTextOpenFailed = 381;
constexpr int32_t kTextChooseList = 382;
constexpr int32_t kTextReplacing = 515;
constexpr int32_t kTextReplacingAnotherList = 516;
constexpr int32_t kTextSavedInFolder = 517;
constexpr int32_t kTextNotAnotherFolder = 518;
constexpr int32_t kTextNoName = 519;

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

bool asked_yes(int32_t question, int32_t title) {
    return platform::ui::MsgBox(text(question), msgbox::YesNo + msgbox::Question, text(title)) == msgbox::Yes;
}

// A list that could not be opened or saved (a text the code page cannot hold, a write that
// failed): its own box, and the error stream and the debug trace, as every note of the
// program's own.
void tell_failure(const std::string& what, int32_t title) {
    programstate::tell_user(programstate::UserNote::in_own_box(what, msgbox::OKOnly + msgbox::Critical, text(title)));
}

}  // namespace

// Count and Items are written as they stand, so the caller must supply Count + 1 items or
// read_issue_list refuses the result: a grid of 4 rows needs 5 items, 0 to 4.
platform::records::Bytes issue_list_bytes(const IssueListRecord& r) {
    platform::records::RecordWriter w;
    w.write_i32(r.Count);
    w.write_array_header({{0, static_cast<int32_t>(r.Items.size())}});
    for (size_t i = 0; i < r.Items.size(); ++i) {
        // Raises before anything reaches the disk, because save_list builds all the bytes before
        // replace_file runs; the old file is then left as it was.
        platform::records::require_code_page_holds(r.Items[i], "Issue " + std::to_string(i));
        w.write_string(r.Items[i]);
    }
    return w.take();
}

IssueListRecord read_issue_list(std::vector<uint8_t> bytes, const std::string& source) {
    platform::records::RecordReader in(std::move(bytes), source);
    IssueListRecord r;
    r.Count = in.read_i32();
    // The heading is counted, so the least is 1. Checking before the count is used keeps a damaged
    // one from asking for a huge array, and Count + 1 from overflowing.
    if (r.Count < 1 || r.Count > kMaxIssueListRows)
        platform::basic::raise(platform::basic::err::InputPastEndOfFile,
                               source + " holds " + std::to_string(r.Count) + " rows, which no issue list has");
    platform::records::ArrayLimits limits;
    limits.dimensions = 1;
    limits.max_elements = static_cast<size_t>(r.Count) + 1;
    const std::vector<platform::records::Dimension> dims = in.read_array_header(limits, 2);
    // A Count of 3 needs exactly one dimension, starting at 0, with 4 elements.
    if (dims.size() != 1 || dims[0].count != r.Count + 1 || dims[0].lower != 0)
        platform::basic::raise(platform::basic::err::InputPastEndOfFile,
                               source + " is damaged: its items do not match its " + std::to_string(r.Count) + " rows");
    r.Items.resize(static_cast<size_t>(r.Count) + 1);
    for (std::string& item : r.Items) item = in.read_string();
    return r;
}

std::filesystem::path issue_list_path(const std::filesystem::path& folder, const std::string& typed) {
    return platform::basic::file_in_folder(folder, typed, ".ISL");
}

// The handlers capture this, so the editor must stay at the same address for as long as the form
// can raise these events.
IssueListEditor::IssueListEditor(mainform::MainForm& form) : form_(form) {
    // The issue-list folder is the program's folder, where the program keeps its files.
    ResumeNext rn;
    rn.step([&] { form_.File1.Path = platform::basic::program_folder().string(); });
    for (int16_t i = 0; i < 5; ++i) form_.LBL_BTN_NOTES(i).Click.connect([this, i] { LBL_BTN_NOTES_Click(i); });
    form_.File1.Click.connect([this] { File1_Click(); });
    form_.File1.DblClick.connect([this] { File1_DblClick(); });
    form_.Text2.Change.connect([this] { Text2_Change(); });
    form_.Grid_IssuesTest.Click.connect([this] { Grid_IssuesTest_Click(); });
    form_.Grid_Issues.Click.connect([this] { Grid_Issues_Click(); });
}

void IssueListEditor::LBL_BTN_NOTES_Click(int16_t Index) {
    switch (Index) {
    case 0: new_list(); break;
    case 1: open_list(); break;
    case 2: save_list(); break;
    case 3: add_issue(); break;
    case 4: remove_issue(); break;
    default: break;
    }
}

// Empty rows between issues stay and only the tail is cut: rows "a", "", "b", "" give "a", "",
// "b". So the spare row that Text2_Change adds does not count as an edit.
std::vector<std::string> IssueListEditor::issues() const {
    const ui::FlexGrid& grid = form_.Grid_IssuesTest;
    std::vector<std::string> texts;
    for (int32_t i = grid.FixedRows(); i < grid.Rows(); ++i) texts.push_back(grid.TextMatrix(i, 0));
    while (!texts.empty() && texts.back().empty()) texts.pop_back();
    return texts;
}

void IssueListEditor::File1_Click() { form_.LBL_BTN_NOTES(1).Enabled = true; }

void IssueListEditor::File1_DblClick() { open_list(); }

void IssueListEditor::new_list() {
    ui::FlexGrid& grid = form_.Grid_IssuesTest;
    // Typing into the single row of a new list makes Text2_Change add a spare one, so Rows goes
    // from 2 to 3 and even one typed issue brings the question.
    if (grid.Rows() > 2 && !asked_yes(4, 5)) return;
    form_.Text4.Text = kNewListName;
    // Cutting back to the heading first drops the old issues; setting 2 at once would keep the
    // first of them.
    grid.Rows = 1;
    grid.Rows = 2;
    kept_ = issues();
    own_file_.clear();
}

void IssueListEditor::open_list() {
    ui::FlexGrid& grid = form_.Grid_IssuesTest;
    const std::string name = form_.File1.FileName();
    if (name.empty()) {
        form_.LabelEffect1.Show_Disolve(text(kTextChooseList), 49);
        return;
    }
    if (grid.Rows() > 2 && !asked_yes(1, 2)) return;
    form_.LabelEffect1.Show_Disolve(text(3), 49);
    // The whole file is read and checked before the grid changes, so a bad file leaves the
    // list on show as it was.
    IssueListRecord r;
    std::filesystem::path path;
    try {
        path = std::filesystem::path(form_.File1.Path()) / name;
        r = read_issue_list(platform::records::read_whole_file(path), name);
    } catch (const platform::basic::Error& e) {
        tell_failure(text(kTextOpenFailed) + e.what(), 2);
        return;
    }
    form_.Text4.Text = name;
    ResumeNext rn;
    // Count includes the heading: a Count of 4 fills rows 1 to 3, row 0 keeps its heading, and
    // items 0 and 4 are not shown.
    rn.step([&] { grid.Rows = r.Count; });
    for (int32_t i = 1; i < r.Count; ++i)
        rn.step([&] {
            grid.Col = 0;
            grid.Row = i;
            grid.SetText(r.Items[static_cast<size_t>(i)]);
        });
    // Taken from the grid and not from r, so edited() later compares two lists trimmed in the same
    // way.
    kept_ = issues();
    own_file_ = path;
}

void IssueListEditor::save_list() {
    ui::FlexGrid& grid = form_.Grid_IssuesTest;
    const std::string typed = form_.Text4.Text();
    const std::filesystem::path folder = form_.File1.Path();
    if (blank_name(typed)) {
        tell_failure(text(kTextNoName), 8);
        return;
    }
    if (names_another_folder(folder, typed)) {
        tell_failure(text(kTextSavedInFolder) + folder.string() + text(kTextNotAnotherFolder), 8);
        return;
    }
    std::filesystem::path path;
    try {
        path = issue_list_path(folder, typed);
    } catch (const platform::basic::Error& e) {
        tell_failure(text(kTextSaveFailed) + e.what(), 8);
        return;
    }
    // One question, which says whether a file is replaced and whether it is another list's.
    // Another list's file is kept unless the user picks Yes.
    std::string question = text(6) + typed + text(7);
    int32_t style = msgbox::YesNo + msgbox::Question;
    if (replaces_other_work(path, own_file_)) {
        question = text(6) + typed + text(kTextReplacing) + path.string() + text(kTextReplacingAnotherList);
        // The second button of a Yes/No box is No, so Enter alone does not replace the other
        // list's file.
        style += msgbox::DefaultButton2;
    } else if (std::filesystem::is_regular_file(path)) {
        question = text(6) + typed + text(kTextReplacing) + path.string() + text(7);
    }
    if (platform::ui::MsgBox(question, style, text(8)) != msgbox::Yes) return;
    form_.LabelEffect1.Show_Disolve(text(9), 49);
    IssueListRecord r;
    r.Count = grid.Rows();
    // With 4 rows this makes items 0 to 4, of which the loop fills 1 to 3.
    r.Items.assign(static_cast<size_t>(r.Count) + 1, std::string());
    for (int32_t i = 1; i < r.Count; ++i) r.Items[static_cast<size_t>(i)] = grid.TextMatrix(i, 0);
    try {
        platform::records::replace_file(path, issue_list_bytes(r));
    } catch (const platform::basic::Error& e) {
        tell_failure(text(kTextSaveFailed) + e.what(), 8);
        return;
    }
    // Reached only when the file is written; after a failed save edited() still compares with the
    // earlier state.
    kept_ = issues();
    own_file_ = path;
    // The name box keeps what the user typed: only NEW and opening a file give it a name.
    ResumeNext rn;
    rn.step([&] { form_.File1.Refresh(); });
}

void IssueListEditor::add_issue() {
    ui::FlexGrid& grid = form_.Grid_IssuesTest;
    ResumeNext rn;
    ++add_counter_;
    // The index is at least FixedRows, so with the heading current and one heading row the blank
    // row goes in at 1, not above the heading.
    rn.step([&] { grid.AddItem("", std::max(grid.Row(), grid.FixedRows())); });
    rn.step([&] { form_.Text2.Text = ""; });
    // The counter is never reset, so it can name a row past the end: the last row then.
    rn.step([&] { grid.Row = std::min(add_counter_, grid.Rows() - 1); });
}

void IssueListEditor::remove_issue() {
    ui::FlexGrid& grid = form_.Grid_IssuesTest;
    ResumeNext rn;
    if (grid.Row() < grid.FixedRows()) return;  // the heading is not an issue
    // With one heading row, a grid of 2 rows has 2 - 1 = 1 issue row left.
    if (grid.Rows() - grid.FixedRows() <= 1) {
        // The grid keeps one row below its heading: the only issue is emptied instead.
        rn.step([&] { grid.SetTextMatrix(grid.Row(), 0, ""); });
    } else {
        rn.step([&] { grid.RemoveItem(grid.Row()); });
    }
    // Without this the box would keep the removed text, and the next keystroke would write it into
    // another row.
    rn.step([&] { form_.Text2.Text = grid.TextMatrix(grid.Row(), 0); });
}

void IssueListEditor::Text2_Change() {
    ui::FlexGrid& grid = form_.Grid_IssuesTest;
    ResumeNext rn;
    rn.step([&] { grid.SetTextMatrix(grid.Row(), grid.Col(), form_.Text2.Text()); });
    rn.step([&] {
        // Typing in the last row opens a new one below it: in a grid of 2 rows, row 1 gives 2 == 1
        // + 1 and Rows becomes 3.
        if (grid.Rows() == grid.Row() + 1) grid.Rows = grid.Rows() + 1;
    });
}

void IssueListEditor::Grid_IssuesTest_Click() {
    ui::FlexGrid& grid = form_.Grid_IssuesTest;
    // The column is set first because Text() reads the current cell, and Text2_Change later writes
    // to that same cell.
    grid.Col = 0;
    form_.Text2.Text = grid.Text();
    // Capped before the cast to 16 bits, so row 40000 becomes 32767 instead of wrapping to a
    // negative number.
    testrun::state().CurIssueRow = static_cast<int16_t>(std::min(grid.Row(), kMaxIssueListRows));
    form_.Text2.SetFocus();
}

// Sets the same field as a click on the other grid, so the latest click on either one decides.
void IssueListEditor::Grid_Issues_Click() {
    testrun::state().CurIssueRow = static_cast<int16_t>(std::min(form_.Grid_Issues.Row(), kMaxIssueListRows));
}

}  // namespace mainwindow
