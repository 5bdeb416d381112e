// The issue-list editor on the main window: the ".ISL" file's bytes, where a typed name is
// saved, opening good and bad files, the rows ADD and REMOVE leave, and the grid clicks
// that choose the current issue.
#include "mainwindow/issue_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "mainwindow/tests/main_window_fixture.h"
#include "platform/records/file_replace.h"
#include "testrun/test_run_state.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;
namespace msgbox = platform::ui::msgbox;
using Bytes = std::vector<uint8_t>;

class IssueListTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        testrun::state().reset();
        load();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        testrun::state().reset();
    }
    mainform::MainForm& f() { return window_->form; }
    ui::FlexGrid& grid() { return f().Grid_IssuesTest; }
    void press(int16_t i) { f().LBL_BTN_NOTES(i).user_click(); }
    // The grid: the heading, these issues and the empty last row.
    void list(const std::vector<std::string>& issues) {
        grid().Rows = static_cast<int32_t>(issues.size()) + 2;
        for (size_t i = 0; i < issues.size(); ++i) grid().SetTextMatrix(static_cast<int32_t>(i + 1), 0, issues[i]);
        grid().SetTextMatrix(grid().Rows() - 1, 0, "");
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (int32_t r = 1; r < grid().Rows(); ++r) out.push_back(grid().TextMatrix(r, 0));
        return out;
    }
    void save_as(const std::string& name) {
        f().Text4.Text = name;
        boxes_.answer(msgbox::Yes);
        press(2);
    }
    void write(const std::string& name, const Bytes& bytes) { platform::records::replace_file(dir_.path() / name, bytes); }
    void open(const std::string& name) {
        f().File1.Refresh();
        for (int32_t i = 0; i < f().File1.ListCount(); ++i)
            if (f().File1.List(i) == name) f().File1.user_dbl_click_item(i);
    }
};

const Bytes kFourRows = {0x04, 0, 0, 0, 0x01, 0, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 'A', 0x01, 0, 'B', 0, 0, 0, 0};

TEST_F(IssueListTest, TheFourRowExampleIsWrittenByteForByte) {
    list({"A", "B"});
    save_as("plan");
    EXPECT_EQ(boxes_.shown().back().prompt, text(6) + "plan" + text(7));
    EXPECT_EQ(platform::records::read_whole_file(dir_.path() / "plan.ISL"), kFourRows);
    EXPECT_EQ(f().Text4.Text(), "plan");  // the name box keeps what was typed
    // File1 lists the new file.
    ASSERT_EQ(f().File1.ListCount(), 1);
    EXPECT_EQ(f().File1.List(0), "plan.ISL");
    // And reading it back gives the record.
    const IssueListRecord r = read_issue_list(kFourRows, "plan.ISL");
    EXPECT_EQ(r.Count, 4);
    EXPECT_EQ(r.Items, (std::vector<std::string>{"", "A", "B", "", ""}));
}

// A typed name saves in the issue-list folder; one whose folder part names another folder is
// refused in a box that says where lists go, and an empty one is told as such. Neither asks.
TEST_F(IssueListTest, TypedNamesSaveInTheIssueListFolderOrAreRefusedWithAWord) {
    struct Case {
        std::string typed, written;
    };
    for (const Case& c : {Case{"plan", "plan.ISL"}, Case{"plan.isl", "plan.isl"},
                          Case{(dir_.path() / "full").string(), "full.ISL"}, Case{"./here", "here.ISL"}}) {
        list({"A"});
        save_as(c.typed);
        EXPECT_EQ(boxes_.shown().back().prompt, text(6) + c.typed + text(7)) << c.typed;
        EXPECT_TRUE(fs::is_regular_file(dir_.path() / c.written)) << c.typed;
        EXPECT_EQ(f().Text4.Text(), c.typed);
        fs::remove(dir_.path() / c.written);
    }
    const std::string elsewhere = text(517) + dir_.path().string() + text(518);
    for (const Case& c : {Case{"sub/dir", elsewhere}, Case{"../../etc/x", elsewhere},
                          Case{"/tmp/elsewhere/y.ISL", elsewhere}, Case{"sub\\z", elsewhere}, Case{"", text(519)},
                          Case{"   ", text(519)}}) {
        list({"A"});
        boxes_.clear();
        save_as(c.typed);
        ASSERT_EQ(boxes_.shown().size(), 1u) << c.typed;  // the refusal, and no question
        EXPECT_EQ(boxes_.last().prompt, c.written) << c.typed;
        EXPECT_EQ(boxes_.last().title, text(8));
        EXPECT_EQ(f().Text4.Text(), c.typed);
        f().File1.Refresh();
        EXPECT_EQ(f().File1.ListCount(), 0) << c.typed;  // nothing written anywhere here
    }
    EXPECT_FALSE(fs::exists(dir_.path() / "dir.ISL"));
    EXPECT_FALSE(fs::exists(dir_.path().parent_path().parent_path() / "etc" / "x.ISL"));
    // No answer to the question: nothing is written.
    f().Text4.Text = "kept";
    boxes_.answer(msgbox::No);
    press(2);
    EXPECT_FALSE(fs::exists(dir_.path() / "kept.ISL"));
}

// The question says when the save replaces a file, and asks apart when that file is not the
// one the list was opened from or last saved to: No keeps that file and the list unsaved.
TEST_F(IssueListTest, ASaveSaysWhatItReplacesAndAsksApartForAnotherList) {
    const fs::path plan = dir_.path() / "plan.ISL";
    const std::string replacing = text(6) + "plan" + text(515) + plan.string();
    write("plan.ISL", kFourRows);
    list({"mine"});
    boxes_.answer(msgbox::No);
    f().Text4.Text = "plan";
    press(2);
    EXPECT_EQ(boxes_.last().prompt, replacing + text(516));
    EXPECT_EQ(boxes_.last().buttons, msgbox::YesNo + msgbox::Question + msgbox::DefaultButton2);
    EXPECT_EQ(platform::records::read_whole_file(plan), kFourRows);
    EXPECT_TRUE(window_->unsaved_work().issue_list);
    save_as("plan");
    EXPECT_EQ(boxes_.last().prompt, replacing + text(516));
    EXPECT_EQ(read_issue_list(platform::records::read_whole_file(plan), "plan.ISL").Items[1], "mine");
    EXPECT_FALSE(window_->unsaved_work().issue_list);
    // Its own file now: the question still says it replaces it, in the words of a list's own.
    list({"mine", "more"});
    save_as("plan");
    EXPECT_EQ(boxes_.last().prompt, replacing + text(7));
    // Opened from a file, the list is that file's; after NEW it is no file's.
    write("plan.ISL", kFourRows);
    boxes_.answer(msgbox::Yes);
    open("plan.ISL");
    save_as("plan");
    EXPECT_EQ(boxes_.last().prompt, replacing + text(7));
    boxes_.answer(msgbox::Yes);
    press(0);
    list({"new"});
    save_as("plan");
    EXPECT_EQ(boxes_.last().prompt, replacing + text(516));
    // A name no file has: the words of the question as they always were.
    save_as("fresh");
    EXPECT_EQ(boxes_.last().prompt, text(6) + "fresh" + text(7));
}

TEST_F(IssueListTest, AFailedSaveSaysSoAndWritesNothing) {
    // A folder of that name is in the way: the rename over it fails.
    fs::create_directories(dir_.path() / "plan.ISL" / "inside");
    list({"new"});
    save_as("plan");
    EXPECT_TRUE(boxes_.last().prompt.starts_with(text(380))) << boxes_.last().prompt;
    EXPECT_TRUE(fs::is_directory(dir_.path() / "plan.ISL" / "inside"));
    EXPECT_EQ(f().Text4.Text(), "plan");  // the name box keeps what was typed
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
    // A name that is no file name at all.
    save_as("..");
    EXPECT_TRUE(boxes_.last().prompt.starts_with(text(380))) << boxes_.last().prompt;
}

// The refusal is the editor's own box, and like every note of the program's own it is also
// written whole to the error stream and the debug trace.
TEST_F(IssueListTest, AnIssueTheCodePageCannotHoldIsRefusedNamingItAndTheFileStays) {
    write("plan.ISL", kFourRows);
    list({"A", "Love \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"});
    testing::internal::CaptureStderr();
    save_as("plan");
    const std::string error_stream = testing::internal::GetCapturedStderr();
    const std::string prompt = boxes_.last().prompt;
    EXPECT_TRUE(prompt.starts_with(text(380))) << prompt;
    EXPECT_NE(prompt.find("Issue 2 holds \"\xD7\xA9\", which code page 1252 cannot hold"), std::string::npos) << prompt;
    EXPECT_EQ(boxes_.last().buttons, msgbox::OKOnly + msgbox::Critical);
    EXPECT_EQ(boxes_.last().title, text(8));
    EXPECT_NE(error_stream.find("TavrixPro: " + prompt + "\n"), std::string::npos) << error_stream;
    const auto& trace = programstate::state().Fr_DBG.List1().items();
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [&](const std::string& line) {
        return line.find(prompt) != std::string::npos;
    }));
    EXPECT_EQ(platform::records::read_whole_file(dir_.path() / "plan.ISL"), kFourRows);
}

TEST_F(IssueListTest, OpeningAListFillsTheGridToItsCount) {
    IssueListRecord r{5, {"", "one", "two", "three", "", ""}};
    write("five.ISL", issue_list_bytes(r));
    list({});
    EXPECT_FALSE(f().LBL_BTN_NOTES(1).Enabled());
    f().File1.Refresh();
    f().File1.user_select(0);
    EXPECT_TRUE(f().LBL_BTN_NOTES(1).Enabled());
    const size_t boxes = boxes_.shown().size();
    press(1);
    EXPECT_EQ(boxes_.shown().size(), boxes);  // a grid of two rows is replaced without asking
    EXPECT_EQ(grid().Rows(), 5);
    EXPECT_EQ(rows(), (std::vector<std::string>{"one", "two", "three", ""}));
    EXPECT_EQ(f().Text4.Text(), "five.ISL");
    // Over a longer list it asks first; No keeps the list.
    boxes_.answer(msgbox::No);
    press(1);
    EXPECT_EQ(boxes_.last().prompt, text(1));
    EXPECT_EQ(grid().Rows(), 5);
}

TEST_F(IssueListTest, ABadFileIsToldAndTheListStays) {
    auto with = [](Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"cut inside the count", {0x04, 0}},
        {"cut inside the items", Bytes(kFourRows.begin(), kFourRows.end() - 3)},
        {"a count of a hundred million", with(kFourRows, 0, {0x00, 0xE1, 0xF5, 0x05})},
        {"a negative count", with(kFourRows, 0, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"items that do not match the count", with(kFourRows, 6, {0x03})},
        {"an element count beyond the file", with(kFourRows, 0, {0x40, 0x00, 0x00, 0x00})},
        {"two dimensions", with(kFourRows, 4, {0x02})},
        {"a string running past the end", with(kFourRows, 19, {0xFF, 0x7F})},
    };
    list({"keep me", "and me"});
    f().Text4.Text = "mine.ISL";
    for (const Case& c : cases) {
        write("bad.ISL", c.bytes);
        boxes_.answer(msgbox::Yes);  // replace the list on show
        open("bad.ISL");
        EXPECT_TRUE(boxes_.last().prompt.starts_with(text(381))) << c.what << ": " << boxes_.last().prompt;
        EXPECT_EQ(rows(), (std::vector<std::string>{"keep me", "and me", ""})) << c.what;
        EXPECT_EQ(f().Text4.Text(), "mine.ISL") << c.what;
    }
    // Bytes after the record are ignored.
    Bytes tail = kFourRows;
    tail.insert(tail.end(), {1, 2, 3});
    EXPECT_EQ(read_issue_list(tail, "tail").Count, 4);
}

TEST_F(IssueListTest, NewAndTypingKeepAnEmptyRowAtTheEnd) {
    list({"a", "b"});
    boxes_.answer(msgbox::Yes);
    press(0);
    EXPECT_EQ(boxes_.last().prompt, text(4));
    EXPECT_EQ(f().Text4.Text(), "NEWISSUELIST.ISL");
    EXPECT_EQ(rows(), (std::vector<std::string>{""}));
    const size_t boxes = boxes_.shown().size();
    press(0);  // two rows: nothing to ask
    EXPECT_EQ(boxes_.shown().size(), boxes);
    grid().user_click_cell(1, 0);
    f().Text2.user_edit("q");
    EXPECT_EQ(grid().Rows(), 3);
    save_as("typed");
    EXPECT_EQ(read_issue_list(platform::records::read_whole_file(dir_.path() / "typed.ISL"), "typed").Items,
              (std::vector<std::string>{"", "q", "", ""}));
    // Clicking the empty last row while Text2 shows another text empties Text2, and that
    // change appends one more row.
    grid().user_click_cell(2, 0);
    EXPECT_EQ(f().Text2.Text(), "");
    EXPECT_EQ(grid().Rows(), 4);
}

TEST_F(IssueListTest, AddAndRemoveStayInsideTheGrid) {
    list({"a", "b"});
    grid().Row = 1;
    press(3);  // the counter is 1: the new empty row 1 is current
    EXPECT_EQ(rows(), (std::vector<std::string>{"", "a", "b", ""}));
    EXPECT_EQ(grid().Row(), 1);
    // After NEW the counter names a row past the grid's end: the last row becomes current.
    for (int i = 0; i < 5; ++i) press(3);
    boxes_.answer(msgbox::Yes);
    press(0);
    press(3);
    EXPECT_EQ(window_->issue_lists().add_counter(), 7);
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(grid().Row(), 2);
    // REMOVE takes the current row away.
    list({"a", "b"});
    grid().Row = 2;
    press(4);
    EXPECT_EQ(rows(), (std::vector<std::string>{"a", ""}));
    // On the only row below the heading it empties that row.
    grid().Rows = 2;
    grid().SetTextMatrix(1, 0, "last");
    grid().Row = 1;
    press(4);
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(rows(), (std::vector<std::string>{""}));
    EXPECT_EQ(f().Text2.Text(), "");
}

TEST_F(IssueListTest, ClickingARowOfEitherGridChoosesTheCurrentIssue) {
    list({"a", "b", "c"});
    grid().user_click_cell(3, 0);
    EXPECT_EQ(testrun::state().CurIssueRow, 3);
    EXPECT_EQ(f().Text2.Text(), "c");
    f().Grid_Issues.Rows = 5;
    f().Grid_Issues.user_click_cell(2, 0);
    EXPECT_EQ(testrun::state().CurIssueRow, 2);
}

}  // namespace
}  // namespace mainwindow
