// The hidden gestures, the debug trace window, the web window and the message table editor
// on the fake event loop.
#include <gtest/gtest.h>

#include <fstream>

#include "live/trace.h"
#include "mainwindow/message_table.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "platform/records/file_replace.h"
#include "platform/records/record_writer.h"
#include "platform/ui/fake_common_dialog.h"
#include "platform/ui/window_placement.h"
#include "testrun/test_run_state.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;

class GesturesTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        testrun::state().reset();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        testrun::state().reset();
    }
    mainform::MainForm& f() { return window_->form; }
    void caption_down(int16_t index, int16_t button, int16_t shift) {
        float x = 10, y = 10;
        f().LBL_MSGx(index).MouseDown(button, shift, x, y);
    }
    void wave_down(int16_t button, int16_t shift) {
        float x = 10, y = 10;
        f().PIC_WAVE.MouseDown(button, shift, x, y);
    }
    bool has_report(const std::string& start) {
        for (const std::string& r : window_->reports())
            if (r.rfind(start, 0) == 0) return true;
        return false;
    }

    platform::ui::FakeCommonDialog dialogs_;
};

TEST_F(GesturesTest, TheCaptionGesturesByButtonAndShift) {
    load();
    struct Case {
        int16_t index, button, shift;
        bool editor, boost;
    };
    const Case cases[] = {
        {0, 2, 1, true, false},   {3, 2, 1, true, false},   // Shift alone: the editor
        {0, 2, 2, false, true},   {4, 2, 2, false, true},   // Ctrl alone: the boost
        {0, 2, 3, false, false},  {0, 2, 0, false, false},  // both, or neither
        {0, 1, 1, false, false},  {0, 1, 2, false, false},  // the left button
        {0, 2, 4 + 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.button << " " << c.shift);
        f().Pic_PNL(7).Visible = false;
        programstate::state().LoveBoost = 0;
        caption_down(c.index, c.button, c.shift);
        EXPECT_EQ(f().Pic_PNL(7).Visible(), c.editor);
        EXPECT_EQ(programstate::state().LoveBoost, c.boost ? -1 : 0);
    }
    // A click on any caption lets go of a held decision.
    programstate::state().LockDecision = -1;
    f().LBL_MSGx(2).Click();
    EXPECT_EQ(programstate::state().LockDecision, 0);
}

TEST_F(GesturesTest, SettingTheBoostLeavesOneTraceLine) {
    load();
    programstate::state().DebugLog = -1;
    caption_down(0, 2, 2);
    const auto& lines = programstate::state().Fr_DBG.List1().items();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().rfind("* LoveBoost set", 0), 0u);
}

TEST_F(GesturesTest, TheWavePictureMutesAndSwitchesTheTrace) {
    MainWindow& w = load();
    struct Case {
        int16_t button, shift;
        int16_t muted, debug;
    };
    const Case cases[] = {
        {1, 0, -1, 0},   // left: muted
        {1, 1, 0, 0},    // left with Shift: the same toggle
        {2, 3, 0, 0},    // Shift and Ctrl: nothing
        {2, 1, 0, -1},   // Shift alone: the trace on
        {2, 1, 0, 0},    // and off again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.shift);
        wave_down(c.button, c.shift);
        EXPECT_EQ(programstate::state().InputMuted, c.muted);
        EXPECT_EQ(f().LBL_MUTE.Visible(), c.muted == -1);
        EXPECT_EQ(programstate::state().DebugLog, c.debug);
        EXPECT_EQ(w.FR_Tools()->Visible(), c.debug == -1);
        EXPECT_EQ(w.Fr_DBG() != nullptr && w.Fr_DBG()->Visible(), c.debug == -1);
    }
}

TEST_F(GesturesTest, TheTraceWindowShowsTheLinesAndStartsEmptyEachTime) {
    MainWindow& w = load();
    wave_down(2, 1);
    ASSERT_NE(w.Fr_DBG(), nullptr);
    EXPECT_EQ(w.Fr_DBG()->Caption(), "Debug View (Event Trace)");
    live::trace_line("* Seg8 Event S:");
    live::trace_line(">> buffer");
    EXPECT_EQ(w.Fr_DBG()->List1.ListCount(), 2);
    EXPECT_EQ(w.Fr_DBG()->List1.List(1).rfind(">> buffer(", 0), 0u);
    // A double click empties it; the next line starts a new list.
    w.Fr_DBG()->List1.DblClick();
    EXPECT_EQ(w.Fr_DBG()->List1.ListCount(), 0);
    live::trace_line("next");
    EXPECT_EQ(w.Fr_DBG()->List1.ListCount(), 1);
    // Off discards the lines; on again starts empty.
    wave_down(2, 1);
    EXPECT_FALSE(w.Fr_DBG()->loaded());
    live::trace_line("not written");
    wave_down(2, 1);
    EXPECT_EQ(w.Fr_DBG()->List1.ListCount(), 0);
    EXPECT_EQ(programstate::state().Fr_DBG.List1().ListCount(), 0);
    // The list keeps the newest lines only.
    for (int i = 0; i < programstate::TraceList::kMaxLines + 10; ++i) live::trace_line("l" + std::to_string(i), false);
    EXPECT_EQ(w.Fr_DBG()->List1.ListCount(), programstate::TraceList::kMaxLines);
    EXPECT_EQ(w.Fr_DBG()->List1.List(0), "l10");
}

TEST_F(GesturesTest, TheWebMenuNavigatesToTheSettingsFileSiteOncePerWindow) {
    std::ofstream(dir_.path() / "TavrixPro.ini") << "web site address=www.example.org\n";
    MainWindow& w = load();
    w.form.MNU_GOwww.Click();
    ASSERT_NE(w.FR_LoveNet(), nullptr);
    WebWindow& net = *w.FR_LoveNet();
    EXPECT_EQ(net.WebBrowser1.LocationURL(), "https://www.example.org");
    EXPECT_EQ(net.WebBrowser1.navigation(), 1);
    EXPECT_EQ(net.Caption(), "Connecting to WWW.EXAMPLE.ORG");
    EXPECT_TRUE(net.Visible());
    EXPECT_FLOAT_EQ(net.Width(), 8820);
    EXPECT_FLOAT_EQ(net.Height(), 6285);
    // While it is open the menu only brings it back, from the task bar too, and from behind
    // another window: to the front, and the active window.
    int raised = 0, activated = 0;
    auto notices = net.Changed.connect_scoped([&](const char* name) { raised += std::string(name) == "ZOrder"; });
    auto focus = net.FocusRequested.connect_scoped([&] { ++activated; });
    w.form.MNU_GOwww.Click();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(activated, 1);
    net.WindowState = platform::ui::windowstate::Minimized;
    w.form.MNU_GOwww.Click();
    EXPECT_EQ(net.WindowState(), platform::ui::windowstate::Normal);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(w.FR_LoveNet(), &net);
    EXPECT_EQ(net.WebBrowser1.navigation(), 1);
    // Closed by the user, it is made anew and navigates again, to the address of now.
    notices.reset();
    focus.reset();
    net.unload(platform::ui::unloadmode::FormControlMenu);
    std::ofstream(dir_.path() / "TavrixPro.ini") << "web site address=http://127.0.0.1:8080/\n";
    w.form.MNU_GOwww.Click();
    ASSERT_NE(w.FR_LoveNet(), nullptr);
    WebWindow& again = *w.FR_LoveNet();
    EXPECT_TRUE(again.Visible());
    EXPECT_EQ(again.WebBrowser1.navigation(), 1);
    EXPECT_EQ(again.WebBrowser1.LocationURL(), "http://127.0.0.1:8080/");
    EXPECT_EQ(again.Caption(), "Connecting to HTTP://127.0.0.1:8080/");
}

// The browser fills the window from its first show, and a window the user made larger and
// then closed comes back at its design size, centred, with the browser fitted to it.
TEST_F(GesturesTest, TheWebWindowAppearsAtItsDesignSizeWithTheBrowserFitted) {
    MainWindow& w = load();
    w.form.MNU_GOwww.Click();
    ASSERT_NE(w.FR_LoveNet(), nullptr);
    const auto expect_design = [](const WebWindow& net) {
        EXPECT_FLOAT_EQ(net.Width(), 8820);
        EXPECT_FLOAT_EQ(net.Height(), 6285);
        EXPECT_FLOAT_EQ(net.WebBrowser1.Left(), 30);
        EXPECT_FLOAT_EQ(net.WebBrowser1.Top(), 0);
        EXPECT_FLOAT_EQ(net.WebBrowser1.Width(), 8820 - 100);
        EXPECT_FLOAT_EQ(net.WebBrowser1.Height(), 6285 - 400);
        const platform::ui::ScreenSize screen = platform::ui::screen_size();
        EXPECT_FLOAT_EQ(net.Left(), std::max(0.0f, (screen.width - 8820) / 2));
        EXPECT_FLOAT_EQ(net.Top(), std::max(0.0f, (screen.height - 6285) / 2));
    };
    {
        SCOPED_TRACE("first show");
        expect_design(*w.FR_LoveNet());
    }
    w.FR_LoveNet()->Move(150, 150, 12000, 9000);
    ASSERT_FLOAT_EQ(w.FR_LoveNet()->WebBrowser1.Height(), 9000 - 400);
    w.FR_LoveNet()->user_close();
    w.form.MNU_GOwww.Click();
    {
        SCOPED_TRACE("after the user closed it");
        expect_design(*w.FR_LoveNet());
    }
}

TEST_F(GesturesTest, TheBrowserFollowsTheWebWindowExceptWhileMinimised) {
    MainWindow& w = load();
    w.form.MNU_GOwww.Click();
    WebWindow& net = *w.FR_LoveNet();
    net.Move(net.Left(), net.Top(), 9000, 7000);
    EXPECT_FLOAT_EQ(net.WebBrowser1.Left(), 30);
    EXPECT_FLOAT_EQ(net.WebBrowser1.Top(), 0);
    EXPECT_FLOAT_EQ(net.WebBrowser1.Width(), 8900);
    EXPECT_FLOAT_EQ(net.WebBrowser1.Height(), 6600);
    net.WindowState = platform::ui::windowstate::Minimized;
    net.Move(net.Left(), net.Top(), 5000, 4000);
    EXPECT_FLOAT_EQ(net.WebBrowser1.Width(), 8900);
    EXPECT_FLOAT_EQ(net.WebBrowser1.Height(), 6600);
    // Restored, it takes the window's size of now.
    net.WindowState = platform::ui::windowstate::Normal;
    EXPECT_FLOAT_EQ(net.WebBrowser1.Width(), 4900);
    EXPECT_FLOAT_EQ(net.WebBrowser1.Height(), 3600);
    // A window smaller than the margins leaves the browser no room, not a negative size.
    net.Move(net.Left(), net.Top(), 60, 300);
    EXPECT_FLOAT_EQ(net.WebBrowser1.Width(), 0);
    EXPECT_FLOAT_EQ(net.WebBrowser1.Height(), 0);
}

TEST_F(GesturesTest, ASiteAddressThatMayNotBeOpenedLeavesTheBrowserOnItsOwnPage) {
    std::ofstream(dir_.path() / "TavrixPro.ini") << "web site address=file:///etc/passwd\n";
    MainWindow& w = load();
    w.form.MNU_GOwww.Click();
    ASSERT_NE(w.FR_LoveNet(), nullptr);
    const platform::ui::WebBrowser& b = w.FR_LoveNet()->WebBrowser1;
    EXPECT_TRUE(w.FR_LoveNet()->Visible());
    EXPECT_EQ(b.LocationURL(), "");
    EXPECT_EQ(b.navigation(), 0);
    EXPECT_NE(b.own_page().find("Only http and https"), std::string::npos) << b.own_page();
}

TEST_F(GesturesTest, TheEditorEditsCaptionsAndColours) {
    MainWindow& w = load();
    caption_down(0, 2, 1);
    ui::FlexGrid& g = w.form.Grid1;
    const std::string colour3 = g.TextMatrix(3, 2);
    g.user_click_cell(3, 1);
    EXPECT_EQ(w.form.Txt_NewMsg.Text(), g.TextMatrix(3, 1));
    w.form.Txt_NewMsg.Text = "Puzzled";
    EXPECT_EQ(g.TextMatrix(3, 1), "Puzzled");
    // A colour chosen goes in as a decimal number; a Cancel leaves the cell.
    dialogs_.answer_colour(255);
    g.user_click_cell(3, 2);
    EXPECT_EQ(g.TextMatrix(3, 2), "255");
    dialogs_.cancel_colour();
    g.user_click_cell(4, 2);
    EXPECT_EQ(g.TextMatrix(4, 2), testrun::state().MsgTable.colour(4));
    // Typing while a colour cell is current changes nothing.
    w.form.Txt_NewMsg.Text = "stray";
    EXPECT_EQ(g.TextMatrix(3, 2), "255");
    EXPECT_EQ(g.TextMatrix(4, 2), testrun::state().MsgTable.colour(4));
    (void)colour3;

    w.form.Label13.Click();
    EXPECT_FALSE(w.form.Pic_PNL(7).Visible());
    // Close & Save went through every cell: the last colour is the current cell.
    EXPECT_EQ(g.Row(), 18);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(testrun::state().MsgTable.caption(3), "Puzzled");
    EXPECT_EQ(testrun::state().MsgTable.colour(3), "255");
    const MessageTableRead r = read_message_table(dir_.path());
    ASSERT_EQ(r.outcome, MessageTableRead::Outcome::Read);
    EXPECT_EQ(r.table, testrun::state().MsgTable);
}

// A test start takes the colour file into the table and the editor; with no file (or one
// that cannot be taken) the editor keeps what the user typed and has not saved yet.
TEST_F(GesturesTest, ATestStartRefillsTheEditorOnlyFromAColourFile) {
    MainWindow& w = load();
    ui::FlexGrid& g = w.form.Grid1;
    const std::string default3 = testrun::state().MsgTable.caption(3);
    auto edit_caption_3 = [&](const std::string& caption) {
        caption_down(0, 2, 1);
        g.user_click_cell(3, 1);
        w.form.Txt_NewMsg.Text = caption;
        ASSERT_EQ(g.TextMatrix(3, 1), caption);
    };
    auto start_and_end = [&] {
        w.GUI1_FScommand("STARTTEST", "");
        ASSERT_TRUE(testrun::state().TestRunning);
        w.GUI1_FScommand("ENDTEST", "");
    };

    ASSERT_FALSE(fs::exists(dir_.path() / "TVXcol.INI"));
    edit_caption_3("Unsaved");
    start_and_end();
    EXPECT_EQ(g.TextMatrix(3, 1), "Unsaved");
    EXPECT_EQ(testrun::state().MsgTable.caption(3), default3);

    platform::records::replace_file(dir_.path() / "TVXcol.INI", std::vector<uint8_t>{5, 0, 'a'});
    start_and_end();
    EXPECT_EQ(g.TextMatrix(3, 1), "Unsaved");

    w.form.Label13.Click();  // writes the file with "Unsaved"
    edit_caption_3("Typed after the save");
    start_and_end();
    EXPECT_EQ(g.TextMatrix(3, 1), "Unsaved");
    EXPECT_EQ(testrun::state().MsgTable.caption(3), "Unsaved");
}

TEST_F(GesturesTest, OneCharacterStringsMakeAFileOf120Bytes) {
    MainWindow& w = load();
    testrun::MessageTable& t = testrun::state().MsgTable;
    for (int r = 0; r < testrun::MessageTable::kRows; ++r) {
        t.caption(r) = "c";
        t.colour(r) = "1";
    }
    fill_message_grid(t, w.form.Grid1);
    w.form.Label13.Click();
    EXPECT_EQ(fs::file_size(dir_.path() / "TVXcol.INI"), 120u);
}

// A refused save asks whether to close the editor all the same: No (its default) keeps it
// open to save again, with the grid's rows in use; Yes closes it, and the edits are lost:
// the table and the grid are as they were before the first refused save. The box's text is
// told as the program's notes are (the error stream, the debug trace).
TEST_F(GesturesTest, AFailedSaveAsksWhetherToCloseTheEditorLosingTheEdits) {
    MainWindow& w = load();
    fs::create_directory(dir_.path() / "TVXcol.INI");  // nothing can replace a folder
    std::ofstream(dir_.path() / "TVXcol.INI" / "keep") << "x";
    testrun::MessageTable& table = testrun::state().MsgTable;
    ui::FlexGrid& g = w.form.Grid1;
    const std::string saved3 = table.caption(3), saved4 = table.caption(4);
    const size_t boxes_before = boxes_.shown().size();
    caption_down(0, 2, 1);
    g.SetTextMatrix(3, 1, "Edited first");
    w.form.Label13.Click();
    EXPECT_TRUE(w.form.Pic_PNL(7).Visible());
    ASSERT_EQ(boxes_.shown().size(), boxes_before + 1);
    const std::string asked = boxes_.last().prompt;
    EXPECT_EQ(asked.rfind(text(361), 0), 0u) << asked;
    EXPECT_NE(asked.find("Cannot write " + (dir_.path() / "TVXcol.INI").string()), std::string::npos) << asked;
    EXPECT_TRUE(asked.ends_with(text(363))) << asked;
    EXPECT_NE(text(363).find("the edits are lost"), std::string::npos);
    EXPECT_EQ(boxes_.last().buttons & 0xF, ui::msgbox::YesNo);
    EXPECT_TRUE(has_report(asked.substr(0, asked.size() - text(363).size()))) << asked;
    EXPECT_EQ(table.caption(3), "Edited first");

    g.SetTextMatrix(4, 1, "Edited second");
    boxes_.answer(ui::msgbox::Yes);
    w.form.Label13.Click();
    EXPECT_FALSE(w.form.Pic_PNL(7).Visible());
    EXPECT_EQ(table.caption(3), saved3);
    EXPECT_EQ(table.caption(4), saved4);
    EXPECT_EQ(g.TextMatrix(3, 1), saved3);
    EXPECT_EQ(g.TextMatrix(4, 1), saved4);
    EXPECT_TRUE(fs::exists(dir_.path() / "TVXcol.INI" / "keep"));

    // Once the file can be written, Close & Save saves and closes without asking.
    fs::remove_all(dir_.path() / "TVXcol.INI");
    caption_down(0, 2, 1);
    g.SetTextMatrix(3, 1, "Saved at last");
    w.form.Label13.Click();
    EXPECT_FALSE(w.form.Pic_PNL(7).Visible());
    EXPECT_EQ(boxes_.shown().size(), boxes_before + 2);
    EXPECT_EQ(read_message_table(dir_.path()).table.caption(3), "Saved at last");
}

TEST_F(GesturesTest, ACaptionTheCodePageCannotHoldIsRefusedNamingItsRowAndTheFileStays) {
    MainWindow& w = load();
    w.form.Label13.Click();
    const std::vector<uint8_t> before = platform::records::read_whole_file(dir_.path() / "TVXcol.INI");
    w.form.Pic_PNL(7).Visible = true;
    w.form.Grid1.SetTextMatrix(3, 1, "Love \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    w.form.Label13.Click();
    EXPECT_TRUE(w.form.Pic_PNL(7).Visible());
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.last().prompt.rfind(text(361), 0), 0u);
    EXPECT_NE(boxes_.last().prompt.find("Message 3 holds \"\xD7\xA9\", which code page 1252 cannot hold"),
              std::string::npos)
        << boxes_.last().prompt;
    EXPECT_EQ(platform::records::read_whole_file(dir_.path() / "TVXcol.INI"), before);
}

TEST_F(GesturesTest, AShortColourFileGivesItsWholeRowsAndKeepsTheDefaultsForTheRest) {
    MainWindow& w = load();
    const testrun::MessageTable defaults = testrun::state().MsgTable;
    // Every caption and the colours of rows 0..9, then the file ends.
    platform::records::RecordWriter out;
    for (int r = 0; r < testrun::MessageTable::kRows; ++r) out.write_string("cap" + std::to_string(r));
    for (int r = 0; r < 10; ++r) out.write_string(std::to_string(r));
    out.save(dir_.path() / "TVXcol.INI");
    const MessageTableRead r = read_message_table(dir_.path());
    ASSERT_EQ(r.outcome, MessageTableRead::Outcome::Partial);
    EXPECT_EQ(r.rows_whole, 10);
    EXPECT_EQ(r.table.caption(9), "cap9");
    EXPECT_EQ(r.table.colour(9), "9");
    EXPECT_EQ(r.table.caption(10), defaults.caption(10));
    EXPECT_EQ(r.table.colour(10), defaults.colour(10));

    w.reload_message_table();
    EXPECT_EQ(testrun::state().MsgTable.caption(5), "cap5");
    EXPECT_EQ(testrun::state().MsgTable.caption(12), defaults.caption(12));
    EXPECT_EQ(w.form.Grid1.TextMatrix(12, 1), defaults.caption(12));
    EXPECT_TRUE(has_report(text(362)));
}

}  // namespace
}  // namespace mainwindow
