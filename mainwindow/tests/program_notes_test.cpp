// The program's own notes: a line the caption strip shows whole and long enough to read, the
// whole text in the debug trace, and a message box where a path must be known or something
// done.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/last_run_losses.h"
#include "mainwindow/note_texts.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "mainwindow/unsaved_work.h"
#include "platform/basic/error.h"
#include "platform/qt/offscreen.h"
#include "platform/records/file_replace.h"
#include "platform/ui/text_metrics.h"
#include "testdb/database_texts.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;
using programstate::UserNote;

class ProgramNotesTest : public test::MainWindowFixture {
protected:
    // Runs the loop until the strip has no effect running (the load's dissolve, a shoot).
    void until_strip_idle(MainWindow& w) {
        for (int i = 0; i < 400 && !w.form.LabelEffect1.CurAction().empty(); ++i) loop_.advance(50);
    }
    std::string strip_line(MainWindow& w) { return w.form.LabelEffect1.Label1.Caption(); }
    bool traced(const std::string& part) {
        for (const std::string& line : programstate::state().Fr_DBG.List1().items())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// Every line the strip shows of a note of the program's own, measured with the fonts of the
// screen in the strip's own font against its width.
TEST_F(ProgramNotesTest, EveryNoteLineFitsTheStripWhole) {
    MainWindow& w = load();
    platform::qt::measure_text_as_on_screen(true);
    const display::LabelEffect& strip = w.form.LabelEffect1;
    // A pixel of room at each end of the band.
    const float room = strip.Picture1.client_width() - 2 * platform::ui::kTwipsPerPixel;
    std::vector<std::string> lines;
    for (int32_t n = notetext::First; n <= notetext::Last; ++n) lines.push_back(text(n));
    // The program's texts that go to the strip as they stand.
    for (int32_t n : {testdb::dbtext::SubjectMissing, 350, 351, 542, 352, 353, 356, 360, 382, 383, 488, notetext::UnenteredRecordingFound,
                      unsavedtext::NoteLost, notetext::UnwritableFiles, lastruntext::Strip})
        lines.push_back(text(n));
    lines.push_back("The live analysis is not available: no test can run.");
    lines.push_back(text(476) + "114.6 s.");  // the sound a test's capture lost
    lines.push_back(text(571) + "114.6 s" + text(572) + "1214.6 s.");  // a recording the full disk cut short
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        ASSERT_FALSE(line.empty());
        const float width = platform::ui::measure_text(strip.Label1.font(), line).width;
        EXPECT_LE(width, room) << width / platform::ui::kTwipsPerPixel << " of "
                               << room / platform::ui::kTwipsPerPixel << " pixels";
    }
    platform::qt::measure_text_as_on_screen(false);
}

// A note's line shoots in and then stands long enough to be read; its whole text is in the
// debug trace although the trace window is off; a note that asks for a box gets one, with
// the whole text, once the handler that told it is done.
TEST_F(ProgramNotesTest, ANoteStandsOnTheStripIsTracedAndBoxedWhenItAsks) {
    MainWindow& w = load();
    until_strip_idle(w);
    loop_.advance(MainWindow::kNoteStandsMs + 1000);  // the load's own notes are gone
    boxes_.clear();
    ASSERT_EQ(programstate::state().DebugLog, 0);
    w.tell({"Short line.", "The whole text, with /some/folder/file.pdf.", UserNote::Box::Information});
    EXPECT_TRUE(boxes_.shown().empty());  // not inside the teller's handler
    loop_.advance(1500);
    EXPECT_EQ(strip_line(w), "Short line.");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt, "The whole text, with /some/folder/file.pdf.");
    EXPECT_EQ(boxes_.last().buttons, platform::ui::msgbox::Information);
    EXPECT_TRUE(traced("The whole text, with /some/folder/file.pdf."));
    // Still there when a reader has had time for it; gone some time after.
    loop_.advance(MainWindow::kNoteStandsMs - 2000);
    EXPECT_EQ(strip_line(w), "Short line.");
    loop_.advance(2500);
    EXPECT_EQ(strip_line(w), "");

    // Notes in a row each get their time; another message that takes the strip meanwhile
    // has it, and a note it cut short comes again whole.
    w.tell({"First note."});
    w.tell({"Second note, a little longer than the first."});
    loop_.advance(1500);
    EXPECT_EQ(strip_line(w), "First note.");
    loop_.advance(MainWindow::kNoteStandsMs - 2000);
    EXPECT_EQ(strip_line(w), "First note.");
    loop_.advance(1000);  // the second is shooting in
    EXPECT_NE(strip_line(w), "First note.");
    EXPECT_EQ(w.form.LabelEffect1.CurAction(), "SHOOT");
    w.form.LabelEffect1.Show_Flash("Another message", 2, 100);
    loop_.advance(150);
    EXPECT_EQ(strip_line(w), "Another message");
    loop_.advance(4000);
    EXPECT_EQ(strip_line(w), "Second note, a little longer than the first.");
    EXPECT_TRUE(boxes_.shown().size() == 1u);
}

// A scroll that another effect cut short leaves the strip's text part way across the band:
// a note that shoots in after it still starts at the band's left edge, whole in view.
TEST_F(ProgramNotesTest, ANoteAfterACutShortScrollShowsAtItsPlace) {
    MainWindow& w = load();
    until_strip_idle(w);
    loop_.advance(MainWindow::kNoteStandsMs + 1000);
    display::LabelEffect& strip = w.form.LabelEffect1;
    strip.Show_Scroll("A scrolling message", 50, 3);
    loop_.advance(1000);
    ASSERT_GT(strip.Label1.Left(), 0.0f);
    strip.Show_Disolve("Taken over", 20);
    until_strip_idle(w);
    w.tell({"A note."});
    loop_.advance(1500);
    EXPECT_EQ(strip_line(w), "A note.");
    EXPECT_EQ(strip.Label1.Left(), 0.0f);
    EXPECT_EQ(strip.Label1.Width(), strip.Picture1.client_width());
}

// The failed save of a test: the strip says it whole, the box and the trace give the file and
// the reason, the box as the program's other failures are shown.
TEST_F(ProgramNotesTest, AFailedSaveIsToldWholeOnTheStripAndInABox) {
    MainWindow& w = load();
    until_strip_idle(w);
    boxes_.clear();
    const fs::path away = dir_.path().string() + "_away";
    fs::rename(dir_.path(), away);
    w.form.Text1(0).Text = "Ann";
    w.form.Command11.Value = true;
    fs::rename(away, dir_.path());
    loop_.advance(3000);
    EXPECT_EQ(strip_line(w), text(testdb::dbtext::NoteWriteFailed));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const std::string& prompt = boxes_.last().prompt;
    EXPECT_EQ(prompt.rfind(text(testdb::dbtext::WriteFailed), 0), 0u) << prompt;
    EXPECT_NE(prompt.find((dir_.path() / "SubDB.ALD").string()), std::string::npos) << prompt;
    // The test stays in memory for the next good write, and the box says so.
    EXPECT_NE(prompt.find(text(testdb::dbtext::KeptInMemory)), std::string::npos) << prompt;
    EXPECT_EQ(boxes_.last().buttons, platform::ui::msgbox::Critical);
    EXPECT_EQ(boxes_.last().title, text(2));
    EXPECT_TRUE(traced(prompt));
}

// A start-up note about a file the user must know of (a settings file that does not read,
// pictures missing beside the program) comes in a box with its whole text, once the window
// is up, besides the strip, the error stream and the trace; a file with several faults gives
// one box that names each.
TEST_F(ProgramNotesTest, AStartUpNoteThatNamesAFileComesInABox) {
    namespace msgbox = platform::ui::msgbox;
    struct Case {
        const char* what;
        std::function<void(MainWindowSetup&)> arrange;
        std::vector<std::string> in_box;
        int32_t buttons;
    };
    fs::path folder;  // each case's program folder
    const auto write = [&folder](const char* name, const std::vector<uint8_t>& bytes) {
        platform::records::replace_file(folder / name, bytes);
    };
    const std::vector<Case> cases = {
        {"an empty TVX.INI", [&](MainWindowSetup&) { write("TVX.INI", {}); },
         {"TVX.INI could not be read", "the default settings are used"}, msgbox::Critical},
        {"a short TVX.INI", [&](MainWindowSetup&) { write("TVX.INI", {0, 0, 0, 0, 0xFF}); },
         {"TVX.INI could not be read"}, msgbox::Critical},
        {"a TVXthr.ini with two faults",
         [&](MainWindowSetup&) {
             const std::string t = "T_Excite=lots\nno such name=1\n";
             write("TVXthr.ini", std::vector<uint8_t>(t.begin(), t.end()));
         },
         {"TVXthr.ini", "T_Excite needs a whole number", "\n", "unknown name \"no such name\""}, msgbox::Critical},
        {"a picture missing",
         [&](MainWindowSetup& s) {
             const fs::path install = folder / "install";
             fs::create_directories(install);
             for (const auto& e : fs::directory_iterator(test::bin_dir()))
                 if (e.path().extension() == ".xpm" && e.path().filename() != "phone.xpm")
                     fs::copy_file(e.path(), install / e.path().filename());
             s.install_folder = install;
         },
         {"Pictures missing beside the program: phone.xpm."}, msgbox::Information},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window_.reset();
        folder = dir_.path() / std::to_string(++n);
        fs::create_directory(folder);
        platform::basic::set_program_folder(folder);
        boxes_.clear();
        MainWindowSetup s = setup();
        c.arrange(s);
        testing::internal::CaptureStderr();
        MainWindow& w = load(std::move(s));
        loop_.advance(1500);
        const std::string error_stream = testing::internal::GetCapturedStderr();
        ASSERT_EQ(boxes_.shown().size(), 1u);
        const std::string& prompt = boxes_.last().prompt;
        for (const std::string& part : c.in_box) EXPECT_NE(prompt.find(part), std::string::npos) << prompt;
        EXPECT_EQ(boxes_.last().buttons, c.buttons);
        EXPECT_EQ(boxes_.last().title, text(2));
        EXPECT_NE(error_stream.find("TavrixPro: " + prompt + "\n"), std::string::npos) << error_stream;
        EXPECT_TRUE(traced(prompt));
        EXPECT_NE(std::find(w.reports().begin(), w.reports().end(), prompt), w.reports().end());
    }
}

// TVX.INI that cannot be written: the first failed save comes in a box too; the saves after
// it (the line monitor's polarity switch saves at every swap) only on the strip, the error
// stream and the trace.
TEST_F(ProgramNotesTest, AnUnwritableSettingsRecordIsBoxedAtItsFirstFailedSave) {
    MainWindow& w = load();
    until_strip_idle(w);
    boxes_.clear();
    fs::create_directories(dir_.path() / "TVX.INI" / "in the way");
    const auto save = [&w] {
        try {
            w.SaveSysSet();
        } catch (const platform::basic::Error&) {
        }
    };
    save();
    loop_.advance(1500);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt.rfind("TVX.INI could not be saved (", 0), 0u) << boxes_.last().prompt;
    EXPECT_NE(boxes_.last().prompt.find("the setting holds until the program ends"), std::string::npos);
    EXPECT_EQ(boxes_.last().buttons, platform::ui::msgbox::Critical);
    save();
    loop_.advance(1500);
    EXPECT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(std::count_if(w.reports().begin(), w.reports().end(),
                            [](const std::string& r) { return r.starts_with("TVX.INI could not be saved ("); }),
              2);
}

}  // namespace
}  // namespace mainwindow
