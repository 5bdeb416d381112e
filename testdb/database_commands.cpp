/*
 * Moves tests and recordings from the window into the in-memory table db_, and rewrites the
 * database file after each change. An entry goes into the table and the tree before the file is
 * written, so a failed write leaves it in memory, where db_.unwritten() lists it for
 * kept_test_slot and write_before_end. Saving a test and entering a recording take the same path
 * of checks, free slot, put, listing and write, but an unfit letter is replaced in a test and
 * refused in a recording. marks_ is filled by enter_recording and emptied by write_file once a
 * write succeeds.
 */
#include "testdb/database_commands.h"

#include <algorithm>

#include "localisation/fr_ezloc.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/records/ansi_code_page.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/message_box.h"
#include "programstate/main_state.h"
#include "testdb/database_host.h"
#include "testdb/database_texts.h"
#include "testdb/database_tree.h"
#include "testdb/recording_file.h"
#include "testrun/recording_mark.h"

namespace testdb {

namespace {

using platform::basic::ResumeNext;
using platform::records::DynamicArray;

// Blank means space or the codes 9 to 13 (tab to carriage return). An empty string is blank too,
// since all_of is true on an empty range. Bytes of 128 and up count as text, so a subject of
// non-ASCII letters passes.
bool is_blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// A name that is none of the five is taken for an issue cell and must hold a "(": without one,
// find gives npos and substr throws. A name ending in "(1, 0)" gives the localised cell text, a
// space and "(1, 0)".
std::string field_text(const std::string& field) {
    if (field == "CaseTag") return db_text(dbtext::FieldCaseTag);
    if (field == "Subject") return db_text(dbtext::FieldSubject);
    if (field == "TestTime") return db_text(dbtext::FieldTestTime);
    if (field == "Profile") return db_text(dbtext::FieldProfile);
    if (field == "NotesRTF") return db_text(dbtext::FieldNotes);
    return db_text(dbtext::FieldIssueCell) + " " + field.substr(field.find('('));
}

// ": "ש" (code page 1252)" after the field's name.
std::string lacking_text(const LackingField& lacking, const std::string& field) {
    return field + ": \"" + lacking.character + "\" (code page " +
           std::to_string(platform::records::ansi_code_page_number()) + ")";
}

// "The test is stored with "?" in place of the letters that ... (1252) cannot hold: the
// report: "Ж", "у"; the issue grid cell (1, 0): "Ж"." A long list ends in "…".
std::string replaced_text(const std::vector<ReplacedLetters>& replaced) {
    // At most 8 fields are named, with 12 letters each. A field with 13 replaced letters shows the
    // first 12 and then an ellipsis; a ninth field becomes an ellipsis and ends the list.
    constexpr size_t kFieldsNamed = 8, kLettersNamed = 12;
    std::string text = db_text(dbtext::TestStoredCodePage) + std::to_string(platform::records::ansi_code_page_number()) +
                       db_text(dbtext::TestStoredCodePageLacks);
    for (size_t i = 0; i < replaced.size(); ++i) {
        if (i == kFieldsNamed) {
            text += "; \u2026";
            break;
        }
        text += (i == 0 ? "" : "; ") + field_text(replaced[i].field) + ": ";
        const std::vector<std::string>& letters = replaced[i].letters;
        for (size_t k = 0; k < letters.size(); ++k) {
            if (k == kLettersNamed) {
                text += ", \u2026";
                break;
            }
            text += (k == 0 ? "\"" : ", \"") + letters[k] + "\"";
        }
    }
    return text + ".";
}

// Turns the save button off for the length of one save, whatever way the save ends.
class OneSaveAtATime {
public:
    // Keeps references, so the flag and the button must outlive the guard. The flag is what
    // Command11_Click tests on a second press.
    OneSaveAtATime(bool& saving, platform::ui::CommandButton& button) : saving_(saving), button_(button) {
        saving_ = true;
        button_.Enabled = false;
    }
    // Enables the button whatever its state was before, so guards must not be nested: the end of
    // the inner one would let a new save in while the outer save still runs.
    ~OneSaveAtATime() {
        saving_ = false;
        button_.Enabled = true;
    }
    // A copy would clear the flag at its own end, before the save is over.
    OneSaveAtATime(const OneSaveAtATime&) = delete;
    OneSaveAtATime& operator=(const OneSaveAtATime&) = delete;

private:
    bool& saving_;
    platform::ui::CommandButton& button_;
};

}  // namespace

std::string db_text(int32_t number) { return localisation::text_or_empty(number); }

// The player is made from the parameter, not from w_: members are initialised in the order of
// their declaration, and EmotionPlayer1 is declared before w_, which is not bound yet at that
// point.
TestDatabaseCommands::TestDatabaseCommands(DatabaseHost& window)
    : EmotionPlayer1(window.main_form().Pic_PNL(4).add<player::EmotionPlayer>("EmotionPlayer1")), w_(window) {
    mainform::MainForm& f = w_.main_form();
    // The player sits at the right of the tree, under the close button.
    f.TreeView1.Width = f.TreeView1.Width() - 600;
    // Left is taken from the tree's width after it was narrowed. The 600 taken away hold a gap of
    // 90, the player's 480 and 30 to spare, so these numbers must change together.
    EmotionPlayer1.Move(f.TreeView1.Left() + f.TreeView1.Width() + 90, f.TreeView1.Top(), 480, 480);
    // The handlers capture this, so the object must stay at its address for as long as the buttons
    // can fire.
    f.Command11.Click.connect([this] { Command11_Click(); });
    f.Command12.Click.connect([this] { Command12_Click(); });
    f.Command13.Click.connect([this] { Command13_Click(); });
    f.MNU_KILL.Click.connect([this] { MNU_KILL_Click(); });
}

std::filesystem::path TestDatabaseCommands::database_file() {
    return platform::basic::program_folder() / kTestDatabaseFileName;
}

// A strip that cannot show the text is passed over, so a failed message does not stop the command
// that sent it.
void TestDatabaseCommands::flash(int32_t text, int32_t interval) {
    ResumeNext rn;
    rn.step([&] { w_.main_form().LabelEffect1.Show_Flash(db_text(text), 5, interval); });
}

void TestDatabaseCommands::shoot(int32_t text, int32_t interval) {
    ResumeNext rn;
    rn.step([&] { w_.main_form().LabelEffect1.Show_Shoot(db_text(text), interval); });
}

// Both callers come here with the entry in the table but not yet in the file. DoEvents can start
// other commands during the wait, so the table may have changed when it returns.
void TestDatabaseCommands::warn_nearly_full() {
    flash(dbtext::NearlyFull);
    auto busy = [this] {
        try {
            return !w_.main_form().LabelEffect1.CurAction().empty();
        } catch (const platform::basic::Error&) {
            // An error in reading the strip counts as idle, which ends the wait.
            return false;
        }
    };
    while (busy()) platform::ui::DoEvents();
}

bool TestDatabaseCommands::write_database(int32_t afterwards) {
    const std::string failure = write_database_untold(afterwards);
    if (failure.empty()) return true;
    w_.tell({db_text(dbtext::NoteWriteFailed), failure, programstate::UserNote::Box::Problem});
    return false;
}

// An empty result means success, here and in write_file, so each failure has to carry a reason.
// The text of `afterwards` follows the full stop directly.
std::string TestDatabaseCommands::write_database_untold(int32_t afterwards) {
    const std::string why = write_file();
    return why.empty() ? why : db_text(dbtext::WriteFailed) + why + "." + db_text(afterwards);
}

std::string TestDatabaseCommands::write_file() {
    try {
        // If this throws, the loop below is skipped and the marks stay, as their entries are still
        // in memory only.
        db_.write(database_file());
        // Every entry is in the file now: their recordings need their marks no more.
        for (const auto& [slot, mark] : marks_) testrun::remove_mark(mark);
        marks_.clear();
        return {};
    } catch (const platform::basic::Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Compares two states of each unwritten slot: db_.in_file(s), what the file still holds, and
// db_[s], what the table holds now. With nothing unwritten it returns without touching the disk.
std::string TestDatabaseCommands::write_before_end() {
    const std::vector<int32_t> unwritten = db_.unwritten();
    if (unwritten.empty()) return {};
    const std::string why = write_file();
    if (why.empty()) return {};
    auto named = [](const TestRecord& r) {
        if (r.is_recording()) return db_text(dbtext::EndRecording) + r.Subject;
        return db_text(dbtext::EndTestOf) + r.Subject + " (" + r.TestTime + ")";
    };
    // Lost, but for the recordings whose marks stay: the next start enters those.
    std::string lost, entered_next;
    for (const int32_t s : unwritten) {
        // One slot can give two lines. If slot 5 holds test A in the file, A was erased and test B
        // was saved into slot 5, then both the erase of A and test B are listed as lost.
        const TestRecord& held = db_.in_file(s);
        if (!held.is_free()) lost += "\n- " + db_text(dbtext::EndEraseOf) + named(held);
        // After an erase the slot has no new entry to name. The line below asks is_recording() as
        // well as marks_, because an erase leaves the mark in marks_ until a good write, and the
        // slot may hold a test by then.
        if (db_[s].is_free()) continue;
        (marks_.count(s) && db_[s].is_recording() ? entered_next : lost) += "\n- " + named(db_[s]);
    }
    std::string text = db_text(dbtext::EndWriteFailed) + why;
    if (!lost.empty()) text += db_text(dbtext::EndNotInFile) + lost;
    // After a list of lost entries the heading starts a new line; without one it continues the
    // sentence that gives the reason.
    if (!entered_next.empty()) text += (lost.empty() ? ". " : "\n") + db_text(dbtext::EndEnteredNextStart) + entered_next;
    return text;
}

// The tree is filled before any trouble is told, also when the file could not be read.
// MNU_KILL_Click calls this again only after a good write, when the file holds the whole table.
void TestDatabaseCommands::LoadTestDatabase() {
    const TestDatabase::LoadOutcome out = db_.load(database_file());
    list_database(w_.main_form().TreeView1, w_.main_form().Combo1, db_);
    if (!out.unreadable.empty())
        w_.tell({db_text(dbtext::NoteUnreadable), db_text(dbtext::DatabaseUnreadable) + out.unreadable,
                 programstate::UserNote::Box::Problem});
    if (out.damage) {
        const TestDatabase::Damage& d = *out.damage;
        std::string text = db_text(dbtext::DamagedFrom) + std::to_string(d.slot) + " (" + d.reason + ")";
        if (d.copy_failure.empty())
            text += db_text(dbtext::DamagedCopied) + d.copy.string() + ".";
        else
            text += db_text(dbtext::DamagedNotCopied) + d.copy_failure;
        w_.tell({db_text(dbtext::NoteDamaged), text, programstate::UserNote::Box::Information});
    }
}

// Each control is read in a step of its own, so one that fails leaves its field at the default and
// the others are still taken.
TestRecord TestDatabaseCommands::test_from_form() {
    mainform::MainForm& f = w_.main_form();
    const programstate::SysSetRecord& sys = programstate::state().SysSet;
    TestRecord r;
    ResumeNext rn;
    rn.step([&] {
        // Tested before the cast, which would turn 256 into 0 without notice. The raised error
        // ends this step only, and Mode keeps its default.
        if (sys.TestMode < 0 || sys.TestMode > 255) platform::basic::raise(platform::basic::err::Overflow);
        r.Mode = uint8_t(sys.TestMode);
    });
    rn.step([&] {
        if (sys.ActorSet < 0 || sys.ActorSet > 255) platform::basic::raise(platform::basic::err::Overflow);
        r.Actor = uint8_t(sys.ActorSet);
    });
    rn.step([&] { r.Subject = f.Text1(0).Text(); });
    rn.step([&] { r.CaseTag = f.Combo1.Text(); });
    rn.step([&] { r.TestTime = f.LBL_DateTime.Caption(); });
    rn.step([&] { r.NotesRTF = f.RTB_Notes_Final.TextRTF(); });
    rn.step([&] { r.IssueRows = f.Grid_Issues.Rows(); });
    rn.step([&] {
        // The upper bounds are inclusive. With Rows() of 4 the array has rows 0 to 4, and the loop
        // below fills rows 1 to 3; row 0 of the grid is not copied.
        r.IssueCells = DynamicArray<std::string>::bounds({{0, r.IssueRows}, {0, testrecord::kIssueColumns - 1}});
    });
    {
        const int32_t cols = f.Grid_Issues.Cols();
        // -1 means that no cell was visited, as when the grid has only row 0; its current cell is
        // then left alone.
        int32_t last_r = -1, last_c = -1;
        for (int32_t row = 1; row <= r.IssueRows - 1; ++row) {
            // cols is the grid's own count and can exceed the array's columns. Such a cell fails
            // inside its step and is passed over.
            for (int32_t col = 0; col < cols; ++col) {
                last_r = row;
                last_c = col;
                // Columns beyond 7 are not stored.
                rn.step([&] { r.IssueCells(row, col) = f.Grid_Issues.TextMatrix(row, col); });
            }
        }
        // The grid's current cell ends on the last cell visited.
        if (last_r >= 0) {
            rn.step([&] { f.Grid_Issues.Row = last_r; });
            rn.step([&] { f.Grid_Issues.Col = last_c; });
        }
    }
    if (f.Check1.Value() == platform::ui::checkvalue::Checked) {
        // -1 is Basic's True. print_report tests this field for nonzero.
        r.GraphsSaved = -1;
        r.GraphData = DynamicArray<int16_t>::bounds({{0, testrecord::kGraphPointsMax}, {0, testrecord::kGraphsMax}});
        rn.step([&] {
            using platform::basic::ArrayBound;
            using platform::basic::VarType;
            // The second number of ArrayBound is one above the last index used, while bounds() in
            // the line before the step takes the last index itself.
            platform::basic::VariantArray grp(VarType::Integer, {ArrayBound{0, testrecord::kGraphPointsMax + 1},
                                                                 ArrayBound{0, testrecord::kGraphsMax + 1}});
            platform::basic::Variant last;
            f.MultiGraph1.getGraphsData(grp, last);
            // The control reports how many points it filled in. The clamp keeps that number inside
            // both arrays, and a count of 0 or less copies nothing. Points and graphs are counted
            // from 1, so index 0 is not copied.
            const int32_t points = std::clamp<int32_t>(platform::basic::cint(last), 0, testrecord::kGraphPointsMax);
            for (int32_t p = 1; p <= points; ++p)
                for (int32_t g = 1; g <= testrecord::kGraphsMax; ++g) r.GraphData(p, g) = platform::basic::cint(grp.get({p, g}));
            // Set after the copy: if a value fails to convert, the step ends early and GraphPoints
            // keeps its default.
            r.GraphPoints = points;
        });
    } else {
        // A single element stands in for the full matrix when no graphs are saved.
        r.GraphData = DynamicArray<int16_t>::bounds({{0, 0}});
    }
    rn.step([&] { r.Profile = f.RTB1.Text(); });
    return r;
}

// Everything that can refuse the save comes before db_.put, so a refused save leaves the table,
// the tree and the file as they were.
void TestDatabaseCommands::Command11_Click() {
    // Enter presses the default button, and the nearly-full wait lets messages run: a second
    // press while a save runs would store the test twice.
    if (saving_) return;
    mainform::MainForm& f = w_.main_form();
    std::string subject;
    {
        ResumeNext rn;
        // A failed read leaves the subject empty, and the save then ends as one with a missing
        // subject.
        rn.step([&] { subject = f.Text1(0).Text(); });
    }
    // An empty subject would mark the slot free: listed now, overwritten by the next save.
    if (is_blank(subject)) {
        w_.tell({db_text(dbtext::SubjectMissing)});
        return;
    }
    // Taken before the form is read and held to the end of the method, so it covers the returns
    // below and the wait in warn_nearly_full.
    OneSaveAtATime one(saving_, f.Command11);
    TestRecord r = test_from_form();
    if (const auto over = first_overlong_field(r)) {
        w_.tell({db_text(dbtext::NoteFieldTooLong),
                 db_text(dbtext::FieldTooLong) + field_text(over->field) + " (" + std::to_string(over->bytes) +
                     db_text(dbtext::Bytes) + ").",
                 programstate::UserNote::Box::Problem});
        // The save panel stays open here and when the database is full, since it is hidden only
        // once the entry is in the table.
        return;
    }
    // No test is refused for a letter: the table holds what the file gives back, and the box
    // says which letters became "?".
    const std::vector<ReplacedLetters> replaced = keep_to_code_page(r);
    // A test whose earlier save could not be written is in the table already: this save
    // writes that entry again, as the panel now gives it, and adds no second one.
    int32_t s = kept_test_slot(r);
    // The search for a kept entry comes after keep_to_code_page, because the entry in the table
    // went through it as well and the dates must be compared in the same form.
    if (s == 0) {
        s = db_.first_free_slot();
        // A full table shows as a slot number above kLastSlot.
        if (s > TestDatabase::kLastSlot) {
            flash(dbtext::DatabaseFull);
            return;
        }
        // r is given away here, so the listing reads the entry back from db_[s].
        db_.put(s, std::move(r));
        list_slot(f.TreeView1, f.Combo1, db_[s], s);
        if (s > TestDatabase::kNearlyFullAbove) warn_nearly_full();
    } else {
        // Must be worked out before put, which replaces the old entry and empties r. TestTime
        // needs no test, as kept_test_slot matched on it. A changed label needs the whole tree
        // listed again, because list_slot only adds nodes and the old key is taken.
        const bool listed_so = db_[s].Subject == r.Subject && db_[s].CaseTag == r.CaseTag;
        db_.put(s, std::move(r));
        if (!listed_so) list_database(f.TreeView1, f.Combo1, db_);
    }
    w_.test_stored();
    {
        ResumeNext rn;
        rn.step([&] { f.Pic_PNL(5).Visible = false; });
    }
    // A test whose write failed stays in the table and the tree, as saved: the next good write
    // takes it, the program's end at the latest, and the box says so.
    if (write_database()) shoot(dbtext::TestSaved);
    if (!replaced.empty())
        w_.tell({db_text(dbtext::NoteTestCodePage), replaced_text(replaced), programstate::UserNote::Box::Information});
}

// Looks at unwritten slots only: a test of the same date that is already in the file is not
// replaced, and the save adds a new entry. Recordings are passed over because they carry a test
// date too.
int32_t TestDatabaseCommands::kept_test_slot(const TestRecord& r) const {
    for (const int32_t s : db_.unwritten()) {
        const TestRecord& kept = db_[s];
        if (!kept.is_free() && !kept.is_recording() && kept.TestTime == r.TestTime) return s;
    }
    return 0;
}

void TestDatabaseCommands::Command12_Click() { w_.main_form().Pic_PNL(5).Visible = false; }

void TestDatabaseCommands::Command13_Click() { w_.main_form().Pic_PNL(4).Visible = false; }

// A date that cannot be read is entered as empty. A full database is told on the strip alone,
// without e.why, and an entered recording is not told at all.
void TestDatabaseCommands::AddTowaveDB(const std::string& FFwav, const std::filesystem::path& mark) {
    std::string test_time;
    {
        ResumeNext rn;
        rn.step([&] { test_time = w_.main_form().LBL_DateTime.Caption(); });
    }
    const RecordingEntry e = enter_recording(FFwav, test_time, mark);
    using Outcome = RecordingEntry::Outcome;
    switch (e.outcome) {
    case Outcome::Entered: break;
    case Outcome::Full: flash(dbtext::FullForRecording); break;
    case Outcome::TooLong:
        w_.tell({db_text(dbtext::NoteRecordingNameTooLong), e.why, programstate::UserNote::Box::Problem});
        break;
    case Outcome::CodePage:
        w_.tell({db_text(dbtext::NoteRecordingCodePage), e.why, programstate::UserNote::Box::Problem});
        break;
    case Outcome::NotWritten:
        w_.tell({db_text(dbtext::NoteWriteFailed), e.why, programstate::UserNote::Box::Problem});
        break;
    }
}

RecordingEntry TestDatabaseCommands::enter_recording(const std::string& FFwav, const std::string& test_time,
                                                     const std::filesystem::path& mark) {
    RecordingEntry e = enter_recording_unmarked(FFwav, test_time);
    if (mark.empty()) return e;
    // On success this mark still has to be removed here: write_file removes those in marks_, and
    // this one was never put there.
    if (e.outcome != RecordingEntry::Outcome::NotWritten) {
        // Entered, or refused for a cause that no later write mends.
        testrun::remove_mark(mark);
        return e;
    }
    // Kept in memory: the mark stays, out of the way of the next test's, until a write puts
    // the entry in the file.
    marks_[e.slot] = testrun::set_mark_aside(mark);
    // Added only when there is a mark, since the promise of an entry at the next start rests on
    // it.
    e.why += db_text(dbtext::EnteredNextStart);
    return e;
}

// Leaves the mark and the telling to its callers. The slot is returned with NotWritten as well,
// because enter_recording needs it as the key in marks_.
RecordingEntry TestDatabaseCommands::enter_recording_unmarked(const std::string& FFwav, const std::string& test_time) {
    using Outcome = RecordingEntry::Outcome;
    mainform::MainForm& f = w_.main_form();
    const int32_t s = db_.first_free_slot();
    if (s > TestDatabase::kLastSlot) return {Outcome::Full, db_text(dbtext::FullForRecording)};
    TestRecord r = recording_entry(FFwav, db_text(dbtext::RecordingsTag), test_time);
    // The message quotes only the first 200 bytes of the name, which may itself be the field that
    // is too long.
    if (const auto over = first_overlong_field(r))
        return {Outcome::TooLong, db_text(dbtext::WriteFailed) + field_text(over->field) + " (" +
                                      std::to_string(over->bytes) + db_text(dbtext::Bytes) + "): " + FFwav.substr(0, 200)};
    // The Subject of a recording is later used to find its file, as in MNU_KILL_Click. With "?" in
    // place of a letter it would name another file, so the entry is refused.
    if (const auto lacking = first_field_lacking_code_page(r)) {
        const std::string field =
            lacking->field == "Subject" ? db_text(dbtext::FieldRecordingName) : field_text(lacking->field);
        return {Outcome::CodePage, db_text(dbtext::RecordingNotEnteredCodePage) + lacking_text(*lacking, field) +
                                       db_text(dbtext::RecordingCodePageAdvice) + FFwav + "."};
    }
    db_.put(s, std::move(r));
    list_slot(f.TreeView1, f.Combo1, db_[s], s);
    if (s > TestDatabase::kNearlyFullAbove) warn_nearly_full();
    {
        ResumeNext rn;
        rn.step([&] { f.Pic_PNL(5).Visible = false; });
    }
    std::string failure = write_database_untold();
    if (failure.empty()) return {Outcome::Entered, {}, s};
    return {Outcome::NotWritten, std::move(failure), s};
}

// The tag of Label10 holds the slot and, for a recording, a final W: "12W" gives slot 12 and a
// recording, "12" a test.
void TestDatabaseCommands::MNU_KILL_Click() {
    mainform::MainForm& f = w_.main_form();
    const std::string tag = f.Label10.Tag();
    const int32_t k = slot_of_tag(tag);
    const bool recording = !tag.empty() && tag.back() == 'W';
    // An erase does not clear the tag, so the slot it names may be free by now.
    if (k < 1 || db_[k].is_free()) return;
    // Copied, because the slot is overwritten before the last message uses the name.
    const std::string subject = db_[k].Subject;
    const int32_t question = recording ? dbtext::EraseRecording : dbtext::EraseTest;
    if (platform::ui::MsgBox(db_text(question) + subject + " ?", platform::ui::msgbox::YesNo | platform::ui::msgbox::Question,
                             db_text(dbtext::EraseTitle)) != platform::ui::msgbox::Yes)
        return;
    std::string left_alone;
    if (recording) {
        ResumeNext rn;
        // Closed before the deletion, as the player may hold the file open.
        rn.step([&] { EmotionPlayer1.ClosePlayer(); });
        const RecordingDeletion d = delete_recording_file(subject);
        if (d.outcome == RecordingDeletion::Outcome::Failed) {
            shoot(dbtext::RecordingNotDeleted);
            w_.tell({db_text(dbtext::NoteRecordingNotDeleted),
                     db_text(dbtext::RecordingNotDeleted) + " " + db_text(dbtext::RecordingNotDeletedWhy) + d.reason +
                         ": " + subject,
                     programstate::UserNote::Box::Problem});
            // The entry is kept when its file could not be deleted, so the erase can be tried
            // again.
            return;
        }
        // Here the entry is still erased; only the file stays, and the reason is told at the end.
        if (d.outcome == RecordingDeletion::Outcome::NotARecording) left_alone = d.reason;
    }
    // Nothing of the erased entry stays behind in the file.
    db_.put(k, erased_entry());
    if (write_database()) {
        shoot(dbtext::EntryErased);
        ResumeNext rn;
        rn.step([] { platform::ui::DoEvents(); });
        LoadTestDatabase();
    } else {
        // The file still holds the erased entry, so the tree is listed from memory instead of
        // being loaded again.
        list_database(f.TreeView1, f.Combo1, db_);
    }
    if (!left_alone.empty())
        w_.tell({db_text(dbtext::NoteRecordingLeft), db_text(dbtext::RecordingLeft) + left_alone + ": " + subject,
                 programstate::UserNote::Box::Information});
    f.MNU_KILL.Enabled = false;
}

}  // namespace testdb
