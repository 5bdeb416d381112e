/*
 * Drives the display panel through a fake event loop and checks its buttons, commands, timer and
 * look without a real window. The fixture records what the panel raises through FScommand and can
 * let a test answer from inside that event, as a host would. The start button moves the panel from
 * state 0 to 1 to 2 and back to 0, while Gotoframe lets the host set a state directly. Time passes
 * only when a test advances the loop, so ring and blink phases can be stated exactly.
 */
#include "display/gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "localisation/ez2_mod.h"
#include "platform/ui/fake_event_loop.h"

namespace display {
namespace {

using platform::ui::FakeEventLoop;
using platform::ui::RGB;
using Command = std::pair<std::string, std::string>;

class GuiTest : public ::testing::Test {
protected:
    // The panel member is already built when this runs, so its constructor has not seen the loop
    // set here. The caption texts go into the table before Gotoframe(0), after which the start
    // button must read START TEST. Entries 33, 35 and 324 are the button's captions in states 0, 1
    // and 2.
    void SetUp() override {
        platform::ui::set_event_loop(&loop);
        auto& table = localisation::ez2_mod().LocTable;
        table[33].ShownText = "START TEST";
        table[35].ShownText = "END TEST";
        table[324].ShownText = "NEW TEST";
        panel.FScommand.connect([this](std::string& c, std::string& a) {
            // The command is recorded before the hook runs, so commands keeps its entry even when
            // the hook calls back into the panel and changes its state. Both strings are copied,
            // as they arrive by reference.
            commands.emplace_back(c, a);
            if (on_command) on_command(c);
        });
        panel.EULANoteVisible(false, "");
        panel.Gotoframe(0);
    }
    void TearDown() override {
        localisation::ez2_mod().reset();
        platform::ui::set_event_loop(nullptr);
    }
    void release(int16_t i) { panel.Label1(i).user_mouse_up(1, 0, 10, 10); }
    void start() { panel.Command2(0).user_click(); }
    // Collects the indexes of the enabled label buttons among 1 to 9, so one comparison checks
    // both the enabled and the disabled ones. Label button 0 is left out, as it is the hidden twin
    // of the start button.
    std::set<int> enabled() const {
        std::set<int> s;
        for (int16_t i = 1; i <= 9; ++i)
            if (panel.Label1(i).Enabled()) s.insert(i);
        return s;
    }
    std::vector<bool> rings() const {
        return {panel.Shape1(3).Visible(), panel.Shape1(4).Visible(), panel.Shape1(5).Visible()};
    }

    // The loop is declared before the panel and is therefore destroyed after it.
    FakeEventLoop loop;
    GUI panel;
    std::vector<Command> commands;
    std::function<void(const std::string&)> on_command;
};

// Uses plain TEST, not the fixture: no Gotoframe or EULANoteVisible call has touched this panel,
// so the checks see what the constructor alone leaves.
TEST(GuiCreation, StartsWithEverythingHiddenButTheNoteAndTheMeter) {
    GUI panel;
    EXPECT_EQ(panel.PanelState(), 0);
    EXPECT_FALSE(panel.Timer1.running());
    EXPECT_FALSE(panel.Command2(0).Visible());
    EXPECT_FALSE(panel.Label1(1).Visible());
    EXPECT_FALSE(panel.Shape2.Visible());
    EXPECT_FALSE(panel.FL_Logo.Visible());
    EXPECT_TRUE(panel.Label9(5).Visible());
    EXPECT_TRUE(panel.Lights1.Visible());
    EXPECT_FALSE(panel.display_list().empty());  // the panel art
}

TEST_F(GuiTest, TheStartButtonCyclesThroughTheStates) {
    EXPECT_FALSE(panel.Label9(5).Visible());
    EXPECT_TRUE(panel.Command2(0).Visible());
    EXPECT_EQ(panel.Command2(0).Caption(), "START TEST");
    EXPECT_EQ(enabled(), (std::set<int>{1, 4, 7, 8, 9}));
    EXPECT_TRUE(panel.FL_Logo.Visible());
    EXPECT_EQ(panel.Shape1(3).FillColor(), RGB(0, 64, 0));

    start();
    EXPECT_EQ(commands.back(), Command("STARTTEST", ""));
    EXPECT_EQ(panel.PanelState(), 1);
    EXPECT_EQ(panel.Command2(0).Caption(), "END TEST");
    EXPECT_EQ(enabled(), (std::set<int>{2, 3, 4, 5, 8}));
    EXPECT_TRUE(panel.Timer1.running());
    EXPECT_TRUE(panel.Shape1(14).Visible() && panel.Shape1(15).Visible());
    EXPECT_TRUE(panel.Label2.Visible() && panel.Label3.Visible());
    EXPECT_FALSE(panel.FL_Logo.Visible());
    EXPECT_TRUE(panel.Lights1.Visible());
    EXPECT_TRUE(panel.Lights1.Image1(0).Visible());

    // Raising the flag during the test gives the later check on Shape1(6) its meaning: ending the
    // test must hide a mark that was switched on.
    panel.Set_FL_HighSOS(Variant(int16_t{1}));
    start();
    EXPECT_EQ(commands.back(), Command("ENDTEST", ""));
    EXPECT_EQ(panel.PanelState(), 2);
    EXPECT_EQ(panel.Command2(0).Caption(), "NEW TEST");
    EXPECT_EQ(enabled(), (std::set<int>{2, 3, 4, 5, 6}));
    EXPECT_FALSE(panel.Timer1.running());
    EXPECT_FALSE(panel.Shape1(6).Visible());
    EXPECT_TRUE(panel.FL_Head.Visible());
    EXPECT_FALSE(panel.Lights1.Visible());

    start();
    EXPECT_EQ(commands.back(), Command("RESET", ""));
    EXPECT_EQ(panel.PanelState(), 0);

    // State 3 is not on the start button's own cycle and is entered here by Gotoframe. It enables
    // the same buttons as state 2 except button 6, and the start action leads from it back to 0
    // with RESET.
    panel.Gotoframe(3);
    EXPECT_TRUE(panel.FL_Folder.Visible());
    EXPECT_EQ(panel.Picture5.children().back(), &panel.FL_Folder);
    EXPECT_EQ(enabled(), (std::set<int>{2, 3, 4, 5}));
    release(0);  // the hidden label button 0 does what the start button does
    EXPECT_EQ(commands.back(), Command("RESET", ""));
    EXPECT_EQ(panel.PanelState(), 0);
}

TEST_F(GuiTest, LabelButtonsRaiseTheirCommandForTheState) {
    // Per state, the command of each label button 1..9; disabled buttons raise nothing.
    const Command none{"-", "-"};
    struct Row {
        int32_t state;
        std::vector<Command> expected;  // buttons 1..9
    };
    // The same button can mean different things by state. Button 4 sends ISSUES in state 0 but
    // DISP 3 in the others, and button 2 sends DISP 1 during a test but DISP R in states 2 and 3.
    const std::vector<Row> rows = {
        {0, {{"DB", ""}, none, none, {"ISSUES", "Prepare"}, none, none, {"RECMODE", ""}, {"SETSOURCE", ""},
             {"SETMODE", ""}}},
        {1, {none, {"DISP", "1"}, {"DISP", "2"}, {"DISP", "3"}, {"DISP", "4"}, none, none, {"SETSOURCE", ""}, none}},
        {2, {none, {"DISP", "R"}, {"DISP", "2"}, {"DISP", "3"}, {"DISP", "4"}, {"SAVETEST", ""}, none, none, none}},
        {3, {none, {"DISP", "R"}, {"DISP", "2"}, {"DISP", "3"}, {"DISP", "4"}, none, none, none, none}},
    };
    for (const Row& row : rows) {
        // States 1 and 2 are reached by clicking from a known state 0, one click for 1 and two for
        // 2. States 0 and 3 are set directly.
        if (row.state == 1 || row.state == 2) {
            panel.Gotoframe(0);
            start();
            if (row.state == 2) start();
        } else {
            panel.Gotoframe(row.state);
        }
        // An assert, because in a wrong state the nine checks below would only report misleading
        // failures.
        ASSERT_EQ(panel.PanelState(), row.state);
        for (int16_t i = 1; i <= 9; ++i) {
            // Clearing before each release drops the STARTTEST or ENDTEST raised on the way here,
            // and the previous button's command, so neither can pass for this button's answer.
            commands.clear();
            release(i);
            const Command got = commands.empty() ? none : commands.back();
            EXPECT_EQ(got, row.expected[size_t(i - 1)]) << "state " << row.state << " button " << i;
        }
    }
    commands.clear();
    panel.Command6.user_click();
    EXPECT_EQ(commands, (std::vector<Command>{{"EXIT", ""}}));
}

TEST_F(GuiTest, AStateTheHostSetsFromItsHandlerStands) {
    // The hook runs while the click is still being handled. Its Gotoframe(0) has to win over the
    // click's own move to state 1, and the timer must not be left running.
    on_command = [&](const std::string& c) {
        if (c == "STARTTEST") panel.Gotoframe(0);  // the start failed
    };
    start();
    EXPECT_EQ(panel.PanelState(), 0);
    EXPECT_FALSE(panel.Timer1.running());

    // Frame 4 only changes which buttons show and sets no state, so here the click still takes the
    // panel to state 1.
    on_command = [&](const std::string& c) {
        if (c == "STARTTEST") panel.Gotoframe(4);  // a LOVE test: the display buttons go
    };
    start();
    EXPECT_EQ(panel.PanelState(), 1);
    // The same rule applies at the end of a test: the host's state 0 stands and the click does not
    // go on to state 2.
    on_command = [&](const std::string& c) {
        if (c == "ENDTEST") panel.Gotoframe(0);  // the test had already ended by itself
    };
    start();
    EXPECT_EQ(panel.PanelState(), 0);
}

TEST_F(GuiTest, HiddenButtonsStayHiddenUntilAFrameBelowFour) {
    panel.Gotoframe(4);
    for (int16_t i : {2, 3, 4, 5}) EXPECT_FALSE(panel.Label1(i).Visible()) << i;
    EXPECT_TRUE(panel.Label1(1).Visible());
    // Three clicks go through states 1 and 2 back to 0. Returning to state 0 by the button does
    // not bring the hidden buttons back; only the Gotoframe(-1) below does, while frame 6 leaves
    // them hidden too.
    start();
    start();
    start();
    EXPECT_FALSE(panel.Label1(3).Visible());

    panel.Gotoframe(6);
    EXPECT_FALSE(panel.Label1(3).Visible());
    panel.Gotoframe(-1);
    EXPECT_TRUE(panel.Label1(3).Visible());
    EXPECT_EQ(panel.PanelState(), 0);

    // Frame 5 hides the controls but keeps the background SHP_BG, and like frame 4 it leaves the
    // state at 0.
    panel.Gotoframe(5);
    EXPECT_FALSE(panel.Command2(0).Visible());
    EXPECT_FALSE(panel.Label1(1).Visible());
    EXPECT_FALSE(panel.Shape2.Visible());
    EXPECT_TRUE(panel.SHP_BG.Visible());
    EXPECT_EQ(panel.PanelState(), 0);
}

// Level 1 shows the first ring at once, even outside a test. While testing, each 1000 ms tick adds
// a ring, going from one to two to three and then back to one.
TEST_F(GuiTest, RingsFollowTheTimerOnlyWhileTesting) {
    panel.Set_FL_GENSTRESS(Variant(int16_t{1}));
    EXPECT_EQ(rings(), (std::vector<bool>{true, false, false}));
    loop.advance(3000);  // not testing: nothing moves
    EXPECT_EQ(rings(), (std::vector<bool>{true, false, false}));

    start();
    loop.advance(1000);
    EXPECT_EQ(rings(), (std::vector<bool>{true, true, false}));
    loop.advance(1000);
    EXPECT_EQ(rings(), (std::vector<bool>{true, true, true}));
    loop.advance(1000);
    EXPECT_EQ(rings(), (std::vector<bool>{true, false, false}));

    // At level 4 the first ring stays alone. Two ticks at level 1 would have reached three rings,
    // so the check proves that this level does not animate. Level 0 hides all three.
    panel.Set_FL_GENSTRESS(Variant(int16_t{4}));
    loop.advance(2000);
    EXPECT_EQ(rings(), (std::vector<bool>{true, false, false}));
    panel.Set_FL_GENSTRESS(Variant(int16_t{0}));
    EXPECT_EQ(rings(), (std::vector<bool>{false, false, false}));

    panel.Set_FL_HighSOS(Variant(int16_t{1}));
    EXPECT_TRUE(panel.Shape1(6).Visible() && panel.Shape1(7).Visible() && panel.Shape1(8).Visible());
    panel.Set_FL_HighSOS(Variant(int16_t{0}));
    EXPECT_FALSE(panel.Shape1(8).Visible());
}

// The dot tells what the next test will do outside a test, and blinks during one only while
// its recording is written: never frozen dark in its blink phase while recording is armed.
TEST_F(GuiTest, TheRecordingDotTellsTheTruth) {
    constexpr auto kRed = RGB(233, 0, 0), kDark = RGB(0, 0, 0);
    auto dot = [&] { return panel.Shape2.FillColor(); };
    // The host's start: the test run says whether the test's recording is written.
    bool writes = true;
    // Plays the host: it answers the start with whether a recording is written, and the end with
    // false. Because writes is captured by reference, changing it further down alters what later
    // starts report.
    on_command = [&](const std::string& c) {
        if (c == "STARTTEST") panel.set_recording_written(writes);
        if (c == "ENDTEST") panel.set_recording_written(false);
    };
    panel.Set_FL_Recording(Variant(int16_t{1}));
    EXPECT_EQ(dot(), kRed);
    // Three ticks is an odd number, so a dot that was blinking would be dark at this point.
    loop.advance(3000);  // not testing: steady
    EXPECT_EQ(dot(), kRed);

    start();
    EXPECT_EQ(dot(), kRed);
    std::vector<platform::ui::Colour> phases;
    // The dot starts the test red and flips at each tick, so four ticks give dark, red, dark, red.
    for (int i = 0; i < 4; ++i) {
        loop.advance(1000);
        phases.push_back(dot());
    }
    EXPECT_EQ(phases, (std::vector<platform::ui::Colour>{kDark, kRed, kDark, kRed}));
    start();  // ended
    start();  // ready
    // Ended in either blink phase: the dot shows the armed flag, whatever phase it was in.
    for (int ticks : {1, 2}) {
        // Names the round in a failure message. One tick ends the test in the dark phase and two
        // ticks end it in the red one; both must give red afterwards.
        SCOPED_TRACE(ticks);
        start();
        loop.advance(1000 * ticks);
        start();
        EXPECT_EQ(panel.PanelState(), 2);
        EXPECT_EQ(dot(), kRed);
        loop.advance(3000);
        EXPECT_EQ(dot(), kRed);
        start();
    }

    // The recording stops during the test (a full disk): dark and steady, red again after it.
    start();
    loop.advance(1000);
    panel.set_recording_written(false);
    EXPECT_EQ(dot(), kDark);
    // The dot was in its dark phase after one tick. Three more ticks of a blink that had gone on
    // would end on red, so staying dark shows that it stopped.
    loop.advance(3000);
    EXPECT_EQ(dot(), kDark);
    start();
    EXPECT_EQ(dot(), kRed);
    start();

    // Armed, yet the test's start recorded nothing: no blink.
    writes = false;
    start();
    EXPECT_EQ(dot(), kDark);
    loop.advance(2000);
    EXPECT_EQ(dot(), kDark);
    start();
    EXPECT_EQ(dot(), kRed);
    start();

    // Switched off: dark outside a test, also where it was red when the panel left testing.
    panel.Set_FL_Recording(Variant(int16_t{0}));
    EXPECT_EQ(dot(), kDark);
    // The recording is disarmed and writes is still false, so ending this test must leave the dot
    // dark instead of turning it red as in the armed rounds.
    start();
    loop.advance(1000);
    start();
    EXPECT_EQ(dot(), kDark);
}

// Text colour carries the button's condition: white when idle, green under the pointer and red
// while pressed. Moving to another button must clear the previous one, and moving over Image1
// clears the highlight and sets HoverIndex to the string -1.
TEST_F(GuiTest, HoverHighlightsOneButtonAtATime) {
    start();  // Advanced and Notes are enabled while testing
    panel.Label1(3).user_mouse_move(0, 0, 5, 5);
    EXPECT_EQ(panel.Label1(3).ForeColor(), RGB(0, 192, 0));
    panel.Label1(5).user_mouse_move(0, 0, 5, 5);
    EXPECT_EQ(panel.Label1(3).ForeColor(), RGB(255, 255, 255));
    EXPECT_EQ(panel.Label1(5).ForeColor(), RGB(0, 192, 0));
    EXPECT_EQ(panel.HoverIndex(), "5");
    panel.Image1.user_mouse_move(0, 0, 5, 5);
    EXPECT_EQ(panel.Label1(5).ForeColor(), RGB(255, 255, 255));
    EXPECT_EQ(panel.HoverIndex(), "-1");

    panel.Label1(8).user_mouse_down(1, 0, 5, 5);
    EXPECT_EQ(panel.Label1(8).ForeColor(), RGB(192, 0, 0));
    // After the release the button goes to green, not white, because the pointer is still over it.
    release(8);
    EXPECT_EQ(panel.Label1(8).ForeColor(), RGB(0, 192, 0));
    panel.Label1(1).user_mouse_down(1, 0, 5, 5);  // disabled: no input
    EXPECT_EQ(panel.Label1(1).ForeColor(), RGB(255, 255, 255));
}

TEST_F(GuiTest, TextsAndFontsReachTheirParts) {
    panel.SetVariable("txt_DataBase", Variant("Data"));
    panel.SetVariable("Txt_PrepIssues", Variant("Prepare"));
    panel.SetVariable("txt_Idisplay", Variant("Issue list"));
    // Variable names are matched by exact case. This one is set after the correct spelling, so its
    // text would show on Label1(4) if case were ignored.
    panel.SetVariable("txt_idisplay", Variant("wrong case"));
    // A number is turned into text on its way to the caption, giving 7 as a string on Label3.
    panel.SetVariable("txt_HighSOS", Variant(int16_t{7}));
    EXPECT_EQ(panel.Label1(1).Caption(), "Data");
    EXPECT_EQ(panel.Label1(4).Caption(), "Issue list");
    EXPECT_EQ(panel.Label3.Caption(), "7");

    // Only the font's name changes; the size of 11.25 has to survive.
    panel.SetFont("Tahoma");
    EXPECT_EQ(panel.Label1(7).FontName(), "Tahoma");
    EXPECT_EQ(panel.Label2.FontName(), "Tahoma");
    EXPECT_EQ(panel.Command2(0).FontName(), "Tahoma");
    EXPECT_EQ(panel.Label1(7).FontSize(), 11.25f);

    panel.EULANoteVisible(true, "Licensed");
    // An empty text shows the note without wiping the earlier wording, so the caption stays
    // Licensed.
    panel.EULANoteVisible(true, "");
    EXPECT_TRUE(panel.Label9(5).Visible());
    EXPECT_EQ(panel.Label9(5).Caption(), "Licensed");

    panel.tellTargetLights(9);
    EXPECT_TRUE(panel.Lights1.Image1(9).Visible());
}

TEST_F(GuiTest, PartsScaleWithThePanel) {
    panel.Move(-90, 0, 11505, 7905);
    // Parts scale by new size over design size, each axis on its own: 11505 / 11490 is about
    // 1.0013 across and 7905 / 7980 about 0.9906 down. A top of 1590 thus becomes about 1575.06,
    // while a width of 4605 grows to about 4611.
    const float fx = 11505.0f / 11490.0f, fy = 7905.0f / 7980.0f;
    EXPECT_FLOAT_EQ(panel.Picture3.Left(), 1890 * fx);
    EXPECT_FLOAT_EQ(panel.Label1(7).Top(), 1590 * fy);
    EXPECT_FLOAT_EQ(panel.Lights1.Width(), 4605 * fx);
}

}  // namespace
}  // namespace display
