/*
 * Drives the main window's database work through its controls (save panel, tree, erase menu, print
 * label) and checks the outcome in the controls, in the table in memory, in the file read back and
 * in the notes and boxes shown. A test writes its database file first, then loads the window,
 * which lists that file, then fills, clicks and presses. Write failures come from the system
 * itself: the folder renamed away, a full tmpfs or a limit on file size. The folder has to be back
 * under its name before the file is looked at again.
 */
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <chrono>
#include <functional>
#include <optional>

#include "testdb/database_texts.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "testdb/tests/test_records.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/basic/date_time.h"
#include "platform/records/ansi_code_page.h"
#include "platform/records/file_replace.h"
#include "platform/qt/offscreen.h"
#include "platform/qt/qt_print_service.h"
#include "platform/ui/fake_print_service.h"
#include "platform/ui/text_metrics.h"
#include "player/fr_stress_play.h"
#include "programstate/program_settings.h"
#include "testrun/recording_name.h"

namespace mainwindow {
namespace {

using namespace testdb;

namespace fs = std::filesystem;
using platform::records::read_whole_file;
using testdb::test::saved_test;

// Gives each test a simulated sound card, a clock standing still and no player form left from the
// test before. The helpers work on two sides that the tests compare: the database file in the
// scratch folder and the controls of a loaded window.
class DatabaseWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        platform::audio::set_audio_system(&card_);
        // A fixed time lets names with a stamp be compared whole: the copy of a damaged file ends
        // in 20261218-143005 and the notes file of an opened test is Notes_181226 143005.RTF.
        platform::basic::set_now_for_tests({2026, 12, 18, 14, 30, 5});
        // The player form is reached through free functions and not through the window, so one
        // left by an earlier test would still be found by fr_stress_play_exists().
        player::reset_fr_stress_play();
        // Each do-events call takes 50 ms of the loop's time, so a wait that spins on it, such as
        // the one for the nearly-full warning, comes to its end.
        loop_.set_do_events_step_ms(50);
    }
    // Undoes SetUp() from the inside out: the player goes first, then the base fixture, and the
    // clock and the sound card are given back last. The global audio pointer must not outlast
    // card_, which dies with the test object.
    void TearDown() override {
        player::reset_fr_stress_play();
        MainWindowFixture::TearDown();
        platform::basic::set_clock_for_tests({});
        platform::audio::set_audio_system(nullptr);
    }
    fs::path file() const { return dir_.path() / kTestDatabaseFileName; }
    // The file as a fresh load reads it.
    TestDatabase on_disk() const {
        TestDatabase db;
        db.load(file());
        return db;
    }
    // A database file with the given slots used.
    void prepare(const std::vector<std::pair<int32_t, TestRecord>>& entries) {
        // Slots that are not named stay free. Call it before load(), since the window lists the
        // file while it loads.
        TestDatabase db;
        for (const auto& [slot, r] : entries) db[slot] = r;
        db.write(file());
    }
    // Both ends count: prepare_used(1, 899) leaves slot 900 as the first free one. The subjects
    // are S1, S2 and so on, all under the tag Full.
    void prepare_used(int32_t first, int32_t last) {
        TestDatabase db;
        for (int32_t s = first; s <= last; ++s) db[s] = saved_test("S" + std::to_string(s), "Full");
        db.write(file());
    }
    // Fills the save panel and the report as a finished test leaves them, then presses Save.
    // A test is known by the date it started.
    static constexpr const char* kTestTime = "18 Dec 2026, 14:00:00";
    // The date decides whether a press means the same test again. Two saves with the default date
    // are one test as long as the first is still unwritten; a test that needs a second, different
    // one passes another date.
    void save(MainWindow& w, const std::string& subject, const std::string& tag, const std::string& test_time = kTestTime) {
        fill(w, subject, tag, test_time);
        // Setting Value presses the button by code. The whole save, its waits included, runs
        // inside this line, so the outcome can be checked right after it.
        w.form.Command11.Value = true;
    }
    // The same without the press.
    void fill(MainWindow& w, const std::string& subject, const std::string& tag, const std::string& test_time = kTestTime) {
        // Put up beforehand, because a stored test is recognised by this panel closing and a
        // refused one by its staying.
        w.form.Pic_PNL(5).Visible = true;
        w.form.Text1(0).Text = subject;
        w.form.Combo1.Text = tag;
        w.form.LBL_DateTime.Caption = test_time;
        w.form.RTB1.SetText("The report\r\nline two");
        w.form.RTB_Notes_Final.SetText("my notes");
        w.form.Grid_Issues.Rows = 1;  // no cell of an earlier test stays
        // Row 0 is the heading, so three rows leave issue rows 1 and 2, and only the first of them
        // gets a text.
        w.form.Grid_Issues.Rows = 3;
        w.form.Grid_Issues.SetTextMatrix(1, 0, "issue one");
    }
    std::vector<std::string> combo(const MainWindow& w) const { return w.form.Combo1.items(); }
    // Gives the keys in the tree's own order, so a comparison checks the order of the entries as
    // well as their presence.
    std::vector<std::string> children(const MainWindow& w, const std::string& key) const {
        std::vector<std::string> keys;
        for (const platform::ui::Node* n : w.form.TreeView1.Item(key).children()) keys.push_back(n->Key());
        return keys;
    }
    // Looks for the part inside every report so far, so a note from an earlier step of the same
    // test counts too.
    bool reported(const MainWindow& w, const std::string& part) const {
        for (const std::string& r : w.reports())
            if (r.find(part) != std::string::npos) return true;
        return false;
    }
    // Copies a mono 8-bit recording from the source tree, found through QV_SOURCE_DIR, which has
    // to be set. copy_file() throws when the target exists, so a name can be used once in a test.
    fs::path wave(const std::string& name) {
        const fs::path p = dir_.path() / name;
        fs::copy_file(fs::path(std::getenv("QV_SOURCE_DIR")) / "player/fixtures/mono_8bit.wav", p);
        return p;
    }
    // Keys are TAG_ and the tag for a case node, CAS_ and the slot for a saved test, WAV_ and the
    // slot for a recording.
    void click(MainWindow& w, const std::string& key) { w.form.TreeView1.user_click_node(key); }

    // A member of the derived class, so it is built after the base fixture's loop_ that it runs on
    // and destroyed before it.
    platform::audio::sim::SimAudioSystem card_{loop_};
};

// --- Saving a test ------------------------------------------------------------------------

TEST_F(DatabaseWindowTest, TheFirstSaveGoesIntoSlot1ListsItAndWritesTheWholeFile) {
    // Nothing was prepared, so there is no database file: the tree starts empty and slot 1 is the
    // first free one.
    MainWindow& w = load();
    EXPECT_EQ(w.form.TreeView1.Count(), 0);
    save(w, "Ann", "Case A");
    EXPECT_EQ(children(w, "TAG_Case A"), (std::vector<std::string>{"CAS_1"}));
    EXPECT_EQ(w.form.TreeView1.Item("CAS_1").Text(), "Ann 18 Dec 2026, 14:00:00");
    // Picture 2 is the saved test's; a recording's node has picture 3.
    EXPECT_EQ(w.form.TreeView1.Item("CAS_1").Image(), 2);
    EXPECT_EQ(combo(w), (std::vector<std::string>{"Case A"}));
    EXPECT_FALSE(w.form.Pic_PNL(5).Visible());
    EXPECT_EQ(w.form.LabelEffect1.ShootText(), text(dbtext::TestSaved));
    EXPECT_TRUE(w.form.Command11.Enabled());

    const TestDatabase db = on_disk();
    const TestRecord& r = db[1];
    EXPECT_EQ(r.Subject, "Ann");
    EXPECT_EQ(r.Profile, "The report\r\nline two");
    // The notes are stored as RTF with its control words around them, so the text is looked for
    // inside instead of compared whole.
    EXPECT_NE(r.NotesRTF.find("my notes"), std::string::npos);
    // The count includes the heading row: heading plus two issue rows is 3.
    EXPECT_EQ(r.IssueRows, 3);
    EXPECT_EQ(r.IssueCells(1, 0), "issue one");
    // The cells run from row 0 to row IssueRows, both included, and over columns 0 to 7. Row 3 is
    // therefore there, and empty, though the grid ended at row 2.
    EXPECT_EQ(r.IssueCells(3, 7), "");
    // Only -1 means that the graphs are stored; any other value is read as not saved.
    EXPECT_EQ(r.GraphsSaved, -1);
    // The counts include index 0: the tests fill points from 1 up to 2000 and graphs from 1 to 6.
    EXPECT_EQ(r.GraphData.dims()[0].count, 2001);
    EXPECT_EQ(r.GraphData.dims()[1].count, 7);

    // The same tag again: one more child, no second entry in the list.
    save(w, "Bob", "Case A");
    // The date is the same as before, but slot 1 is already in the file and no longer waiting, so
    // this press takes slot 2.
    EXPECT_EQ(children(w, "TAG_Case A"), (std::vector<std::string>{"CAS_1", "CAS_2"}));
    EXPECT_EQ(combo(w), (std::vector<std::string>{"Case A"}));
}

TEST_F(DatabaseWindowTest, AGridWithOnlyItsHeadingRowGivesTwoRowsOfEmptyCells) {
    MainWindow& w = load();
    w.form.Text1(0).Text = "Ann";
    // Only the heading is left, the smallest grid a test can leave here.
    w.form.Grid_Issues.Rows = 1;
    w.form.Command11.Value = true;
    const TestRecord r = on_disk()[1];
    EXPECT_EQ(r.IssueRows, 1);
    // Rows 0 to IssueRows are 0 and 1, and each has 8 columns: 2 * 8 = 16 cells.
    EXPECT_EQ(r.IssueCells.size(), 16u);
}

TEST_F(DatabaseWindowTest, AFreeSlotBetweenUsedOnesIsFilledFirst) {
    // The search goes up from the lowest slot: with 1, 2, 4 and 5 used it finds 3 first, and once
    // that is taken it finds 6.
    prepare({{1, saved_test("A1", "A")}, {2, saved_test("A2", "A")}, {4, saved_test("A4", "A")},
             {5, saved_test("A5", "A")}});
    MainWindow& w = load();
    save(w, "Three", "B");
    EXPECT_TRUE(w.form.TreeView1.Exists("CAS_3"));
    save(w, "Six", "B");
    EXPECT_TRUE(w.form.TreeView1.Exists("CAS_6"));
    EXPECT_EQ(on_disk()[3].Subject, "Three");
}

TEST_F(DatabaseWindowTest, AboveSlot900TheWarningFlashesAndEndsBeforeTheWrite) {
    // With 899 slots used the next save takes slot 900, the last one that goes without the
    // warning.
    prepare_used(1, 899);
    MainWindow& w = load();
    save(w, "At 900", "A");
    EXPECT_EQ(on_disk()[900].Subject, "At 900");
    EXPECT_NE(w.form.LabelEffect1.Label1.Caption(), text(dbtext::NearlyFull));

    std::string action_when_written;
    // Slot 901 is above the limit, so the warning flashes and is waited for before the entry is
    // written.
    save(w, "At 901", "A");
    EXPECT_EQ(on_disk()[901].Subject, "At 901");
    EXPECT_EQ(w.form.LabelEffect1.Label1.Caption(), "");  // the flash ran to its end
    // The warning's wait is made of do-events calls; a save that did not wait would not run up
    // such a number.
    EXPECT_GT(loop_.do_events_calls(), 10);
    EXPECT_EQ(w.form.LabelEffect1.ShootText(), text(dbtext::TestSaved));
}

TEST_F(DatabaseWindowTest, AFullDatabaseFlashesText26AndChangesNothing) {
    // Slots 1 to 1000 are the ones an entry can take. Slot 0 exists in the table but is neither
    // filled by a save nor listed.
    prepare_used(1, 1000);
    const std::vector<uint8_t> before = read_whole_file(file());
    MainWindow& w = load();
    save(w, "One too many", "A");
    EXPECT_EQ(w.form.LabelEffect1.Label1.Caption(), text(dbtext::DatabaseFull));
    // The panel stays up with the test still in it, unlike after a stored one.
    EXPECT_TRUE(w.form.Pic_PNL(5).Visible());
    EXPECT_FALSE(w.form.TreeView1.Exists("TAG_A"));
    // Compared byte for byte, so a rewrite with changed contents would show even if the entries
    // still read alike.
    EXPECT_EQ(read_whole_file(file()), before);
}

TEST_F(DatabaseWindowTest, ASecondPressDuringTheNearlyFullWaitStoresNothingMore) {
    // 900 used slots send the save to 901 and so into the warning's wait, which is what gives the
    // posted work below a chance to run in the middle of the save.
    prepare_used(1, 900);
    MainWindow& w = load();
    bool disabled_meanwhile = false;
    // Posted before the save and run nested inside its wait. The button has to be disabled by
    // then, and neither a user's press nor one by code may start a second save.
    loop_.post([&] {
        disabled_meanwhile = !w.form.Command11.Enabled();
        w.form.Command11.user_click();  // Enter on the panel
        w.form.Command11.Value = true;  // a press by code
    });
    save(w, "Once", "A");
    EXPECT_TRUE(disabled_meanwhile);
    const TestDatabase db = on_disk();
    EXPECT_EQ(db[901].Subject, "Once");
    // A nested save would have found 901 taken or about to be taken and gone on to 902.
    EXPECT_TRUE(db[902].is_free());
    EXPECT_TRUE(w.form.Command11.Enabled());
}

TEST_F(DatabaseWindowTest, ABlankSubjectIsRefusedBeforeAnythingChanges) {
    MainWindow& w = load();
    // Spaces and a tab count as blank just as an empty text does.
    for (const char* blank : {"", "   ", "\t"}) {
        save(w, blank, "A");
        EXPECT_TRUE(w.form.Pic_PNL(5).Visible()) << '"' << blank << '"';
        EXPECT_EQ(w.form.TreeView1.Count(), 0);
        // The refusal comes before a slot is filled and before any write, so not even an empty
        // database file appears.
        EXPECT_FALSE(fs::exists(file()));
    }
    EXPECT_TRUE(reported(w, text(dbtext::SubjectMissing)));
}

TEST_F(DatabaseWindowTest, TooLongNotesAreRefusedNamingTheFieldAndItsSize) {
    MainWindow& w = load();
    // RTB1's text becomes the Profile field. 70000 bytes are more than it may hold, and the note
    // has to give both the field and this size.
    w.form.RTB1.SetText(std::string(70000, 'r'));
    w.form.Text1(0).Text = "Ann";
    w.form.Pic_PNL(5).Visible = true;
    w.form.Command11.Value = true;
    EXPECT_TRUE(w.form.Pic_PNL(5).Visible());
    EXPECT_EQ(w.form.TreeView1.Count(), 0);
    // The test is refused whole and not cut to fit, so the slot it would have taken is still free.
    EXPECT_TRUE(w.TestDB()[1].is_free());
    EXPECT_TRUE(reported(w, text(dbtext::FieldProfile) + " (70000" + text(dbtext::Bytes)));
    // The button has to work again after a refusal, or the test could not be saved once its text
    // is shortened.
    EXPECT_TRUE(w.form.Command11.Enabled());
}

// The code page of the program's files, as TavrixPro.ini sets it, for the length of a test.
struct CodePageSet {
    explicit CodePageSet(int32_t number) {
        programstate::ProgramSettings s;
        s.code_page = number;
        programstate::use_code_page(s);
    }
    // Goes back to the default page and not to the one set before, so two of these must not be
    // nested.
    ~CodePageSet() { platform::records::set_ansi_code_page(platform::records::kDefaultAnsiCodePage); }
};

const std::string kLoveShalom = "Love \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // "Love" and four Hebrew letters
// The first of those four letters. Code page 1252 has no place for it, while 1255 has it as the
// byte 0xF9.
const std::string kShin = "\xD7\xA9";

// A test is never refused for a letter: what the code page cannot hold is stored as "?",
// the table holds what the file gives back, and one box names the letters of each field.
TEST_F(DatabaseWindowTest, ALetterTheCodePageCannotHoldIsStoredAsAQuestionMarkAndTheBoxNamesIt) {
    prepare({{1, saved_test("Old", "B")}});
    MainWindow& w = load();
    const std::string zhe = "\xD0\x96", u = "\xD1\x83";
    const std::string zhukova = zhe + u + "\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xB0";
    // Spells the box's part for one field: the field's name, a colon and the letters in quotes
    // with commas between, so the letters a and b of a field F give F: "a", "b".
    auto letters = [&](const std::string& field, const std::vector<std::string>& each) {
        std::string t = field + ": ";
        for (size_t i = 0; i < each.size(); ++i) t += (i ? ", \"" : "\"") + each[i] + "\"";
        return t;
    };
    // The letters are expected once each, in the order in which they first appear in the text.
    const std::vector<std::string> of_zhukova = {zhe, u, "\xD0\xBA", "\xD0\xBE", "\xD0\xB2", "\xD0\xB0"};
    std::vector<std::string> alphabet_letters;  // the first fourteen small Cyrillic letters
    std::string alphabet;
    // Runs over the bytes 0xB0 to 0xBD that follow 0xD0. The end is tested with != because char
    // may be signed. emplace_back() returns the new letter, so the list and the string grow
    // together.
    for (char c = '\xB0'; c != '\xBE'; ++c) alphabet += alphabet_letters.emplace_back(std::string("\xD0") + c);
    // One round: type changes the filled panel, stored checks the slot as the file gives it back,
    // and named is the list of fields and letters that the box must show.
    struct Case {
        std::function<void()> type;
        std::function<void(const TestRecord&)> stored;
        std::string named;
    };
    const Case cases[] = {
        // The issue list's issue and the report that quotes it, as a test of that list leaves them.
        {[&] {
             w.form.Grid_Issues.SetTextMatrix(2, 0, zhukova + " question");
             w.form.RTB1.SetText("Most stress: " + zhukova + " question");
         },
         [](const TestRecord& r) {
             EXPECT_EQ(r.IssueCells(2, 0), "?????? question");
             EXPECT_EQ(r.Profile, "Most stress: ?????? question");
         },
         letters(text(dbtext::FieldProfile), of_zhukova) + "; " +
             letters(text(dbtext::FieldIssueCell) + " (2, 0)", of_zhukova)},
        {[&] { w.form.Text1(0).Text = kLoveShalom; },
         [](const TestRecord& r) { EXPECT_EQ(r.Subject, "Love ????"); },
         letters(text(dbtext::FieldSubject), {kShin, "\xD7\x9C", "\xD7\x95", "\xD7\x9D"})},
        {[&] { w.form.Combo1.Text = zhe + "-7"; },
         [](const TestRecord& r) { EXPECT_EQ(r.CaseTag, "?-7"); },
         letters(text(dbtext::FieldCaseTag), {zhe})},
        // A long list is cut short: twelve letters of a field, eight fields.
        {[&] {
             // Fourteen letters here and one in each of nine issue rows make ten fields. The box
             // names twelve letters of the report and then an ellipsis, seven cells, which with
             // the report makes eight fields, and a last ellipsis for the other two cells.
             w.form.RTB1.SetText(alphabet);
             // Ten rows are the heading and issue rows 1 to 9.
             w.form.Grid_Issues.Rows = 10;
             for (int32_t row = 1; row <= 9; ++row) w.form.Grid_Issues.SetTextMatrix(row, 0, zhe);
         },
         [](const TestRecord& r) { EXPECT_EQ(r.Profile, std::string(14, '?')); },
         letters(text(dbtext::FieldProfile), std::vector<std::string>(alphabet_letters.begin(), alphabet_letters.begin() + 12)) +
             ", \u2026" + [&] {
                 std::string cells;
                 // Stops at 7 because the report has already taken the first of the eight places.
                 for (int32_t row = 1; row <= 7; ++row)
                     cells += "; " + letters(text(dbtext::FieldIssueCell) + " (" + std::to_string(row) + ", 0)", {zhe});
                 return cells;
             }() + "; \u2026"},
    };
    // Slot 1 holds the old test, so the four cases are stored in slots 2 to 5 and the Hebrew save
    // after them in slot 6.
    int32_t slot = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // The boxes of earlier rounds stay in the list, so the count before this save shows that
        // exactly one was added.
        const size_t shown = boxes_.shown().size();
        // The standard contents go in first and the case types over them; the other way round
        // fill() would wipe out the case's letters.
        fill(w, "Ann", "A");
        c.type();
        w.form.Command11.Value = true;
        ++slot;
        EXPECT_EQ(w.form.LabelEffect1.ShootText(), text(dbtext::TestSaved));
        loop_.advance(10);  // the box follows the click that told it
        const TestDatabase db = on_disk();
        c.stored(db[slot]);
        EXPECT_EQ(w.TestDB()[slot], db[slot]);
        // Replacing letters is not a failed write, so no slot may be left waiting.
        EXPECT_TRUE(w.TestDB().unwritten().empty());
        EXPECT_FALSE(w.form.Pic_PNL(5).Visible());
        EXPECT_TRUE(w.form.TreeView1.Exists("CAS_" + std::to_string(slot)));
        ASSERT_EQ(boxes_.shown().size(), shown + 1);
        EXPECT_EQ(boxes_.last().prompt,
                  text(dbtext::TestStoredCodePage) + "1252" + text(dbtext::TestStoredCodePageLacks) + c.named + ".");
        EXPECT_EQ(w.reports().back(), boxes_.last().prompt);
    }
    EXPECT_TRUE(w.form.TreeView1.Exists("TAG_?-7"));
    // The second case went into slot 3, and its node shows the stored text and not what was typed.
    EXPECT_EQ(w.form.TreeView1.Item("CAS_3").Text(), "Love ???? 18 Dec 2026, 14:00:00");

    // With the Hebrew code page the same texts are stored, in its bytes.
    CodePageSet hebrew(1255);
    // The window was loaded under 1252 and stays open, so the new code page has to take effect at
    // the save itself. Nothing is replaced now and the number of boxes must not grow.
    const size_t shown = boxes_.shown().size();
    save(w, kLoveShalom, kLoveShalom);
    loop_.advance(10);
    EXPECT_EQ(boxes_.shown().size(), shown);
    const std::vector<uint8_t> bytes = read_whole_file(file());
    const std::vector<uint8_t> in_1255 = {'L', 'o', 'v', 'e', ' ', 0xF9, 0xEC, 0xE5, 0xED};
    // Looks for the one-byte letters in the raw file. on_disk() decodes with the page that is set
    // now, so it could not show by itself which bytes were stored.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), in_1255.begin(), in_1255.end()), bytes.end());
    EXPECT_EQ(on_disk()[slot + 1].Subject, kLoveShalom);
    EXPECT_EQ(on_disk()[slot + 1].CaseTag, kLoveShalom);
}

TEST_F(DatabaseWindowTest, ARecordingWhoseNameTheCodePageCannotHoldIsNotEnteredAndTheUserIsTold) {
    prepare({{1, saved_test("Old", "B")}});
    const std::vector<uint8_t> before = read_whole_file(file());
    MainWindow& w = load();
    // The letters sit in the file's path, and the path is what a recording's entry keeps as its
    // Subject.
    const std::string wav = "/home/t/" + kLoveShalom + ".wav";
    // Unlike a test's texts, a recording's name is not stored with question marks: the altered
    // path would no longer lead to the file. The entry is refused instead.
    w.AddTowaveDB(wav);
    loop_.advance(10);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    // Said on the strip in a line of its own and kept in the debug trace, as the other notes.
    EXPECT_EQ(w.reports().back(), boxes_.last().prompt);
    EXPECT_NE(boxes_.last().prompt.find(text(dbtext::RecordingNotEnteredCodePage) + text(dbtext::FieldRecordingName) +
                                        ": \"" + kShin + "\" (code page 1252)"),
              std::string::npos)
        << boxes_.last().prompt;
    EXPECT_NE(boxes_.last().prompt.find(wav), std::string::npos);
    EXPECT_EQ(read_whole_file(file()), before);
    EXPECT_TRUE(w.TestDB()[2].is_free());
    EXPECT_FALSE(w.form.TreeView1.Exists("TAG_" + text(dbtext::RecordingsTag)));

    // The same call succeeds under a page that has the letters, and takes slot 2, which the
    // refusal had left free.
    CodePageSet hebrew(1255);
    w.AddTowaveDB(wav);
    EXPECT_EQ(on_disk()[2].Subject, wav);
}

// A save whose write fails keeps its test in the table and the tree, as saved, and says so;
// the next good write (here the next save) takes it into the file, once.
TEST_F(DatabaseWindowTest, ASaveThatCannotBeWrittenStaysInTheTableAndTheNextGoodWriteStoresIt) {
    prepare({{1, saved_test("Old", "B")}});
    MainWindow& w = load();
    // The folder is taken away under the program: nothing can be written.
    const fs::path away = dir_.path().string() + "_away";
    // A rename and not a removal, so the old database survives under the other name and comes back
    // with the second rename.
    fs::rename(dir_.path(), away);
    save(w, "Ann", "A");
    EXPECT_NE(w.form.LabelEffect1.ShootText(), text(dbtext::TestSaved));
    EXPECT_EQ(w.TestDB()[2].Subject, "Ann");
    // unwritten() lists the slots that the table has and the file lacks; the list empties with the
    // next write that succeeds.
    EXPECT_EQ(w.TestDB().unwritten(), std::vector<int32_t>{2});
    EXPECT_EQ(children(w, "TAG_A"), (std::vector<std::string>{"CAS_2"}));
    EXPECT_FALSE(w.form.Pic_PNL(5).Visible());
    EXPECT_TRUE(reported(w, text(dbtext::WriteFailed)));
    EXPECT_TRUE(reported(w, text(dbtext::KeptInMemory)));
    fs::rename(away, dir_.path());

    // The other date makes this another test. With the same date the save would go into the
    // waiting slot 2 in place of the first one.
    save(w, "Bob", "A", "18 Dec 2026, 14:20:00");  // a later test
    // The file is written whole from the table, so this one save brings both the waiting entry and
    // the new one into it.
    const TestDatabase db = on_disk();
    EXPECT_EQ(db[1].Subject, "Old");
    EXPECT_EQ(db[2].Subject, "Ann");
    EXPECT_EQ(db[3].Subject, "Bob");
    EXPECT_TRUE(db[4].is_free());
    EXPECT_TRUE(w.TestDB().unwritten().empty());
    EXPECT_EQ(children(w, "TAG_A"), (std::vector<std::string>{"CAS_2", "CAS_3"}));
}

// The same on a full disk (a small tmpfs filled up, in a mount namespace of a child's own).
TEST_F(DatabaseWindowTest, ASaveOnAFullDiskGoesIntoTheFileWithTheNextSaveOnceSpaceIsFreed) {
    // Loaded before the fork, so the child goes on with its own copy of the window while the
    // parent's stays as it is.
    MainWindow& w = load();
    // Lies outside the codes 1 to 6 of the checks below, so a system that does not allow the mount
    // leads to a skip and not to a failure.
    constexpr int kNotPermitted = 77;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    // The child can report only by its exit code, since a gtest failure recorded in its memory
    // would not reach the parent. It leaves through _exit(), so the clean-up of the fixture and of
    // gtest is left to the parent.
    if (pid == 0) {
        const int code = [&] {
            // In a mount namespace of its own the tmpfs is seen by this child alone and goes away
            // with it, so nothing has to be unmounted.
            if (::unshare(CLONE_NEWNS) != 0) return kNotPermitted;
            // Without this step a mount made here could spread to the parent's namespace, as
            // mounts are shared between them on many systems.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNotPermitted;
            // Lays an empty file system of 256 KB over the scratch folder; the files below it are
            // hidden meanwhile, not deleted.
            if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=256k") != 0) return kNotPermitted;
            const fs::path filler = dir_.path() / "filler";
            const int fd = ::open(filler.c_str(), O_CREAT | O_WRONLY, 0600);
            const std::vector<char> block(4096, 'f');
            // Writes blocks until one fails for want of space. A short write still counts as
            // progress, so the last bytes are used up too.
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            ::close(fd);
            save(w, "Full Disk", "A");
            // A failed first write must leave no database file behind, not even part of one.
            if (fs::exists(file())) return 1;
            if (w.TestDB()[1].Subject != "Full Disk") return 2;
            // Gives the space back, so from here on writes succeed.
            fs::remove(filler);
            // The panel still holds the test: Save again writes its entry, and only it.
            save(w, "Full Disk", "A");
            if (on_disk()[1].Subject != "Full Disk" || !on_disk()[2].is_free()) return 3;
            if (w.form.LabelEffect1.ShootText() != text(dbtext::TestSaved)) return 4;
            save(w, "Freed", "A", "18 Dec 2026, 14:20:00");  // a later test
            const TestDatabase db = on_disk();
            if (db[1].Subject != "Full Disk" || db[2].Subject != "Freed" || !db[3].is_free()) return 5;
            if (children(w, "TAG_A") != std::vector<std::string>{"CAS_1", "CAS_2"}) return 6;
            return 0;
        }();
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code; it fails here instead of being read as one of
    // the codes.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNotPermitted) GTEST_SKIP() << "no mount namespace with a tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A Save of a test that an earlier save kept in memory writes that entry, as the panel now
// gives it, and adds none; once the test is in the file, a Save stores it once more, as ever.
TEST_F(DatabaseWindowTest, ASecondSaveOfATestKeptInMemoryWritesItsEntryAndAddsNoOther) {
    prepare({{1, saved_test("Old", "B")}});
    MainWindow& w = load();
    const fs::path away = dir_.path().string() + "_away";
    fs::rename(dir_.path(), away);
    save(w, "Ann", "A");
    EXPECT_EQ(w.TestDB().unwritten(), std::vector<int32_t>{2});
    // Still not written; the name was mended meanwhile.
    save(w, "Anna", "C");
    // The date is unchanged and slot 2 is still waiting, so the press writes over that entry: new
    // subject, new tag, and slot 3 untouched.
    EXPECT_EQ(w.TestDB().unwritten(), std::vector<int32_t>{2});
    EXPECT_EQ(w.TestDB()[2].Subject, "Anna");
    EXPECT_TRUE(w.TestDB()[3].is_free());
    // The entry moved to the tag C, and a case node left without children is taken out of the
    // tree.
    EXPECT_FALSE(w.form.TreeView1.Exists("TAG_A"));
    EXPECT_EQ(children(w, "TAG_C"), (std::vector<std::string>{"CAS_2"}));
    EXPECT_EQ(w.form.TreeView1.Item("CAS_2").Text(), "Anna 18 Dec 2026, 14:00:00");
    fs::rename(away, dir_.path());

    save(w, "Anna", "C");
    EXPECT_EQ(w.form.LabelEffect1.ShootText(), text(dbtext::TestSaved));
    TestDatabase db = on_disk();
    EXPECT_EQ(db[2].Subject, "Anna");
    EXPECT_EQ(db[2].CaseTag, "C");
    EXPECT_TRUE(db[3].is_free());
    EXPECT_TRUE(w.TestDB().unwritten().empty());
    // The tag A is gone from the list as well, since no entry carries it any more.
    EXPECT_EQ(combo(w), (std::vector<std::string>{"B", "C"}));

    // Slot 2 has reached the file, so nothing is waiting under this date and the same press now
    // adds slot 3.
    save(w, "Anna", "C");
    db = on_disk();
    EXPECT_EQ(db[3].Subject, "Anna");
    EXPECT_EQ(children(w, "TAG_C"), (std::vector<std::string>{"CAS_2", "CAS_3"}));
}

TEST_F(DatabaseWindowTest, CancelAndCloseHideTheirPanels) {
    MainWindow& w = load();
    // Both panels are up, so each button can be seen to hide its own and leave the other alone.
    w.form.Pic_PNL(5).Visible = true;
    w.form.Pic_PNL(4).Visible = true;
    w.form.Command12.Value = true;
    EXPECT_FALSE(w.form.Pic_PNL(5).Visible());
    EXPECT_TRUE(w.form.Pic_PNL(4).Visible());
    w.form.Command13.Value = true;
    EXPECT_FALSE(w.form.Pic_PNL(4).Visible());
    // Leaving the save panel by Cancel stored nothing.
    EXPECT_TRUE(w.TestDB()[1].is_free());
}

// --- Listing ------------------------------------------------------------------------------

TEST_F(DatabaseWindowTest, TheLoadListsEveryUsedSlotUnderOneCaseNodePerTag) {
    // An empty subject marks a slot as free, so this one is not listed, whatever tag it carries.
    TestRecord empty_subject = saved_test("", "Ghost");
    TestRecord recording_by_mode = saved_test("/tmp/x.wav", "A");
    // Mode 7 is what makes an entry a recording. It gets a WAV_ key and the recording's picture
    // even under an ordinary tag, here as WAV_5 below TAG_A.
    recording_by_mode.Mode = 7;
    // Goes into slot 0, which the file stores but the window leaves out of its list.
    TestRecord zero = saved_test("Zero", "Never");
    prepare({{0, zero}, {1, saved_test("A1", "A")}, {2, saved_test("B1", "B")}, {3, empty_subject},
             {4, saved_test("A2", "A")}, {5, recording_by_mode}, {6, saved_test("NoTag", "")},
             {1000, saved_test("Last", "B")}});
    MainWindow& w = load();
    const platform::ui::TreeView& t = w.form.TreeView1;
    std::vector<std::string> roots;
    for (const platform::ui::Node* n : t.roots()) roots.push_back(n->Key());
    // Case nodes stand in the order in which their tags first appear by slot: A in slot 1, B in
    // slot 2, the empty tag in slot 6. An empty tag gets a node like any other.
    EXPECT_EQ(roots, (std::vector<std::string>{"TAG_A", "TAG_B", "TAG_"}));
    EXPECT_EQ(children(w, "TAG_A"), (std::vector<std::string>{"CAS_1", "CAS_4", "WAV_5"}));
    EXPECT_EQ(children(w, "TAG_B"), (std::vector<std::string>{"CAS_2", "CAS_1000"}));
    EXPECT_EQ(t.Item("WAV_5").Image(), 3);
    EXPECT_EQ(t.Item("TAG_").Text(), "");
    EXPECT_FALSE(t.Exists("TAG_Ghost"));
    EXPECT_FALSE(t.Exists("TAG_Never"));
    EXPECT_EQ(combo(w), (std::vector<std::string>{"A", "B", ""}));
    // front() is evaluated only when the check fails, and then there is a report to show.
    EXPECT_TRUE(w.reports().empty()) << w.reports().front();
}

TEST_F(DatabaseWindowTest, ADamagedFileListsTheWholeSlotsNamesWhereTheDamageStartsAndKeepsTheOriginal) {
    prepare({{1, saved_test("A1", "A", testrecord::kRisk, 20)}, {2, saved_test("A2", "A", testrecord::kRisk, 20)}});
    std::vector<uint8_t> bytes = read_whole_file(file());
    // The free slots 3 to 1000 after slot 2 take 26 bytes each: 26 * 998 = 25948 bytes. Cutting
    // 1000 more reaches back into slot 2, so slot 1 is still whole.
    bytes.resize(bytes.size() - 26 * 998 - 1000);  // into slot 2's graph values
    platform::records::replace_file(file(), bytes);
    MainWindow& w = load();
    EXPECT_EQ(children(w, "TAG_A"), (std::vector<std::string>{"CAS_1"}));
    EXPECT_TRUE(reported(w, text(dbtext::DamagedFrom) + "2 ("));
    const fs::path copy = dir_.path() / "SubDB.ALD.damaged-20261218-143005";
    EXPECT_TRUE(reported(w, copy.string()));
    // Slot 2 was lost to the damage and counts as free, so the new test takes it. This save
    // rewrites the database, while the copy has to keep the damaged bytes.
    save(w, "New", "B");
    EXPECT_EQ(read_whole_file(copy), bytes);
    EXPECT_EQ(on_disk()[2].Subject, "New");
}

// --- Recordings ---------------------------------------------------------------------------

TEST_F(DatabaseWindowTest, RecordingsShareTheRecordingsNodeAndSurviveARestart) {
    MainWindow& w = load();
    save(w, "Ann", "Case A");
    // A recording takes its date from this caption, which here differs from the saved test's date
    // and from the fixed clock.
    w.form.LBL_DateTime.Caption = "18 Dec 2026, 15:00:00";
    w.form.Pic_PNL(5).Visible = true;
    w.AddTowaveDB("/home/t/call one.wav");
    w.AddTowaveDB("/home/t/call two.wav");
    const std::string rec = "TAG_" + text(dbtext::RecordingsTag);
    // Tests and recordings share one row of slots: the test has slot 1, so the recordings follow
    // in 2 and 3.
    EXPECT_EQ(children(w, rec), (std::vector<std::string>{"WAV_2", "WAV_3"}));
    EXPECT_EQ(w.form.TreeView1.Item("WAV_2").Text(), "/home/t/call one.wav 18 Dec 2026, 15:00:00");
    EXPECT_EQ(combo(w), (std::vector<std::string>{"Case A", text(dbtext::RecordingsTag)}));
    EXPECT_FALSE(w.form.Pic_PNL(5).Visible());
    const TestRecord r = on_disk()[2];
    EXPECT_EQ(r, recording_entry("/home/t/call one.wav", text(dbtext::RecordingsTag), "18 Dec 2026, 15:00:00"));

    // The first window has to go before the second loads; whatever the second one lists can then
    // come only from the file.
    window_.reset();
    MainWindow& again = load();
    EXPECT_EQ(children(again, "TAG_Case A"), (std::vector<std::string>{"CAS_1"}));
    EXPECT_EQ(children(again, rec), (std::vector<std::string>{"WAV_2", "WAV_3"}));
}

TEST_F(DatabaseWindowTest, ARecordingIntoAFullDatabaseFlashesText108AndIsNotListed) {
    // With all 1000 slots used there is nowhere to put the recording, so neither the tree nor the
    // file may change.
    prepare_used(1, 1000);
    const std::vector<uint8_t> before = read_whole_file(file());
    MainWindow& w = load();
    w.AddTowaveDB("/home/t/call.wav");
    EXPECT_EQ(w.form.LabelEffect1.Label1.Caption(), text(dbtext::FullForRecording));
    EXPECT_EQ(read_whole_file(file()), before);
}

TEST_F(DatabaseWindowTest, ARecordingAboveSlot900WaitsForTheWarning) {
    prepare_used(1, 900);
    MainWindow& w = load();
    // Read after the load, so only the calls made by entering the recording are counted.
    const int64_t calls = loop_.do_events_calls();
    w.AddTowaveDB("/home/t/call.wav");
    EXPECT_GT(loop_.do_events_calls(), calls + 10);
    // No flash is under way any more when the call returns: the warning was waited for to its end.
    EXPECT_EQ(w.form.LabelEffect1.CurAction(), "");
    EXPECT_EQ(on_disk()[901].Subject, "/home/t/call.wav");
}

// A recording that a killed run left unfinished: the next start keeps it under a name of its
// own and enters it as the naming at a test's end enters a recording.
class KeptRecordingTest : public DatabaseWindowTest {
protected:
    // A recording its test (started an hour ago) never reached the naming with, in folder.
    std::vector<uint8_t> leave_unfinished(const fs::path& folder) {
        // Rebuilds what a killed run leaves: the sound under the temporary name, with a mark
        // beside it that shows it was never given its own name.
        const fs::path temp = folder / testrun::kTempRecordingName;
        fs::copy_file(fs::path(std::getenv("QV_SOURCE_DIR")) / "player/fixtures/mono_8bit.wav", temp);
        testrun::mark_recording(temp);
        const fs::path mark = testrun::recording_mark(temp);
        // The mark's file time stands for the start of the test. Set back an hour, it cannot be
        // mistaken for the time of this run.
        fs::last_write_time(mark, fs::last_write_time(mark) - std::chrono::hours(1));
        // Taken from the mark as it reads back and not from the value that was set, so rounding by
        // the file system cannot make the two differ.
        started_ = platform::basic::format_date_time(
            platform::basic::local_date_time(std::chrono::system_clock::to_time_t(
                std::chrono::file_clock::to_sys(fs::last_write_time(mark)))),
            platform::basic::kLongStampPattern);
        return read_whole_file(temp);
    }
    // The one "Unfinished recording …" in folder, empty when there is none.
    static fs::path kept_in(const fs::path& folder) {
        // Stays an empty path when nothing matches, which the callers test for before they read
        // the file.
        fs::path found;
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            if (e.path().filename().string().starts_with("Unfinished recording ")) found = e.path();
        return found;
    }
    // The start of the unfinished test in the long date pattern, set by leave_unfinished() and
    // compared with the entry's date.
    std::string started_;
};

TEST_F(KeptRecordingTest, IsEnteredDatedWhenItsTestStartedAndPlaysFromTheTree) {
    prepare({{1, saved_test("Old", "B")}});
    const std::vector<uint8_t> recorded = leave_unfinished(dir_.path());
    MainWindow& w = load();
    // As after a save, the box may come only once the loop runs.
    loop_.advance(10);
    const fs::path kept = kept_in(dir_.path());
    ASSERT_FALSE(kept.empty());
    // Keeping the recording gives it another name and leaves its bytes as they were.
    EXPECT_EQ(read_whole_file(kept), recorded);

    // Named and dated alike, after its test's start.
    EXPECT_EQ(kept.filename(), "Unfinished recording " + testrun::file_stamp_of_test_time(started_).value_or("?") + ".wav");
    const TestRecord entry = on_disk()[2];
    EXPECT_EQ(entry.Subject, kept.string());
    EXPECT_EQ(entry, recording_entry(kept.string(), text(dbtext::RecordingsTag), started_));
    EXPECT_EQ(children(w, "TAG_" + text(dbtext::RecordingsTag)), (std::vector<std::string>{"WAV_2"}));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const std::string& told = boxes_.last().prompt;
    EXPECT_NE(told.find("kept as \"" + kept.string() + "\"."), std::string::npos) << told;
    EXPECT_NE(told.find("entered in the test database under \"" + text(dbtext::RecordingsTag) + "\""),
              std::string::npos)
        << told;
    // The icon is part of the button flags, hence the mask. A recording kept and entered is told
    // as information; one that could not be entered gets the critical icon.
    EXPECT_EQ(boxes_.last().buttons & platform::ui::msgbox::Information, platform::ui::msgbox::Information);

    click(w, "WAV_2");
    ASSERT_TRUE(player::fr_stress_play_exists());
    EXPECT_TRUE(player::FR_StressPlay().Visible());
    // Opening the entry also puts the player's temporary file into the program's folder.
    EXPECT_TRUE(fs::exists(dir_.path() / player::FrStressPlay::kTempName));
}

// Files beyond a size cannot be written: a write that fails half way.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, which lets the destructor raise it again without special
    // rights.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error that the program can handle.
        old_signal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_;
        l.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    // The limit goes first and the signal after it; in the other order a write in between could
    // still end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_signal_);
    }
    // The limit holds for the whole process and the destructor restores it, so a copy would
    // restore it a second time, perhaps too early.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t old_signal_ = SIG_DFL;
};

// One whose entry could not be written keeps its mark, out of the way of the next test's,
// through a run that ends without writing it: the start after that enters it and says so.
TEST_F(KeptRecordingTest, OneWhoseEntryCouldNotBeWrittenIsEnteredByTheStartAfter) {
    prepare({{1, saved_test("Old", "B")}});
    const std::vector<uint8_t> database = read_whole_file(dir_.path() / kTestDatabaseFileName);
    leave_unfinished(dir_.path());
    {
        // Half the database's size still lets small files be written, while the rewrite of the
        // whole database breaks off part way.
        FileSizeLimit limit(database.size() / 2);
        load();
        loop_.advance(10);
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_NE(boxes_.last().prompt.find(text(dbtext::EnteredNextStart)), std::string::npos) << boxes_.last().prompt;
        window_.reset();  // ended without a write, as a killed run or a disk that stays full
    }
    // The rewrite that broke off has left the old database byte for byte as it was.
    EXPECT_EQ(read_whole_file(dir_.path() / kTestDatabaseFileName), database);
    const fs::path kept = kept_in(dir_.path());
    ASSERT_FALSE(kept.empty());
    boxes_.clear();
    MainWindow& w = load();
    loop_.advance(10);
    // Entered by this later start, yet dated when its own test began.
    EXPECT_EQ(on_disk()[2], recording_entry(kept.string(), text(dbtext::RecordingsTag), started_));
    // One entry and no second, though two starts have dealt with the same recording.
    EXPECT_TRUE(on_disk()[3].is_free());
    EXPECT_EQ(children(w, "TAG_" + text(dbtext::RecordingsTag)), (std::vector<std::string>{"WAV_2"}));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.last().prompt.find("The recording \"" + kept.string() + "\" was not yet in the test database"),
              std::string::npos)
        << boxes_.last().prompt;
    // With the entry in the file its mark is removed.
    EXPECT_TRUE(testrun::marks_in(dir_.path()).empty());
}

TEST_F(KeptRecordingTest, OneThatCannotBeEnteredStaysAndTheBoxSaysWhy) {
    // One reason for which a recording cannot be entered, each tried in a program folder of its
    // own.
    struct Case {
        std::string name;
        std::string folder;                           // the program's folder, in the scratch folder
        std::function<void(const fs::path&)> prepare;  // the database there
        bool limit_file_size = false;
        std::string why;      // in the box
        bool listed = false;  // in the tree for this run
    };
    // Makes a function that fills slots 1 to last: used(1000) gives a full database, used(1) one
    // with plenty of room.
    const auto used = [](int32_t last) {
        return [last](const fs::path& folder) {
            TestDatabase db;
            for (int32_t s = 1; s <= last; ++s) db[s] = saved_test("S" + std::to_string(s), "Full");
            db.write(folder / kTestDatabaseFileName);
        };
    };
    // Three ways to fail: no free slot, a path with a letter the code page lacks (it stands in the
    // folder's name), and a write that breaks off. Only the last leaves the entry in the tree,
    // since it waits in memory for a later write.
    const std::vector<Case> cases = {
        {"full", "full", used(1000), false, text(dbtext::FullForRecording), false},
        {"code page", "\xD7\xA9 calls", used(1), false,
         text(dbtext::RecordingNotEnteredCodePage) + text(dbtext::FieldRecordingName) + ": \"" + kShin +
             "\" (code page 1252)",
         false},
        {"failed write", "write", used(1), true, text(dbtext::WriteFailed), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_.path() / c.folder;
        fs::create_directory(folder);
        // Set before load(), so that the window looks for its database and for the unfinished
        // recording in this case's folder.
        platform::basic::set_program_folder(folder);
        c.prepare(folder);
        const std::vector<uint8_t> database = read_whole_file(folder / kTestDatabaseFileName);
        const std::vector<uint8_t> recorded = leave_unfinished(folder);
        // The window of the round before works on another folder and has to be gone before this
        // round loads its own.
        window_.reset();
        boxes_.clear();
        {
            // Lasts for this block only. The limit counts for the whole process, so it must be
            // lifted before the next round prepares its files.
            std::optional<FileSizeLimit> limit;
            if (c.limit_file_size) limit.emplace(database.size() / 2);
            MainWindow& w = load();
            loop_.advance(10);
            EXPECT_EQ(w.form.TreeView1.Exists("TAG_" + text(dbtext::RecordingsTag)), c.listed);
        }
        const fs::path kept = kept_in(folder);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(read_whole_file(kept), recorded);
        // In none of the three cases may the database in the folder change.
        EXPECT_EQ(read_whole_file(folder / kTestDatabaseFileName), database);
        // Its mark stays only where a later write can enter it.
        EXPECT_EQ(testrun::marks_in(folder).size(), c.limit_file_size ? 1u : 0u);
        ASSERT_EQ(boxes_.shown().size(), 1u);
        const std::string& told = boxes_.last().prompt;
        EXPECT_NE(told.find("kept as \"" + kept.string() + "\". " + c.why), std::string::npos) << told;
        EXPECT_EQ(boxes_.last().buttons & platform::ui::msgbox::Critical, platform::ui::msgbox::Critical) << told;
    }
}

// --- Erasing ------------------------------------------------------------------------------

TEST_F(DatabaseWindowTest, ErasingARecordingDeletesItsFileAndTheEmptiedCaseNodeGoes) {
    const fs::path wav = wave("call.wav");
    prepare({{1, saved_test("Ann", "A")}, {2, recording_entry(wav.string(), "Recordings", "t")}});
    MainWindow& w = load();
    click(w, "WAV_2");
    // Label10's tag tells which entry is open: the slot number, a W after it for a recording, and
    // nothing when no entry is open.
    EXPECT_EQ(w.form.Label10.Tag(), "2W");
    ASSERT_TRUE(w.form.MNU_KILL.Enabled());
    // Given before the click, because the question is asked and answered inside it.
    boxes_.answer(platform::ui::msgbox::Yes);
    w.form.MNU_KILL.Click();
    EXPECT_EQ(boxes_.last().prompt, text(dbtext::EraseRecording) + wav.string() + " ?");
    EXPECT_EQ(boxes_.last().title, text(dbtext::EraseTitle));
    EXPECT_FALSE(fs::exists(wav));
    EXPECT_FALSE(w.form.TreeView1.Exists("TAG_Recordings"));
    EXPECT_FALSE(w.form.TreeView1.Exists("WAV_2"));
    // The recording was the only entry under its tag, so the tag leaves the list together with its
    // node.
    EXPECT_EQ(combo(w), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(w.form.MNU_KILL.Enabled());
    EXPECT_EQ(w.form.LabelEffect1.ShootText(), text(dbtext::EntryErased));
    EXPECT_TRUE(on_disk()[2].is_free());
    // The click on the node had opened the player with this very recording, so the erase has to
    // close it as well.
    EXPECT_FALSE(player::fr_stress_play_exists() && player::FR_StressPlay().loaded());
}

TEST_F(DatabaseWindowTest, ErasingATestClearsEveryFieldOfItsSlotOnDisk) {
    // Thirty graph points and four issue rows give the slot contents that an erase could leave
    // behind.
    prepare({{1, saved_test("Secret Subject", "A", testrecord::kRisk, 30, 4)}, {2, saved_test("Bob", "B")}});
    MainWindow& w = load();
    click(w, "CAS_1");
    boxes_.answer(platform::ui::msgbox::Yes);
    w.form.MNU_KILL.Click();
    EXPECT_EQ(boxes_.last().prompt, text(dbtext::EraseTest) + "Secret Subject ?");
    EXPECT_EQ(on_disk()[1], erased_entry());
    // The notes and the issue results go too, not only the fields a free slot gives up.
    EXPECT_EQ(on_disk()[1].NotesRTF, "");
    EXPECT_EQ(on_disk()[1].IssueRows, 0);
    EXPECT_EQ(on_disk()[1].IssueCells, erased_entry().IssueCells);
    // The raw bytes are searched too, since text left over in the file would not show up in the
    // decoded record.
    const std::vector<uint8_t> bytes = read_whole_file(file());
    const std::string all(bytes.begin(), bytes.end());
    EXPECT_EQ(all.find("notes of Secret"), std::string::npos);
    EXPECT_EQ(all.find("r1c0"), std::string::npos);
    EXPECT_FALSE(w.form.TreeView1.Exists("TAG_A"));
    EXPECT_EQ(combo(w), (std::vector<std::string>{"B"}));
}

TEST_F(DatabaseWindowTest, AnEraseThatCannotBeWrittenIsToldAndTheEntryStaysErasedInMemory) {
    prepare({{1, saved_test("Ann", "A")}, {2, saved_test("Bob", "B")}});
    MainWindow& w = load();
    click(w, "CAS_1");
    boxes_.answer(platform::ui::msgbox::Yes);
    const fs::path away = dir_.path().string() + "_away";
    fs::rename(dir_.path(), away);
    w.form.MNU_KILL.Click();
    // Back in place before the checks, because on_disk() reads through the folder's usual path.
    fs::rename(away, dir_.path());
    EXPECT_NE(w.form.LabelEffect1.ShootText(), text(dbtext::EntryErased));
    EXPECT_TRUE(reported(w, text(dbtext::WriteFailed)));
    EXPECT_FALSE(w.form.TreeView1.Exists("TAG_A"));
    // The file still has the entry that the tree and the table have already given up.
    EXPECT_EQ(on_disk()[1].Subject, "Ann");
    save(w, "Cid", "C");  // the next good write takes the erase along
    // Slot 1 is free in memory, so the new test takes it and the write puts it where the erased
    // entry still stood in the file.
    EXPECT_EQ(on_disk()[1].Subject, "Cid");
    EXPECT_EQ(on_disk()[2].Subject, "Bob");
}

TEST_F(DatabaseWindowTest, AnsweringNoChangesNothing) {
    const fs::path wav = wave("call.wav");
    prepare({{1, recording_entry(wav.string(), "Recordings", "t")}});
    const std::vector<uint8_t> before = read_whole_file(file());
    MainWindow& w = load();
    click(w, "WAV_1");
    boxes_.answer(platform::ui::msgbox::No);
    w.form.MNU_KILL.Click();
    EXPECT_TRUE(fs::exists(wav));
    EXPECT_EQ(read_whole_file(file()), before);
    EXPECT_TRUE(w.form.TreeView1.Exists("WAV_1"));
    // The entry is still open after the refusal, so it can still be erased.
    EXPECT_TRUE(w.form.MNU_KILL.Enabled());
}

TEST_F(DatabaseWindowTest, ARecordingWhoseFileIsGoneIsErasedWithoutText88) {
    // Names a file in the scratch folder that was never made.
    prepare({{1, recording_entry((dir_.path() / "gone.wav").string(), "Recordings", "t")}});
    MainWindow& w = load();
    click(w, "WAV_1");
    boxes_.answer(platform::ui::msgbox::Yes);
    w.form.MNU_KILL.Click();
    EXPECT_TRUE(on_disk()[1].is_free());
    EXPECT_EQ(w.form.LabelEffect1.ShootText(), text(dbtext::EntryErased));
    // A file that is already gone needs no deleting; the note is for one that is still there.
    EXPECT_FALSE(reported(w, text(dbtext::RecordingNotDeleted)));
}

TEST_F(DatabaseWindowTest, AReadOnlyRecordingShowsText88AndTheEntryStays) {
    const fs::path wav = wave("call.wav");
    // On POSIX systems deleting a file needs rights on its folder and not on the file, and this
    // folder is writable. The erase therefore has to respect the file's own read-only mode.
    fs::permissions(wav, fs::perms::owner_read);
    prepare({{1, recording_entry(wav.string(), "Recordings", "t")}});
    const std::vector<uint8_t> before = read_whole_file(file());
    MainWindow& w = load();
    click(w, "WAV_1");
    boxes_.answer(platform::ui::msgbox::Yes);
    w.form.MNU_KILL.Click();
    EXPECT_EQ(w.form.LabelEffect1.ShootText(), text(dbtext::RecordingNotDeleted));
    EXPECT_TRUE(fs::exists(wav));
    // The entry goes only when the recording could be dealt with, so the database is untouched and
    // the file can still be found through it.
    EXPECT_EQ(read_whole_file(file()), before);
    EXPECT_TRUE(w.form.TreeView1.Exists("WAV_1"));
}

TEST_F(DatabaseWindowTest, AnEntryNamingAFileThatIsNoRecordingIsErasedAndTheFileLeft) {
    // Two entries that claim to be recordings: one names a file that is not a wave at all, the
    // other a symbolic link with a fitting name.
    const fs::path settings = dir_.path() / "TVX.INI";
    std::ofstream(settings) << "precious";
    const fs::path link = dir_.path() / "link.wav";
    fs::create_symlink(wave("target.wav"), link);
    prepare({{1, recording_entry(settings.string(), "Recordings", "t")},
             {2, recording_entry(link.string(), "Recordings", "t")}});
    MainWindow& w = load();
    for (const char* key : {"WAV_1", "WAV_2"}) {
        click(w, key);
        boxes_.answer(platform::ui::msgbox::Yes);
        w.form.MNU_KILL.Click();
    }
    EXPECT_TRUE(fs::exists(settings));
    // is_symlink() looks at the link itself without following it; the line after it checks the
    // file it points to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(dir_.path() / "target.wav"));
    EXPECT_TRUE(on_disk()[1].is_free());
    EXPECT_TRUE(on_disk()[2].is_free());
    EXPECT_TRUE(reported(w, text(dbtext::RecordingLeft)));
    EXPECT_TRUE(reported(w, settings.string()));
    EXPECT_TRUE(reported(w, link.string()));
}

// --- The program's end --------------------------------------------------------------------

// The file's own inode: a rewrite replaces it with a new one.
ino_t inode_of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

TEST_F(DatabaseWindowTest, TheEndWritesAnEntryAFailedWriteLeftInMemoryAndOtherwiseLeavesTheFileAsItIs) {
    prepare({{1, saved_test("Ann", "A")}});
    {
        MainWindow& w = load();
        // A rewrite could produce the same bytes, so equal contents would prove nothing; an
        // unchanged inode shows that the file was not replaced.
        const ino_t before = inode_of(file());
        EXPECT_TRUE(w.form.unload());
        EXPECT_EQ(inode_of(file()), before);  // nothing to write: not rewritten
    }
    window_.reset();
    MainWindow& w = load();
    const fs::path away = dir_.path().string() + "_away";
    fs::rename(dir_.path(), away);
    // The folder is away, so the recording stays in the table only and its slot waits for a write.
    w.AddTowaveDB("/home/t/call.wav");
    fs::rename(away, dir_.path());  // space again before the end
    EXPECT_TRUE(on_disk()[2].is_free());
    // Drops the boxes shown so far, so the check below looks only at those of the program's end.
    boxes_.clear();
    EXPECT_TRUE(w.form.unload());
    // Two windows have been unloaded in this test, and each end counts once.
    EXPECT_EQ(ended_, 2);
    EXPECT_EQ(on_disk()[1].Subject, "Ann");
    EXPECT_EQ(on_disk()[2].Subject, "/home/t/call.wav");
    for (const auto& box : boxes_.shown())
        EXPECT_EQ(box.prompt.find(text(dbtext::EndWriteFailed)), std::string::npos) << box.prompt;
}

TEST_F(DatabaseWindowTest, AnEndThatCannotWriteEitherNamesWhatIsLostInABoxAndStillEnds) {
    prepare({{1, saved_test("Ann", "A")}, {2, saved_test("Bob", "B")}});
    MainWindow& w = load();
    const fs::path away = dir_.path().string() + "_away";
    fs::rename(dir_.path(), away);
    // An erase and then a recording into the slot it freed, neither in the file.
    click(w, "CAS_1");
    boxes_.answer(platform::ui::msgbox::Yes);
    w.form.MNU_KILL.Click();
    // The erase freed slot 1, so the recording goes there. One slot now stands for two changes the
    // file lacks, and the box has to name both of them.
    w.AddTowaveDB("/home/t/call.wav");
    // The unload goes through although its write fails: the end is reported on, not held up.
    EXPECT_TRUE(w.form.unload());
    fs::rename(away, dir_.path());
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(w.form.loaded());
    const std::string prompt = boxes_.last().prompt;
    // rfind() with position 0 can match only at the start, so this checks that the prompt begins
    // with the text.
    EXPECT_EQ(prompt.rfind(text(dbtext::EndWriteFailed), 0), 0u) << prompt;
    EXPECT_NE(prompt.find("\n- " + text(dbtext::EndEraseOf) + text(dbtext::EndTestOf) + "Ann (18 Dec 2026, 14:30:05)"),
              std::string::npos)
        << prompt;
    EXPECT_NE(prompt.find("\n- " + text(dbtext::EndRecording) + "/home/t/call.wav"), std::string::npos) << prompt;
    // That entry is in the file unchanged, so it must not be listed among the losses.
    EXPECT_EQ(prompt.find("Bob"), std::string::npos) << prompt;
    EXPECT_EQ(boxes_.last().title, text(dbtext::ProgramTitle));
    EXPECT_EQ(on_disk()[1].Subject, "Ann");
}

// --- The browser --------------------------------------------------------------------------

TEST_F(DatabaseWindowTest, ACaseNodeResetsTheReadoutsAndNothingElse) {
    prepare({{1, saved_test("Ann", "A")}});
    MainWindow& w = load();
    // Texts set by hand beforehand, to show what the click clears and what it leaves.
    w.form.Label17.Caption = "calibrated";
    w.form.RTB1.SetText("live report");
    click(w, "TAG_A");
    EXPECT_EQ(w.form.Label17.Caption(), "");
    for (int16_t i = 0; i <= 11; ++i) EXPECT_EQ(w.form.Label16(i).Caption(), "llllllllllllllllllll");
    EXPECT_EQ(w.form.RTB1.Text(), "live report");
    // A case node is not an entry, so there is nothing to erase.
    EXPECT_FALSE(w.form.MNU_KILL.Enabled());
    EXPECT_EQ(w.form.Label10.Tag(), "");
}

TEST_F(DatabaseWindowTest, ARecordingNodeOpensThePlayerAndLeavesTheReport) {
    const fs::path wav = wave("call.wav");
    prepare({{4, recording_entry(wav.string(), "Recordings", "t")}});
    MainWindow& w = load();
    // Stands in for the report on screen, which opening a recording must not replace.
    w.form.RTB1.SetText("live report");
    click(w, "WAV_4");
    EXPECT_EQ(w.form.Label10.Tag(), "4W");
    EXPECT_TRUE(w.form.MNU_KILL.Enabled());
    EXPECT_EQ(w.form.RTB1.Text(), "live report");
    ASSERT_TRUE(player::fr_stress_play_exists());
    EXPECT_TRUE(player::FR_StressPlay().Visible());
    EXPECT_TRUE(fs::exists(dir_.path() / player::FrStressPlay::kTempName));
}

TEST_F(DatabaseWindowTest, ATestNodeRestoresTheSavedTestAndBringsTheReportToTheFront) {
    // The two tests differ in mode, and the second has one issue row count less than any list
    // needs, so opening it after the first shows whether anything is left over.
    prepare({{7, saved_test("Ann", "Case A", testrecord::kRisk, 150, 3)},
             {8, saved_test("Lou", "Case A", testrecord::kLove, 150, 1)}});
    MainWindow& w = load();
    int profile_presses = 0;
    // Command7 brings the report to the front; the restore has to press it exactly once.
    w.form.Command7.Click.connect([&] { ++profile_presses; });
    click(w, "CAS_7");
    // The shown report is put together: subject and tag, a line of dashes, the stored report and a
    // closing line of dashes.
    EXPECT_EQ(w.form.RTB1.Text(),
              "Ann (Case A)\r\n----------------\r\nReport of Ann\r\nSecond line\r\n-------------\r\n");
    EXPECT_EQ(w.form.LBL_DateTime.Caption(), "18 Dec 2026, 14:30:05");
    EXPECT_NE(w.form.RTB_ONnotes.Text().find("notes of Ann"), std::string::npos);
    EXPECT_NE(w.form.RTB_Notes_Final.Text().find("notes of Ann"), std::string::npos);
    EXPECT_EQ(w.form.Grid_Issues.Rows(), 3);
    EXPECT_EQ(w.form.Grid_Issues.TextMatrix(2, 7), "r2c7");
    EXPECT_TRUE(w.form.PNL_IssuesFin.Visible());
    // The picture follows the test's mode: ImgMOD(0) for kRisk here, ImgMOD(1) for kLove further
    // down.
    EXPECT_EQ(w.form.Image2(1).Picture(), w.Formb()->ImgMOD(0).Picture());
    // A kRisk test has six graphs, a kLove test four.
    EXPECT_EQ(w.form.MultiGraph1.NoGraphs(), 6);
    EXPECT_EQ(w.form.MultiGraph1.CurSample(), 150);
    // This array counts its points from 0, so 149 is the last of the 150.
    EXPECT_EQ(platform::basic::cint(w.form.MultiGraph1.GraphValues().get({149, 6})), 1506);
    EXPECT_EQ(w.form.GUI1.PanelState(), display::panelstate::Folder);
    EXPECT_EQ(w.form.Label10.Tag(), "7");
    EXPECT_TRUE(w.form.MNU_KILL.Enabled());
    EXPECT_EQ(profile_presses, 1);
    // The notes file is named after the time of the click and not after the date of the saved
    // test.
    EXPECT_EQ(w.form.Text3.Text(), (dir_.path() / "Notes_181226 143005.RTF").string());

    // Moves the clock to 14:31:00, so the second click gives the notes file a name of its own,
    // ending in 143100.
    platform::basic::set_now_for_tests({2026, 12, 18, 14, 31, 0});
    click(w, "CAS_8");
    EXPECT_EQ(w.form.MultiGraph1.NoGraphs(), 4);
    EXPECT_EQ(w.form.MultiGraph1.CurSample(), 150);
    // Only the heading row is left: the issues of the test opened before are gone.
    EXPECT_EQ(w.form.Grid_Issues.Rows(), 1);
    EXPECT_EQ(w.form.Image2(1).Picture(), w.Formb()->ImgMOD(1).Picture());
    EXPECT_EQ(w.form.Text3.Text(), (dir_.path() / "Notes_181226 143100.RTF").string());
}

// The shown report ends in the note that the test's graphs were not saved.
void expect_report_says_graphs_not_saved(MainWindow& w) {
    const std::string report = w.form.RTB1.Text();
    const std::string tail = "\r\n-------------\r\nGraphs Information Not Saved...";
    // Must hold before the substr() below, whose start would wrap round for a shorter report. A
    // failed ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

TEST_F(DatabaseWindowTest, ATestSavedWithoutGraphsSaysSoAndLeavesTheGraphEmpty) {
    prepare({{1, saved_test("Ann", "A")}});
    MainWindow& w = load();
    click(w, "CAS_1");
    expect_report_says_graphs_not_saved(w);
    // No point is drawn, yet the graph is laid out with its six traces.
    EXPECT_EQ(w.form.MultiGraph1.CurSample(), 0);
    EXPECT_EQ(w.form.MultiGraph1.NoGraphs(), 6);
}

// Only a graphs flag of -1 replays the stored points; a 1 is "not saved" like a 0, and the
// next write of the database puts the 1 back as it was.
TEST_F(DatabaseWindowTest, AGraphsFlagOfOneIsNotSavedAndIsWrittenBackAsOne) {
    TestRecord r = saved_test("Ann", "A", testrecord::kRisk, 150, 3);
    // The 150 points are stored all the same, so the flag alone can keep them from being replayed.
    r.GraphsSaved = 1;
    prepare({{1, r}});
    const std::vector<uint8_t> before = read_whole_file(file());
    MainWindow& w = load();
    click(w, "CAS_1");
    expect_report_says_graphs_not_saved(w);
    EXPECT_EQ(w.form.MultiGraph1.CurSample(), 0);

    save(w, "Bob", "B");  // rewrites the whole file
    ASSERT_EQ(on_disk()[2].Subject, "Bob");
    EXPECT_EQ(on_disk()[1].GraphsSaved, 1);
    // Takes the new entry out again and encodes the rest. Equal bytes prove that the first slot,
    // with its flag of 1 and its points, went through the load and the save unchanged.
    TestDatabase only_first = on_disk();
    only_first[2] = TestRecord{};
    EXPECT_EQ(only_first.encode(), before);
}

TEST_F(DatabaseWindowTest, DamagedCountsAreKeptToWhatTheArraysHold) {
    // The arrays are built for 2000 points and 3 issue rows; the counts set after it claim far
    // more than they hold.
    TestRecord r = saved_test("Ann", "A", testrecord::kRisk, 2000, 3);
    r.GraphPoints = 3'000'000;
    r.IssueRows = 4'000'000;
    prepare({{1, r}});
    MainWindow& w = load();
    click(w, "CAS_1");
    // The graph array has 2001 places and place 0 is not a point, which leaves 2000.
    EXPECT_EQ(w.form.MultiGraph1.CurSample(), 2000);
    // The cells run from row 0 to row 3, so four rows is the most the grid can be given.
    EXPECT_EQ(w.form.Grid_Issues.Rows(), 4);
}

TEST_F(DatabaseWindowTest, WhileATestRunsASavedTestIsNotOpenedButARecordingPlays) {
    const fs::path wav = wave("call.wav");
    prepare({{1, saved_test("Ann", "A", testrecord::kRisk, 50)}, {2, recording_entry(wav.string(), "Recordings", "t")}});
    MainWindow& w = load();
    // Starts a live graph and gives it one value, so there is something that an opened test could
    // overwrite.
    w.Reset_Graphs(platform::basic::Variant(int16_t(0)));
    w.form.MultiGraph1.SelGraph = 1;
    w.form.MultiGraph1.NewVal = platform::basic::Variant(int16_t(5));
    w.form.RTB_ONnotes.SetText("live notes");
    w.form.Label16(0).Caption = "live";
    w.set_test_running(true);
    click(w, "CAS_1");
    EXPECT_EQ(w.form.RTB_ONnotes.Text(), "live notes");
    EXPECT_EQ(w.form.Label16(0).Caption(), "live");
    // The refused click opens no entry, so neither an erase nor a print can take the saved test
    // for the open one.
    EXPECT_EQ(w.form.Label10.Tag(), "");
    EXPECT_TRUE(reported(w, text(dbtext::NoOpenWhileTesting)));
    // A recording opens in the player's own window and leaves the running test's controls alone,
    // so it is allowed.
    click(w, "WAV_2");
    EXPECT_EQ(w.form.Label10.Tag(), "2W");
    EXPECT_TRUE(player::FR_StressPlay().Visible());
}

// --- The printed report -------------------------------------------------------------------

class PrintedReportTest : public DatabaseWindowTest {
protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        // The printer is global as well; its orientation or a half-built document must not pass
        // from one test to the next.
        platform::ui::reset_printer();
    }
    void TearDown() override {
        platform::ui::reset_printer();
        DatabaseWindowTest::TearDown();
    }
    // Keeps the order of drawing and includes blank lines, which are printed as empty texts.
    static std::vector<std::string> texts(const platform::ui::PrintedPage& page) {
        std::vector<std::string> out;
        for (const auto& op : page.ops)
            if (op.kind == platform::ui::DrawKind::Text) out.push_back(op.text);
        return out;
    }
    static size_t lines(const platform::ui::PrintedPage& page) {
        return size_t(std::count_if(page.ops.begin(), page.ops.end(),
                                    [](const auto& op) { return op.kind == platform::ui::DrawKind::Line; }));
    }
    // Collects the jobs as lists of drawing steps, page by page, which texts() and lines() then
    // pick apart.
    platform::ui::FakePrintService service_;
    // The rule printed above and below the report's text.
    const std::string sep_ = "=======================================";
};

TEST_F(PrintedReportTest, TheReportJustRunPrintsADateLineAndAGraphPage) {
    MainWindow& w = load();
    w.Reset_Graphs(platform::basic::Variant(int16_t(0)));
    // Twenty points on each of the six graphs: SelGraph picks the graph, and setting NewVal adds a
    // point to it.
    for (int p = 0; p < 20; ++p)
        for (int16_t g = 1; g <= 6; ++g) {
            w.form.MultiGraph1.SelGraph = g;
            w.form.MultiGraph1.NewVal = platform::basic::Variant(int16_t(p));
        }
    w.form.RTB1.SetText("line one\r\nline two");
    w.form.LBL_DateTime.Caption = "18 Dec 2026, 14:00:00";
    // A click on Label10 prints. No saved entry is open, so the report on screen is printed, with
    // a date line from the caption.
    w.form.Label10.user_click();
    ASSERT_EQ(service_.jobs().size(), 1u);
    const auto& pages = service_.last().pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].orientation, platform::ui::orientation::Portrait);
    EXPECT_EQ(texts(pages[0]), (std::vector<std::string>{"", text(dbtext::ReportTitle), "",
                                                         text(dbtext::DateLabel) + "18 Dec 2026, 14:00:00", "", sep_,
                                                         "line one", "line two", "", sep_}));
    EXPECT_EQ(pages[1].orientation, platform::ui::orientation::Landscape);
    const std::vector<std::string> graph_texts = texts(pages[1]);
    ASSERT_GE(graph_texts.size(), 2u);
    EXPECT_EQ(graph_texts[0], text(dbtext::GraphPageTitle));
    EXPECT_EQ(graph_texts[1], "");
    // 20 points on 6 graphs set the bound at 120 lines, more than the frames of the bands alone
    // would explain.
    EXPECT_GT(lines(pages[1]), 20u * 6u);
    EXPECT_EQ(w.form.LabelEffect1.Label1.Caption(), text(dbtext::Printed));
    // The graph page is landscape, so the printer has to be turned back, or the next report would
    // start in the wrong orientation.
    EXPECT_EQ(platform::ui::printer().Orientation(), platform::ui::orientation::Portrait);
}

TEST_F(PrintedReportTest, ASavedTestPrintsNoDateLineAndItsSubjectOnTheGraphPage) {
    prepare({{3, saved_test("Ann", "A", testrecord::kRisk, 40)}});
    MainWindow& w = load();
    click(w, "CAS_3");
    w.form.Label10.user_click();
    const auto& pages = service_.last().pages;
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<std::string> first = texts(pages[0]);
    // The saved report's own first line follows the title directly, where a report just run has
    // its date line.
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 4),
              (std::vector<std::string>{"", text(dbtext::ReportTitle), "", "Ann (A)"}));
    EXPECT_EQ(first.back(), sep_);
    // Third text on the page, after the title and a blank line; it carries the date stored with
    // the test.
    EXPECT_EQ(texts(pages[1])[2],
              text(dbtext::SubjectLabel) + "Ann" + text(dbtext::TestedOn) + "18 Dec 2026, 14:30:05");
}

// The graph page as printed, in the fonts the program prints in: the subject line (with the
// descender of its "j") ends above the top of the first band's frame, which would strike
// through it otherwise. Read through poppler's rendering of the PDF, 10 twips to the pixel.
TEST_F(PrintedReportTest, TheSubjectLineEndsAboveTheFirstBandsFrame) {
    platform::qt::ensure_application();
    platform::qt::measure_text_as_on_screen(true);
    // The fake service keeps drawing steps without any ink, so this test prints to a PDF and looks
    // at the pixels.
    platform::qt::QtPrintService pdf(platform::qt::QtPrintService::Target::Pdf);
    pdf.set_pdf_folder(dir_.path());
    // A pointer to a local object: the fixture's service is put back below, before this one goes
    // out of scope.
    platform::ui::set_print_service(&pdf);
    // Traces along the bands' feet, clear of the text above the first band.
    TestRecord ann = saved_test("Ann", "A", testrecord::kRisk, 40);
    for (int32_t p = 1; p <= 40; ++p)
        for (int32_t g = 1; g <= 6; ++g) ann.GraphData(p, g) = 0;
    prepare({{3, ann}});
    MainWindow& w = load();
    click(w, "CAS_3");
    w.form.Label10.user_click();
    platform::qt::measure_text_as_on_screen(false);
    platform::ui::set_print_service(&service_);
    fs::path file;
    // The scratch folder holds no other PDF than the one just printed.
    for (const auto& e : fs::directory_iterator(dir_.path()))
        if (e.path().extension() == ".pdf") file = e.path();
    ASSERT_FALSE(file.empty());
    const fs::path png = dir_.path() / "printed_graph_page";
    // Renders page 2 only, in grey, at 144 dots to the inch: 1440 twips / 144 = 10 twips to the
    // pixel. It needs pdftoppm on the machine; a result other than 0 fails the test.
    ASSERT_EQ(std::system(("pdftoppm -f 2 -l 2 -r 144 -gray -singlefile '" + file.string() + "' '" + png.string() + "'").c_str()),
              0);
    std::ifstream in(png.string() + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    // Takes the single white space that ends the header. The pixels after it are raw bytes, and
    // skipping blanks there would swallow some of them.
    in.get();
    ASSERT_EQ(magic, "P5");
    std::vector<unsigned char> px(size_t(width) * size_t(height));
    in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    ASSERT_TRUE(in);
    // Below middle grey counts as ink, so the pale rim of smoothed letters is left out.
    const auto dark = [&](int x, int y) { return px[size_t(y) * size_t(width) + size_t(x)] < 128; };
    // The frame's top: the first row dark over most of the page's width.
    int frame_top = -1;
    // Ends at the first row that qualifies, which is the top edge of the uppermost band.
    for (int y = 0; y < height && frame_top < 0; ++y) {
        int n = 0;
        for (int x = 0; x < width; ++x) n += dark(x, y);
        if (n > width / 2) frame_top = y;
    }
    ASSERT_GT(frame_top, 0);
    // Walks inwards from both edges of the page along that row to find where the frame's corners
    // are.
    int frame_left = 0, frame_right = width - 1;
    while (frame_left < width && !dark(frame_left, frame_top)) ++frame_left;
    while (frame_right > 0 && !dark(frame_right, frame_top)) --frame_right;
    // The lowest row of text above the frame, leaving out where the frame's sides end.
    const auto near_side = [&](int x) { return std::abs(x - frame_left) <= 2 || std::abs(x - frame_right) <= 2; };
    int lowest_text = -1;
    // Rows are visited from the top down, so the last one with ink is the lowest.
    for (int y = 0; y < frame_top; ++y)
        for (int x = 0; x < width; ++x)
            if (dark(x, y) && !near_side(x)) lowest_text = y;
    // The title, the blank line and the subject line stand above it; a line struck through
    // by the frame would have ink in the rows just above its top.
    EXPECT_GT(lowest_text, frame_top / 2) << "the subject line is printed";
    // The row just above the frame has to be clear too: with the frame at row 100 the text may
    // reach down to row 98.
    EXPECT_LT(lowest_text, frame_top - 1) << "frame top at row " << frame_top;
}

TEST_F(PrintedReportTest, WithoutGraphsOrForARecordingThereIsOnePortraitPage) {
    const fs::path wav = wave("call.wav");
    // The saved test is made without graph points, so neither entry has anything for a graph page.
    prepare({{1, saved_test("Ann", "A")}, {2, recording_entry(wav.string(), "Recordings", "t")}});
    MainWindow& w = load();
    for (const char* key : {"CAS_1", "WAV_2"}) {
        click(w, key);
        w.form.Label10.user_click();
        // last() is the job of this round's click, so each round looks at its own document.
        ASSERT_EQ(service_.last().pages.size(), 1u) << key;
        EXPECT_EQ(service_.last().pages[0].orientation, platform::ui::orientation::Portrait) << key;
        EXPECT_EQ(w.form.LabelEffect1.Label1.Caption(), text(dbtext::Printed)) << key;
    }
}

TEST_F(PrintedReportTest, APdfIsToldWithItsPlaceAndAFailureWithItsReason) {
    MainWindow& w = load();
    w.form.RTB1.SetText("report");
    const fs::path pdf = dir_.path() / "Printout 181226 143005.pdf";
    // From here the service acts as a machine without a printer, whose jobs end up in this PDF.
    service_.no_printer(pdf);
    w.form.Label10.user_click();
    EXPECT_TRUE(reported(w, text(dbtext::PrintedToFile) + pdf.string()));
    // The short flash is for paper only; a PDF is told with its path in the reports.
    EXPECT_NE(w.form.LabelEffect1.Label1.Caption(), text(dbtext::Printed));

    // Fails one job only, so the click after it prints again.
    service_.fail_next();
    w.form.Label10.user_click();
    EXPECT_TRUE(reported(w, text(dbtext::PrintFailed) + "Printer error"));
    // The failed document is dropped: the next one holds its own two pages only.
    w.form.Label10.user_click();
    EXPECT_EQ(service_.last().pages.size(), 2u);
}

TEST_F(PrintedReportTest, WithoutAnyPrintServiceNothingIsClaimed) {
    MainWindow& w = load();
    // Taken away after the load, so the print itself has to find that there is no service.
    platform::ui::set_print_service(nullptr);
    w.form.Label10.user_click();
    EXPECT_TRUE(reported(w, text(dbtext::PrintFailed)));
    // The flash that says a report was printed must not appear when nothing was.
    EXPECT_NE(w.form.LabelEffect1.Label1.Caption(), text(dbtext::Printed));
}

}  // namespace
}  // namespace mainwindow
