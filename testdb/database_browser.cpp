/*
 * Opens whatever is selected in the database tree. The prefix of the node's key decides the path:
 * a "WAV_" slot goes to the player, while a "CAS_" slot is laid out on the main form with its
 * report, graphs, issues and notes. The number in the key is the index into TestDB(), and a slot
 * that is free is not opened. The form is changed in small separate steps, and several of them
 * depend on the ones before.
 */
#include "testdb/database_browser.h"

#include <algorithm>
#include <climits>

#include "testdb/database_commands.h"
#include "testdb/database_host.h"
#include "testdb/database_texts.h"
#include "testdb/database_tree.h"
#include "platform/basic/date_time.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"

namespace testdb {

namespace {

using platform::basic::ResumeNext;

constexpr const char* kReadoutReset = "llllllllllllllllllll";

void append_to_report(platform::ui::RichTextBox& box, const std::string& text) {
    // A position beyond any text, so that the new text goes in at the end and replaces nothing.
    box.SelStart = INT32_MAX;
    box.SetSelText(text);
}

void replay_graphs(display::MultiGraph& graph, const TestRecord& r) {
    const int32_t points = replayable_points(r);
    // Leaves before the dimensions of GraphData are looked at when there is nothing to replay.
    if (points == 0) return;
    // Six graphs for RISK and four otherwise, but no more than the data holds: an upper bound of 3
    // gives three graphs in either mode.
    const int32_t graphs = std::min<int32_t>(r.Mode == testrecord::kRisk ? 6 : 4, r.GraphData.dims()[1].upper());
    ResumeNext rn;
    for (int32_t p = 1; p <= points; ++p) {
        for (int32_t g = 1; g <= graphs; ++g) {
            // NewVal goes to the graph selected at that moment, so the selection has to come first
            // for every single value.
            rn.step([&] { graph.SelGraph = int16_t(g); });
            rn.step([&] { graph.NewVal = platform::basic::Variant(r.GraphData(p, g)); });
        }
    }
}

void restore_issue_grid(platform::ui::FlexGrid& grid, const TestRecord& r) {
    ResumeNext rn;
    const int32_t rows = restorable_issue_rows(r);
    // Shrinking to one row first drops the rows of a test shown earlier; row 0 stays and is not
    // filled below.
    rn.step([&] { grid.Rows = 1; });
    rn.step([&] { grid.Rows = rows; });
    // The second dimension is read only when there is one. Otherwise no columns count as held and
    // the loops copy nothing.
    const int32_t held_cols = r.IssueCells.dimension_count() == 2 ? r.IssueCells.dims()[1].count : 0;
    const int32_t cols = std::min(grid.Cols(), held_cols);
    for (int32_t row = 1; row <= rows - 1; ++row)
        for (int32_t col = 0; col < cols; ++col)
            rn.step([&] { grid.SetTextMatrix(row, col, r.IssueCells(row, col)); });
}

void open_recording(TestDatabaseCommands& db, int32_t k) {
    DatabaseHost& w = db.host();
    mainform::MainForm& f = w.main_form();
    ResumeNext rn;
    // The "W" tells a recording from a test, whose tag is the bare number: slot 7 gives "7W" here
    // and "7" in open_test.
    rn.step([&] { f.Label10.Tag = std::to_string(k) + "W"; });
    rn.step([&] { f.MNU_KILL.Enabled = true; });
    rn.step([&] {
        std::string file = db.TestDB()[k].Subject;
        db.EmotionPlayer1.PlayFile(file);
    });
}

void open_test(TestDatabaseCommands& db, int32_t k) {
    DatabaseHost& w = db.host();
    mainform::MainForm& f = w.main_form();
    const TestRecord& r = db.TestDB()[k];
    ResumeNext rn;
    rn.step([&] { f.GUI1.Gotoframe(3); });
    rn.step([&] { f.PIC_WAVE.Visible = false; });
    rn.step([&] { f.LabelEffect1.Show_Shoot(db_text(dbtext::OpeningTest), 45); });
    rn.step([&] { f.RTB1.SetText(r.Profile); });
    rn.step([&] { f.LBL_DateTime.Caption = r.TestTime; });
    // The heading is inserted at position 0 after the profile has been set; the other way round,
    // SetText would replace it.
    rn.step([&] {
        f.RTB1.SelStart = 0;
        f.RTB1.SetSelText(r.Subject + " (" + r.CaseTag + ")\r\n----------------\r\n");
    });
    rn.step([&] { f.RTB_Notes_Final.SetTextRTF(r.NotesRTF); });
    rn.step([&] { f.Label10.Tag = std::to_string(k); });
    rn.step([&] { f.Image2(1).Picture = w.mode_picture(r.Mode); });
    rn.step([&] {
        append_to_report(f.RTB1, std::string("\r\n-------------\r\n") +
                                     (r.GraphsSaved == -1 ? "" : "Graphs Information Not Saved..."));
    });
    // The graphs are reset for the test's mode before the replay, since resetting afterwards would
    // undo it.
    rn.step([&] { w.Reset_Graphs(platform::basic::Variant(int16_t(r.Mode))); });
    if (r.GraphsSaved == -1) rn.step([&] { replay_graphs(f.MultiGraph1, r); });
    rn.step([&] { restore_issue_grid(f.Grid_Issues, r); });
    rn.step([&] { f.PNL_IssuesFin.Visible = true; });
    rn.step([&] {
        f.RTB_Notes_Final.SetText("");
        f.RTB_Notes_Final.SetTextRTF(r.NotesRTF);
    });
    // Emptied first, so that notes from an earlier test do not stay if loading the RTF fails.
    rn.step([&] {
        f.RTB_ONnotes.SetText("");
        f.RTB_ONnotes.SetTextRTF(r.NotesRTF);
    });
    rn.step([&] {
        // The stamp is the time of opening, not the time of the test.
        const std::string stamp =
            platform::basic::format_date_time(platform::basic::now(), platform::basic::kNotesStampPattern);
        f.Text3.Text = (platform::basic::program_folder() / ("Notes_" + stamp + ".RTF")).string();
    });
    rn.step([&] { f.Command7.Value = true; });
    rn.step([&] { f.MNU_KILL.Enabled = true; });
    // Comes last, once the form has been filled.
    w.test_opened();
}

}  // namespace

void open_selected_tree_node(TestDatabaseCommands& db) {
    DatabaseHost& w = db.host();
    mainform::MainForm& f = w.main_form();
    const platform::ui::Node* node = f.TreeView1.SelectedItem();
    if (!node) return;
    const std::string key = node->Key();
    // 0 means that the key is not of this kind, so usable slots start at 1.
    if (const int32_t k = slot_of_key(key, "WAV_"); k != 0) {
        // Returns for a free slot as well, so a recording's key does not reach the code for tests.
        if (!db.TestDB()[k].is_free()) open_recording(db, k);
        return;
    }
    const int32_t k = slot_of_key(key, "CAS_");
    // Opening a saved test would wipe the running test's graph and notes.
    if (k != 0 && w.test_running()) {
        // Refused before the readouts below are reset, so those of the running test stay as they
        // are.
        w.tell({db_text(dbtext::NoteNoOpenWhileTesting), db_text(dbtext::NoOpenWhileTesting)});
        return;
    }
    {
        // Runs for a free slot and for a node of neither kind too: selecting those clears the
        // readouts and opens nothing.
        ResumeNext rn;
        rn.step([&] { f.Label17.Caption = ""; });
        for (int16_t i = 0; i <= 11; ++i) rn.step([&] { f.Label16(i).Caption = kReadoutReset; });
    }
    if (k != 0 && !db.TestDB()[k].is_free()) open_test(db, k);
}

}  // namespace testdb
