// The developer panel on a small window: gathering, clearing, putting the texts into the
// table and writing the window's routine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "localisation/builtin_table.h"
#include "localisation/ezloc_ctl.h"
#include "localisation/fr_ezloc.h"
#include "localisation/loc_file.h"
#include "platform/basic/program_folder.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control_array.h"
#include "platform/ui/fake_message_box.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/toolbar.h"

namespace localisation {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

// A window with a label, a button with a tool tip, a text box, a picture box holding a
// label, a menu, and a two-label control array loaded last.
struct SmallForm : ui::Form {
    // The two elements of Label3 are added in the body, after the other controls exist, and so
    // come last when the window is gathered, although the array itself is declared in the middle.
    SmallForm()
        : Form("FR_Small"),
          Label1(add<ui::Label>("Label1")),
          Command1(add<ui::CommandButton>("Command1")),
          Text1(add<ui::TextBox>("Text1")),
          Label3(*this, "Label3"),
          Picture1(add<ui::PictureBox>("Picture1")),
          Label4(Picture1.add<ui::Label>("Label4")),
          M_File(add<ui::Menu>("M_File", "&File")) {
        Caption = "Small";
        Label1.Caption = "Hello";
        Label1.FontName = "Arial";
        Label1.FontSize = 12;
        Label1.FontBold = true;
        Command1.Caption = "Go";
        Command1.ToolTipText = "Run it";
        Text1.Text = "abc";
        Label3.add(0).Caption = "first";
        Label3.add(1).Caption = "second";
        Picture1.ToolTipText = "A picture";
        // An empty caption is still gathered, but gets no text number later; Label4 is here to
        // show that difference.
        Label4.Caption = "";
    }
    ui::Label& Label1;
    ui::CommandButton& Command1;
    ui::TextBox& Text1;
    ui::ControlArray<ui::Label> Label3;
    // Must stay declared before Label4. Members are initialised in the order of declaration, and
    // Label4 is added to this picture box.
    ui::PictureBox& Picture1;
    ui::Label& Label4;
    ui::Menu& M_File;
};

// Holds a component with two windows to list and a fake message box that records what would be
// shown. The shared tables and the program folder are global, so both are set for each test and
// put back after it.
class LocToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ez2_mod().reset();
        dir_ = fs::temp_directory_path() / ("loc_tool_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Files that the component saves beside the program, such as the routine, land in the
        // temporary folder.
        platform::basic::set_program_folder(dir_);
        ctl_.set_loaded_forms([this] { return std::vector<ui::Form*>{&other_, &form_}; });
    }
    void TearDown() override {
        platform::basic::set_program_folder({});
        fs::remove_all(dir_);
        ez2_mod().reset();
    }
    // Lists the windows once, then chooses the small one's line.
    void gather_small_form() {
        // Setting Value to true presses the button. The list is filled only if it is empty,
        // because a second press would append the same windows again.
        if (ctl_.List2.ListCount() == 0) ctl_.Command7.Value = true;
        ctl_.List2.ListIndex = -1;
        ctl_.List2.ListIndex = 1;
    }

    fs::path dir_;
    ui::FakeMessageBox boxes_;
    ui::Form other_{"FR_Other"};
    SmallForm form_;
    // Declared last and so destroyed first, while the windows and the message box it works with
    // still exist.
    EZloc_CTL ctl_;
};

// Pressing the button twice lists both windows twice, as lines are only added.
TEST_F(LocToolTest, ScanProjectListsTheLoadedWindowsWithoutClearing) {
    ctl_.Command7.Value = true;
    ctl_.Command7.Value = true;
    EXPECT_EQ(ctl_.List2.items(), (std::vector<std::string>{"FR_Other", "FR_Small", "FR_Other", "FR_Small"}));
}

TEST_F(LocToolTest, GatheringTakesCaptionsTextsAndToolTipsInControlOrder) {
    ctl_.Command7.Value = true;
    gather_small_form();

    EXPECT_TRUE(ctl_.Picture1.Visible());
    // The tag of Picture2 carries the file name under which the routine is saved later.
    EXPECT_EQ(ctl_.Picture2.Tag(), "FR_Small.TXT");
    struct Expected {
        const char* text;
        const char* path;
        const char* property;
    };
    // A control inside a container follows that container, so Label4 comes right after Picture1,
    // but its path names only the window and the control. Tool tips give an entry only where one
    // is set, while Label4 gives one for its empty caption.
    const Expected expected[] = {
        {"Hello", "FR_Small.Label1", "Caption"},
        {"Go", "FR_Small.Command1", "Caption"},
        {"Run it", "FR_Small.Command1", "ToolTipText"},
        {"abc", "FR_Small.Text1", "Text"},
        {"A picture", "FR_Small.Picture1", "ToolTipText"},
        {"", "FR_Small.Label4", "Caption"},
        {"&File", "FR_Small.M_File", "Caption"},
        {"first", "FR_Small.Label3(0)", "Caption"},
        {"second", "FR_Small.Label3(1)", "Caption"},
    };
    ASSERT_EQ(ctl_.tool().ScanCount(), int32_t(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const LocRecord& e = ctl_.tool().ScanTable()[i];
        EXPECT_EQ(e.OrigText, expected[i].text);
        // Original and shown text start out the same; a translation would later change only the
        // shown one.
        EXPECT_EQ(e.ShownText, expected[i].text);
        EXPECT_EQ(e.ControlPath, expected[i].path);
        EXPECT_EQ(e.PropertyName, expected[i].property);
        EXPECT_EQ(ctl_.List1.List(int32_t(i)), expected[i].text);
    }
    const LocRecord& label = ctl_.tool().ScanTable()[0];
    EXPECT_EQ(label.FontName, "Arial");
    // A gathered size is written in plain points, 12 and not 1200. Find takes numbers up to 100 as
    // they stand, so it reads this back as 12.
    EXPECT_EQ(label.FontSizeText, "12");
    EXPECT_EQ(label.FontBold, -1);
    EXPECT_EQ(ctl_.tool().ScanTable()[6].FontName, "");  // a menu has no font
    EXPECT_EQ(boxes_.last().prompt, "Total of 9 Were Found!");

    // A second scan appends, and the message gives the running total.
    gather_small_form();
    // The gathered table is not emptied between scans, and nothing is matched against earlier
    // entries: 9 + 9 gives 18.
    EXPECT_EQ(ctl_.tool().ScanCount(), 18);
    EXPECT_EQ(ctl_.List1.ListCount(), 18);
    EXPECT_EQ(boxes_.last().prompt, "Total of 18 Were Found!");
}

// Without a list handed in, Scan Project lists the loaded windows among all that exist, in the
// order they were made, and a click on a line gathers that window.
TEST_F(LocToolTest, ScanProjectByDefaultListsTheProgramsLoadedWindows) {
    // A component of its own, as the fixture's has been handed a list. The fixture's windows are
    // never loaded here and so do not appear.
    EZloc_CTL ctl;
    ui::Form a("FR_A"), b("FR_B"), c("FR_C");
    // FR_C is loaded before FR_A but still listed after it, and FR_B stays out because nothing
    // loads it.
    c.Hide();  // loads it without showing it
    a.Hide();
    ctl.Command7.Value = true;
    EXPECT_EQ(ctl.List2.items(), (std::vector<std::string>{"FR_A", "FR_C"}));
    ctl.List2.ListIndex = 1;
    EXPECT_EQ(ctl.Picture2.Tag(), "FR_C.TXT");
}

// A toolbar holds controls of the window too (the notes file name box sits on one).
TEST_F(LocToolTest, GatheringGoesIntoAToolbar) {
    ui::Form notes("FR_Notes");
    ui::Toolbar& bar = notes.add<ui::Toolbar>("Toolbar1");
    bar.add<ui::TextBox>("Text3").Text = "notes.rtf";
    ctl_.set_loaded_forms([&] { return std::vector<ui::Form*>{&notes}; });
    ctl_.Command7.Value = true;
    ctl_.List2.ListIndex = 0;
    // The toolbar itself adds no entry, and its name does not appear in the path of the box on it.
    ASSERT_EQ(ctl_.tool().ScanCount(), 1);
    EXPECT_EQ(ctl_.tool().ScanTable()[0].ControlPath, "FR_Notes.Text3");
    EXPECT_EQ(ctl_.tool().ScanTable()[0].OrigText, "notes.rtf");
    EXPECT_EQ(ctl_.tool().ScanTable()[0].PropertyName, "Text");
}

TEST_F(LocToolTest, ScanFormObjectsGathersTheHostingWindow) {
    // Made directly and not through FR_EZLOC(), so the window shared by the program is not
    // involved.
    FrEzloc window;
    window.EZloc1.Command3.Value = true;
    EXPECT_EQ(window.EZloc1.Picture2.Tag(), "FR_EZLOC.TXT");
    // The component's own panel is not the window's: only the window's text box has a text.
    ASSERT_EQ(window.EZloc1.tool().ScanCount(), 1);
    EXPECT_EQ(window.EZloc1.tool().ScanTable()[0].ControlPath, "FR_EZLOC.Text1");
    EXPECT_EQ(window.EZloc1.tool().ScanTable()[0].OrigText, "<localization File>");
}

// The list of windows holds a null pointer, while List2 gets a line by hand. Choosing that line
// must end in a message and leave the gathered table empty, without using the pointer.
TEST_F(LocToolTest, AWindowThatCannotBeReachedIsReported) {
    ctl_.set_loaded_forms([] { return std::vector<ui::Form*>{nullptr}; });
    ctl_.List2.AddItem("FR_Gone");
    ctl_.List2.ListIndex = 0;
    EXPECT_EQ(boxes_.last().prompt, "Error while setting Form!");
    EXPECT_EQ(ctl_.tool().ScanCount(), 0);
}

TEST_F(LocToolTest, AddToLocalizerKeepsKnownTextsAndFillsTheLowestFreeSlots) {
    LocRecord& known = ez2_mod().LocTable[1];
    // Same original text and property as the small window's button, but another shown text and
    // font. Adding must recognise the entry and leave those as they are.
    known = {"Go", "Los", "Verdana", "10", 0, -1, "FR_Small.Command1", "Caption"};
    // Occupies slot 3, so the filling has to step over it.
    ez2_mod().LocTable[3].OrigText = "taken";
    gather_small_form();
    ctl_.List1.ListIndex = 7;  // "first"
    // A double-click blanks the chosen line and so drops that text from what Command4 adds.
    ctl_.List1.user_dbl_click();
    EXPECT_EQ(ctl_.List1.List(7), "");

    // Puts the gathered texts into the shared table, builds the routine, and swaps the gathering
    // panel for the one that shows it.
    ctl_.Command4.Value = true;
    EXPECT_FALSE(ctl_.Picture1.Visible());
    EXPECT_TRUE(ctl_.Picture2.Visible());

    EXPECT_EQ(known.ShownText, "Los");  // translation and font kept
    EXPECT_EQ(known.FontName, "Verdana");
    // Slot 1 already belongs to "Go", so the search for free slots gives 2 to "Hello", skips 3,
    // and goes on from 4 in the order of gathering.
    const auto& t = ez2_mod().LocTable;
    EXPECT_EQ(t[2].OrigText, "Hello");
    EXPECT_EQ(t[2].FontName, "Arial");
    EXPECT_EQ(t[3].OrigText, "taken");
    EXPECT_EQ(t[4].OrigText, "Run it");
    EXPECT_EQ(t[4].PropertyName, "ToolTipText");
    EXPECT_EQ(t[5].OrigText, "abc");
    EXPECT_EQ(t[6].OrigText, "A picture");  // the empty caption takes no slot
    EXPECT_EQ(t[7].OrigText, "&File");
    EXPECT_EQ(t[8].OrigText, "second");  // nor does the cleared "first"
    EXPECT_EQ(t[9].OrigText, "");
    EXPECT_EQ(t[0].OrigText, "");  // entry 0 is never used

    // The routine fetches each text by the number it was just given, so it fits only the table as
    // it stands after this step.
    const std::string r = ctl_.RTB2.Text();
    EXPECT_TRUE(r.starts_with("// FR_Small.TXT\r\nvoid LocalizeForm() {\r\n")) << r;
    EXPECT_TRUE(r.ends_with("}\r\n"));
    // A caption also sets the four font properties before the text. The number 1 shows that the
    // known entry was reused and not added again.
    EXPECT_NE(r.find("    // FR_Small.Command1 \"Go\"\r\n"
                     "    rn.step([&] { localisation::FR_EZLOC().EZloc1.Find(1, Fname, Fbold, Fitalic, Fsize, LText); });\r\n"
                     "    rn.step([&] { Command1.FontName = Fname; });\r\n"
                     "    rn.step([&] { Command1.FontBold = Fbold; });\r\n"
                     "    rn.step([&] { Command1.FontItalic = Fitalic; });\r\n"
                     "    rn.step([&] { Command1.FontSize = Fsize; });\r\n"
                     "    rn.step([&] { Command1.Caption = LText; });\r\n"),
              std::string::npos)
        << r;
    // The tool tip line follows Find directly: fonts are set for the control's caption, not for
    // its tool tip.
    EXPECT_NE(r.find("    rn.step([&] { localisation::FR_EZLOC().EZloc1.Find(4, Fname, Fbold, Fitalic, Fsize, LText); });\r\n"
                     "    rn.step([&] { Command1.ToolTipText = LText; });  // tool tip\r\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("    rn.step([&] { Label3(1).Caption = LText; });\r\n"), std::string::npos) << r;
    // A menu has no font to set.
    EXPECT_NE(r.find("Find(7, Fname, Fbold, Fitalic, Fsize, LText); });\r\n    rn.step([&] { M_File.Caption = LText; });"),
              std::string::npos)
        << r;
    EXPECT_EQ(r.find("first"), std::string::npos);

    // The routine is saved beside the program.
    ctl_.Command6.Value = true;
    const fs::path file = dir_ / "FR_Small.TXT";
    EXPECT_EQ(boxes_.last().prompt, "File " + file.string() + " saved!");
    // Opened in binary mode so that the line ends, a carriage return and a line feed, are compared
    // exactly as written.
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), r);
    // Command5 closes the panel that shows the routine.
    ctl_.Command5.Value = true;
    EXPECT_FALSE(ctl_.Picture2.Visible());

    // A failed write is reported, not shown as saved.
    platform::basic::set_program_folder(dir_ / "gone");
    // The folder "gone" was never made, so the file cannot be created there.
    ctl_.Command6.Value = true;
    EXPECT_TRUE(boxes_.last().prompt.starts_with("ERROR:")) << boxes_.last().prompt;
}

TEST_F(LocToolTest, OutOfRangeCasesGiveAMessage) {
    // A double-click with no line chosen.
    gather_small_form();
    // With -1 there is no line to clear; the handler must notice this before it uses the index.
    ctl_.List1.ListIndex = -1;
    ctl_.List1.user_dbl_click();
    EXPECT_EQ(boxes_.last().prompt, "Choose a gathered text first.");

    // More entries than the gathered table holds: 9 a scan, so the 112th scan overflows.
    for (int i = 0; i < 111; ++i) gather_small_form();
    // One scan before the loop and 111 in it ask for 112 * 9 = 1008 entries. The first 111 scans
    // fill 999, and the last one fits 2 more and turns 7 away.
    EXPECT_EQ(ctl_.tool().ScanCount(), LocTool::kScanCapacity);
    // Guards the subtraction below, which would wrap around if fewer than two boxes had been
    // shown.
    ASSERT_GE(boxes_.shown().size(), 2u);
    // The warning comes before the usual total, so it is the last box but one.
    EXPECT_EQ(boxes_.shown()[boxes_.shown().size() - 2].prompt,
              "The table of gathered texts is full (1001 entries): 7 texts were not gathered.");
    EXPECT_EQ(boxes_.last().prompt, "Total of 1001 Were Found!");
    EXPECT_EQ(ctl_.List1.ListCount(), 1001);

    // No free slot: every text number is taken by another text, except the one that matches.
    for (int32_t n = 1; n <= 1000; ++n) ez2_mod().LocTable[n].OrigText = "other " + std::to_string(n);
    // Matches "Go" although the control path is empty and the font differs, so neither of these
    // decides whether an entry is the same text.
    ez2_mod().LocTable[500] = {"Go", "Go", "Arial", "8", 0, 0, "", "Caption"};
    ctl_.Command4.Value = true;
    EXPECT_TRUE(boxes_.last().prompt.starts_with("No free text number is left for ")) << boxes_.last().prompt;
    EXPECT_NE(boxes_.last().prompt.find("'Hello'"), std::string::npos);
    const std::string r = ctl_.RTB2.Text();
    // Running out of numbers does not stop the run: the text that has an entry still gets its
    // lines in the routine.
    EXPECT_NE(r.find("Find(500,"), std::string::npos);
    // Double quotes are what the routine's comment lines put around a text, so their absence shows
    // that "Hello" got no lines at all.
    EXPECT_EQ(r.find("\"Hello\""), std::string::npos);
}

TEST_F(LocToolTest, LoadAndSaveButtonsReportTheirOutcome) {
    ctl_.Command1.Value = true;  // no name: nothing happens
    ctl_.Command2.Value = true;
    EXPECT_TRUE(boxes_.shown().empty());

    const std::string path = (dir_ / "mine.loc").string();
    ez2_mod().LocTable[9].ShownText = "nine";
    ctl_.Text1.Text = path;
    ctl_.Command2.Value = true;
    EXPECT_EQ(boxes_.last().prompt, "Loc. File saved OK! (" + path + ")");

    // Without this the check below would pass on the entry still in memory, even if nothing was
    // loaded.
    ez2_mod().reset();
    ctl_.Command1.Value = true;
    EXPECT_EQ(ez2_mod().LocTable[9].ShownText, "nine");

    ctl_.Text1.Text = (dir_ / "none.loc").string();
    ctl_.Command1.Value = true;
    EXPECT_TRUE(boxes_.last().prompt.starts_with("ERROR:File not found")) << boxes_.last().prompt;

    // The parent folder does not exist, so the save fails and the message must come from Command2.
    ctl_.Text1.Text = (dir_ / "no folder" / "x.loc").string();
    ctl_.Command2.Value = true;
    EXPECT_TRUE(boxes_.last().prompt.starts_with("ERROR:")) << boxes_.last().prompt;
}

// Adds a second folder in which an installed table can lie, for the tests of the window behind
// FR_EZLOC(). That window looks in the program folder, then in the installed one, and last uses
// the texts built into the program.
class FrEzlocTest : public LocToolTest {
protected:
    void SetUp() override {
        // Must come first, because it creates dir_, under which the installed folder is made.
        LocToolTest::SetUp();
        fs::create_directories(dir_ / "installed");
        set_installed_table_folder(dir_ / "installed");
    }
    void TearDown() override {
        // FR_EZLOC() keeps one window and loads the table only on the first reference. Without
        // dropping it, the next test would get this test's window and no new load.
        reset_fr_ezloc();
        set_installed_table_folder({});
        LocToolTest::TearDown();
    }
};

TEST_F(FrEzlocTest, AnUnreadableTableInTheProgramsFolderGivesWayToTheInstalledOne) {
    auto installed = std::make_unique<Ez2Mod>();
    installed->LocTable[33].ShownText = "Start Test!";
    ASSERT_EQ(save_loc_file(dir_ / "installed" / "TVP_LOCAL.loc", *installed), "");
    // The program folder's own table cannot be read at all.
    fs::create_directory(dir_ / "TVP_LOCAL.loc");

    // A folder now bears the table's name, so the path exists but cannot be read as a file. The
    // first reference must report that and go on to the installed table.
    FrEzloc& w = FR_EZLOC();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_TRUE(boxes_.last().prompt.starts_with("ERROR:Cannot read")) << boxes_.last().prompt;
    // The installed text ends in an exclamation mark and the built-in one does not, which tells
    // here and below which table is in use.
    EXPECT_EQ(w.EZloc1.SFind(33), "Start Test!");

    // The installed one cut short in its header too: each says so, naming its file, and the
    // built-in texts serve.
    reset_fr_ezloc();
    ez2_mod().reset();
    // Five bytes end inside the header, so not one text of the installed table can be used.
    fs::resize_file(dir_ / "installed" / "TVP_LOCAL.loc", 5);
    FR_EZLOC();
    // The box from the first reference is still counted: one earlier, plus one for each of the two
    // tables that failed.
    ASSERT_EQ(boxes_.shown().size(), 3u);
    const std::string own = boxes_.shown()[1].prompt, beside = boxes_.shown()[2].prompt;
    EXPECT_NE(own.find((dir_ / "TVP_LOCAL.loc").string()), std::string::npos) << own;
    EXPECT_TRUE(beside.starts_with("ERROR:" + (dir_ / "installed" / "TVP_LOCAL.loc").string() + " is short")) << beside;
    EXPECT_NE(beside.find("built-in English texts instead"), std::string::npos) << beside;
    EXPECT_EQ(FR_EZLOC().EZloc1.SFind(33), "Start Test");
}

TEST_F(FrEzlocTest, TheFirstReferenceLoadsTheFileOfTheProgramsFolder) {
    auto tables = std::make_unique<Ez2Mod>();
    tables->LocTable[33].ShownText = "Start Test";
    ASSERT_EQ(save_loc_file(dir_ / "TVP_LOCAL.loc", *tables), "");

    FrEzloc& w = FR_EZLOC();
    EXPECT_FALSE(w.Visible());
    EXPECT_TRUE(w.loaded());
    EXPECT_EQ(w.Caption(), "Localization Form");
    EXPECT_EQ(w.Text1.Text(), "<localization File>");
    // Later references return the same window and do not load again.
    EXPECT_EQ(&FR_EZLOC(), &w);
    EXPECT_EQ(w.EZloc1.SFind(33), "Start Test");
    EXPECT_EQ(w.EZloc1.Text1.Text(), (dir_ / "TVP_LOCAL.loc").string());
    EXPECT_TRUE(boxes_.shown().empty());
}

// No table at all: one box names the file, and the windows keep their words and fonts from
// the table built into the program rather than stale ones.
TEST_F(FrEzlocTest, WithoutATableOneErrorBoxShowsAndTheBuiltInTextsServe) {
    // An entry left in memory from before must be replaced, or the window would show words that
    // come from no table.
    ez2_mod().LocTable[33].ShownText = "stale";
    FrEzloc& w = FR_EZLOC();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const std::string& said = boxes_.last().prompt;
    EXPECT_TRUE(said.starts_with("ERROR:File not found: " + (dir_ / "TVP_LOCAL.loc").string())) << said;
    EXPECT_NE(said.find("built-in English texts instead"), std::string::npos) << said;
    EXPECT_EQ(boxes_.last().buttons, ui::msgbox::OKOnly);
    EXPECT_EQ(w.EZloc1.SFind(33), "Start Test");
    EXPECT_EQ(w.EZloc1.SFind(1), "Discard the current issue list and open the selected one?");
    std::string name, text;
    bool bold = false, italic = false;
    float size = 0;
    w.EZloc1.Find(33, name, bold, italic, size, text);
    EXPECT_EQ(name, "Arial");
    EXPECT_TRUE(bold);
    // The failure is reported once; asking for the window again adds no box.
    FR_EZLOC();
    EXPECT_EQ(boxes_.shown().size(), 1u);
}

// A translation cut short keeps its own words and fonts up to the cut; the built-in texts give
// only the entries after it. One box names the file, and no other table is read.
TEST_F(FrEzlocTest, ATableCutShortKeepsItsOwnTextsAndTheBuiltInOnesFillTheRest) {
    auto builtin = std::make_unique<Ez2Mod>();
    load_builtin_tables(*builtin);
    // Starts as a copy of the built-in tables, so the two differ only in the entries changed
    // below, and those show which table an entry came from.
    auto translated = std::make_unique<Ez2Mod>(*builtin);
    translated->LocHeader[1] = "Own words";
    translated->LocTable[33].ShownText = "Tost starten";
    translated->LocTable[33].FontName = "Times New Roman";
    translated->LocTable[278].ShownText = "&Tost Options";
    // Lies behind both cuts, so this text must never show up.
    translated->LocTable[999].ShownText = "beyond the cut";
    ASSERT_EQ(save_loc_file(dir_ / "whole.loc", *translated), "");
    auto installed = std::make_unique<Ez2Mod>();
    // A marker: if the installed table were read after the short one, entry 500 would hold this
    // word and not the built-in text.
    installed->LocTable[500].ShownText = "installed";
    ASSERT_EQ(save_loc_file(dir_ / "installed" / "TVP_LOCAL.loc", *installed), "");

    struct Case {
        const char* name;
        uintmax_t keep;
        const char* note;
    };
    // The first cut leaves the header and the texts past 278 whole. The second ends inside the
    // header, so no text counts as read and the note in the box differs.
    for (const Case c : {Case{"cut after text 278", 19456, "keeps the texts the file holds"},
                         Case{"cut inside the header", 5, "built-in English texts instead"}}) {
        SCOPED_TRACE(c.name);
        // Both the window and the tables must be renewed for each case, or the second would see
        // what the first loaded.
        reset_fr_ezloc();
        ez2_mod().reset();
        fs::copy_file(dir_ / "whole.loc", dir_ / "TVP_LOCAL.loc", fs::copy_options::overwrite_existing);
        fs::resize_file(dir_ / "TVP_LOCAL.loc", c.keep);
        auto probe = std::make_unique<Ez2Mod>();
        LocFileReach reach;
        // Loads the same short file on its own to learn where the cut falls, so the expected split
        // is measured and not written down as a number.
        load_loc_file(dir_ / "TVP_LOCAL.loc", *probe, &reach);
        ASSERT_LT(reach.texts, 999);

        // Boxes pile up over the cases, so the check counts only what this reference adds.
        const size_t before = boxes_.shown().size();
        FrEzloc& w = FR_EZLOC();
        ASSERT_EQ(boxes_.shown().size(), before + 1);
        const std::string& said = boxes_.last().prompt;
        EXPECT_TRUE(said.starts_with("ERROR:" + (dir_ / "TVP_LOCAL.loc").string() + " is short")) << said;
        EXPECT_NE(said.find(c.note), std::string::npos) << said;

        const Ez2Mod& held = ez2_mod();
        for (int n = 0; n < kLocTextCount; ++n) {
            // Entries below reach.texts were read whole and must be the translation's; the rest
            // must be built in. With the header cut, reach.texts is 0 and the whole table is built
            // in.
            const LocRecord& want = n < reach.texts ? translated->LocTable[size_t(n)] : builtin->LocTable[size_t(n)];
            ASSERT_EQ(held.LocTable[size_t(n)], want) << "text " << n;
        }
        EXPECT_EQ(held.LocHeader, reach.header ? translated->LocHeader : builtin->LocHeader);
        // Both cuts come before the documents, so these are entirely built in.
        EXPECT_EQ(held.RtfTable, builtin->RtfTable);
        EXPECT_EQ(w.EZloc1.SFind(999), builtin->LocTable[999].ShownText);
        EXPECT_EQ(w.EZloc1.SFind(500), builtin->LocTable[500].ShownText);
        if (reach.header) {
            // Makes sure that the cut lies behind text 278; otherwise the next check would test
            // nothing about the file.
            ASSERT_GT(reach.texts, 278);
            EXPECT_EQ(w.EZloc1.SFind(278), "&Tost Options");
            EXPECT_EQ(w.EZloc1.SFind(33), "Tost starten");
        } else {
            EXPECT_EQ(w.EZloc1.SFind(278), "&Test Options");
        }
    }
}

// The program folder wins whenever it has the file, and the folder of the executable counts only
// if it alone has one. With neither, the result is still the program folder's path, so the error
// names the place where the table belongs.
TEST_F(FrEzlocTest, ATableOnlyBesideTheExecutableIsTheFallback) {
    const fs::path program = dir_ / "program", exe = dir_ / "exe";
    fs::create_directories(program);
    fs::create_directories(exe);
    EXPECT_EQ(FrEzloc::table_path(program, exe), program / "TVP_LOCAL.loc");  // neither: the own one fails
    // The content does not matter here, as table_path only chooses a path and does not load the
    // table.
    std::ofstream(exe / "TVP_LOCAL.loc") << "x";
    EXPECT_EQ(FrEzloc::table_path(program, exe), exe / "TVP_LOCAL.loc");
    std::ofstream(program / "TVP_LOCAL.loc") << "x";
    EXPECT_EQ(FrEzloc::table_path(program, exe), program / "TVP_LOCAL.loc");
}

}  // namespace
}  // namespace localisation
