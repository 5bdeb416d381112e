// The notes editor's toolbar: formatting, saving to RTF files by the name rules, and
// printing with what became of the printout.
#include "mainwindow/notes_editor.h"

#include <gtest/gtest.h>

#include "mainwindow/tests/main_window_fixture.h"
#include "platform/qt/offscreen.h"
#include "platform/records/file_replace.h"
#include "platform/ui/fake_common_dialog.h"
#include "platform/ui/fake_print_service.h"
#include "platform/ui/printer.h"
#include "testrun/test_run_state.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;

class NotesEditorTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        platform::ui::reset_printer();
        load();
        notes().SetText("first line\r\nsecond line");
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        platform::ui::reset_printer();
    }
    mainform::MainForm& f() { return window_->form; }
    ui::RichTextBox& notes() { return f().RTB_ONnotes; }
    void press(const std::string& key) { f().Toolbar1.user_click_button(key); }
    void select(int32_t start, int32_t length) {
        notes().SelStart = start;
        notes().SelLength = length;
    }
    std::string file_text(const fs::path& p) {
        const auto b = platform::records::read_whole_file(p);
        return std::string(b.begin(), b.end());
    }
    // The texts of the last printout, in their order.
    std::vector<std::string> printed() {
        std::vector<std::string> out;
        for (const auto& page : printer_.last().pages)
            for (const auto& op : page.ops)
                if (op.kind == platform::ui::DrawKind::Text) out.push_back(op.text);
        return out;
    }
    // What the strip shows: the flash's label, or the dissolve's print.
    std::string strip() {
        const auto& ops = f().LabelEffect1.Picture1.display_list();
        if (f().LabelEffect1.CurAction() == "DISOLVE" && !ops.empty()) return ops.back().text;
        return f().LabelEffect1.Label1.Caption();
    }

    platform::ui::FakeCommonDialog dialogs_;
    platform::ui::FakePrintService printer_;
};

TEST_F(NotesEditorTest, ColoursAndAlignmentsOfTheToolbar) {
    struct Case {
        std::string key;
        std::optional<ui::Colour> colour;
        std::optional<int16_t> align;
    };
    for (const Case& c : {Case{"Pencil08", 255, {}}, Case{"Pencil10", 65280, {}}, Case{"Pencil09", 16711680, {}},
                          Case{"Pencil07", 0, {}}, Case{"Align Right", {}, 1}, Case{"Align Left", {}, 0}}) {
        select(0, 5);
        press(c.key);
        select(0, 5);
        if (c.colour) {
            EXPECT_EQ(notes().SelColor(), c.colour) << c.key;
        }
        if (c.align) {
            EXPECT_EQ(notes().SelAlignment(), c.align) << c.key;
        }
    }
    // An unknown key does nothing.
    f().Toolbar1.Add("Other");
    const std::string before = notes().TextRTF();
    press("Other");
    EXPECT_EQ(notes().TextRTF(), before);
}

TEST_F(NotesEditorTest, TogglesTwiceReturnToTheFirstState) {
    for (const std::string key : {"Bold", "Italic", "Underline"}) {
        select(0, 5);
        press(key);
        select(0, 5);
        auto state = [&] {
            return key == "Bold" ? notes().SelBold() : key == "Italic" ? notes().SelItalic() : notes().SelUnderline();
        };
        EXPECT_EQ(state(), true) << key;
        press(key);
        select(0, 5);
        EXPECT_EQ(state(), false) << key;
    }
}

TEST_F(NotesEditorTest, TypedNamesAreSavedInTheProgramsFolder) {
    struct Case {
        std::string typed, written;
    };
    for (const Case& c : {Case{"notes.rtf", "notes.rtf"}, Case{"plan", "plan.RTF"},
                          Case{(dir_.path() / "Notes_010224 090507.RTF").string(), "Notes_010224 090507.RTF"}}) {
        f().Text3.Text = c.typed;
        press("Save");
        const fs::path p = dir_.path() / c.written;
        ASSERT_TRUE(fs::is_regular_file(p)) << c.typed;
        EXPECT_TRUE(file_text(p).starts_with("{\\rtf1")) << c.typed;
        EXPECT_EQ(f().Text3.Text(), p.string()) << c.typed;
        EXPECT_EQ(strip(), text(20)) << c.typed;
        EXPECT_TRUE(dialogs_.file_requests().empty());
    }
    EXPECT_EQ(with_rtf_extension("a.Rtf"), "a.Rtf");
    EXPECT_EQ(with_rtf_extension("a"), "a.RTF");
}

// A typed name whose folder part names another folder is refused, saying where typed names
// go; nothing is written and the name stays to be mended.
TEST_F(NotesEditorTest, ATypedNameNamingAnotherFolderIsRefusedWithAWord) {
    for (const std::string typed : {"sub/dir", "../../etc/x", "/tmp/elsewhere/y.RTF"}) {
        f().Text3.Text = typed;
        boxes_.clear();
        press("Save");
        EXPECT_EQ(strip(), text(21)) << typed;
        loop_.advance(3000);  // the box comes once the strip has shown its line
        ASSERT_EQ(boxes_.shown().size(), 1u) << typed;
        EXPECT_EQ(boxes_.last().prompt, text(21) + "\n\n" + text(517) + dir_.path().string() + text(518)) << typed;
        EXPECT_EQ(f().Text3.Text(), typed);
        for (const auto& e : fs::directory_iterator(dir_.path()))
            EXPECT_NE(e.path().extension(), ".RTF") << e.path();
    }
}

// Notes saved by a name replace a file only when these notes saved it last; any other file
// of that name is replaced only after the question, which names it. No keeps the file, and
// the notes stay unsaved with their name, to be saved by another one.
TEST_F(NotesEditorTest, ASaveAsksBeforeReplacingAFileTheseNotesDidNotSave) {
    namespace mb = platform::ui::msgbox;
    const fs::path mine = dir_.path() / "mynotes.RTF";
    f().Text3.Text = "mynotes";
    press("Save");
    EXPECT_TRUE(boxes_.shown().empty());
    notes().SetText("first test, more");
    press("Save");  // its own file: no question
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_NE(file_text(mine).find("first test, more"), std::string::npos);
    // The next test's notes are another piece of work.
    static_cast<testdb::DatabaseHost&>(*window_).test_opened();  // as a saved test opened in the tree
    notes().SetText("second test");
    f().Text3.Text = "mynotes";
    boxes_.answer(mb::No);
    press("Save");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, mine.string() + text(514));
    EXPECT_EQ(boxes_.last().buttons, mb::YesNo | mb::Question | mb::DefaultButton2);
    EXPECT_NE(file_text(mine).find("first test, more"), std::string::npos);
    EXPECT_EQ(f().Text3.Text(), "mynotes");
    EXPECT_TRUE(window_->unsaved_work().notes);
    boxes_.answer(mb::Yes);
    press("Save");
    EXPECT_NE(file_text(mine).find("second test"), std::string::npos);
    EXPECT_FALSE(window_->unsaved_work().notes);
    // A file chosen in the dialog is asked about the same way; No leaves the name box empty,
    // so the next Save asks for a name again.
    static_cast<testdb::DatabaseHost&>(*window_).test_opened();  // as a saved test opened in the tree
    f().Text3.Text = "";
    dialogs_.answer_file(mine.string());
    boxes_.answer(mb::No);
    press("Save");
    EXPECT_EQ(boxes_.last().prompt, mine.string() + text(514));
    EXPECT_EQ(f().Text3.Text(), "");
    EXPECT_NE(file_text(mine).find("second test"), std::string::npos);
}

TEST_F(NotesEditorTest, WithNoNameTheDialogAsksAndItsChoiceIsUsedAsChosen) {
    f().Text3.Text = "";
    press("Save");  // cancelled: nothing saved, nothing said, still no name
    ASSERT_EQ(dialogs_.file_requests().size(), 1u);
    EXPECT_EQ(dialogs_.file_requests()[0].filter, "RTF Files (*.RTF)|*.RTF");
    EXPECT_EQ(dialogs_.file_requests()[0].default_ext, "RTF");
    EXPECT_EQ(f().Text3.Text(), "");
    const fs::path elsewhere = dir_.path() / "chosen folder";
    fs::create_directories(elsewhere);
    dialogs_.answer_file((elsewhere / "session").string());
    press("Save");
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "session.RTF"));
    EXPECT_EQ(f().Text3.Text(), (elsewhere / "session.RTF").string());
    // Saving again goes to the same chosen file, without asking.
    notes().SetText("changed");
    press("Save");
    EXPECT_EQ(dialogs_.file_requests().size(), 2u);
    EXPECT_NE(file_text(elsewhere / "session.RTF").find("changed"), std::string::npos);
}

TEST_F(NotesEditorTest, AFailedSaveKeepsTheNameAndFlashesText21) {
    // A folder of that name is in the way.
    fs::create_directories(dir_.path() / "blocked.RTF" / "inside");
    f().Text3.Text = "blocked";
    press("Save");
    EXPECT_EQ(f().LabelEffect1.CurAction(), "FLASH");
    EXPECT_EQ(strip(), text(21));
    EXPECT_EQ(f().Text3.Text(), "blocked");
    fs::remove_all(dir_.path() / "blocked.RTF");
    press("Save");  // the same name once the way is clear; never a file called 0.RTF
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / "blocked.RTF"));
    EXPECT_FALSE(fs::exists(dir_.path() / "0.RTF"));
}

TEST_F(NotesEditorTest, PrintingSaysWhereThePrintoutWent) {
    select(0, 10);
    press("Print");
    ASSERT_EQ(printer_.jobs().size(), 1u);
    EXPECT_EQ(printed(), (std::vector<std::string>{"first line"}));  // only the selection
    EXPECT_EQ(strip(), text(383));

    select(0, 0);
    const fs::path pdf = dir_.path() / "Printout 1.pdf";
    printer_.no_printer(pdf);
    press("Print");
    EXPECT_EQ(window_->reports().back(), text(384) + pdf.string());

    printer_.fail_next();
    press("Print");
    EXPECT_EQ(window_->reports().back(), text(385) + "Printer error");
    // The failed document was dropped: the next print holds only the notes.
    press("Print");
    EXPECT_EQ(printer_.jobs().size(), 3u);
}

// A click below the text, where the caret already stands at the end of the selection, ends
// the selection: Print then prints the whole notes.
TEST_F(NotesEditorTest, AfterAClickThatEndsTheSelectionPrintPrintsTheWholeNotes) {
    platform::qt::ensure_application();
    mainform::MainForm::show_in_front(f().Pic_Disp(3));
    ASSERT_FALSE(platform::qt::grab_form(f()).empty());
    select(12, 11);  // "second line", up to the end of the notes
    press("Bold");
    const ui::PictureBox& panel = f().Pic_Disp(3);
    const ui::RichTextBox& box = notes();
    ASSERT_TRUE(platform::qt::click_form(f(), panel.Left() + box.Left() + box.Width() / 2,
                                         panel.Top() + box.Top() + box.Height() - 150));
    EXPECT_EQ(notes().SelStart(), notes().length());
    EXPECT_EQ(notes().SelLength(), 0);
    press("Print");
    ASSERT_EQ(printer_.jobs().size(), 1u);
    EXPECT_EQ(printed(), (std::vector<std::string>{"first line", "second line"}));
}

}  // namespace
}  // namespace mainwindow
