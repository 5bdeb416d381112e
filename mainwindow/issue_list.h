// Issue lists: the editor of the list of issues a test will raise (the grid Grid_IssuesTest,
// the issue text box Text2, the name box Text4 and the command labels NEW, OPEN, SAVE, ADD
// ISSUE, REMOVE ISSUE), the ".ISL" files it saves and opens in the issue-list folder (the
// program's folder, shown by File1), and the clicks on either issue grid that choose the
// issue the next segments are credited to. A save names the file it replaces, and asks
// apart when that file is not the list's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "mainform/main_form.h"
#include "platform/records/record_writer.h"

namespace mainwindow {

namespace ui = platform::ui;

// One ".ISL" file: Count (the grid's rows, heading included) and Items 0..Count, item i
// the text of row i; items 0 and Count are empty.
struct IssueListRecord {
    int32_t Count = 0;
    std::vector<std::string> Items;
};

// The longest list a file may hold: the issue rows are counted in 16 bits.
inline constexpr int32_t kMaxIssueListRows = 32767;

platform::records::Bytes issue_list_bytes(const IssueListRecord& r);
// Reads a record, checking every count and length against the bytes present; a short,
// damaged or oversized record raises error 62 (or 6) with a text saying what is wrong.
IssueListRecord read_issue_list(std::vector<uint8_t> bytes, const std::string& source);

// Where a typed list name is saved: a plain file name in the folder, ".ISL" added unless the
// name ends in it (in any case). Raises 52 for a name that is no file name.
std::filesystem::path issue_list_path(const std::filesystem::path& folder, const std::string& typed);

class IssueListEditor {
public:
    explicit IssueListEditor(mainform::MainForm& form);

    void LBL_BTN_NOTES_Click(int16_t Index);
    void File1_Click();
    void File1_DblClick();
    void Text2_Change();
    void Grid_IssuesTest_Click();
    void Grid_Issues_Click();

    int32_t add_counter() const { return add_counter_; }
    // Whether the list's issues differ from the ones it held when it was last saved, opened
    // or made new (at the start: none).
    bool edited() const { return issues() != kept_; }

    // The texts of the list's rows below the heading, the empty rows at its end left out.
    std::vector<std::string> issues() const;

private:
    void new_list();
    void open_list();
    void save_list();
    void add_issue();
    void remove_issue();

    mainform::MainForm& form_;
    int32_t add_counter_ = 0;  // presses of ADD ISSUE; never reset
    std::vector<std::string> kept_;  // the issues last saved, opened or made new
    std::filesystem::path own_file_; // the file the list was last saved to or opened from; empty: none
};

}  // namespace mainwindow
