// FR_K4Vmain, the program's working window: its load brings up the service windows and the
// initial state, its members save the settings record and release everything at the end.
// The controls are the MainForm model; this class holds what they do. A step of the load
// that reads a file or touches a device and fails is told on the caption strip, and the load
// goes on with defaults.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mainform/main_form.h"
#include "mainwindow/closing_window.h"
#include "mainwindow/debug_window.h"
#include "mainwindow/image_store.h"
#include "mainwindow/issue_list.h"
#include "mainwindow/last_run_losses.h"
#include "mainwindow/notes_editor.h"
#include "mainwindow/unsaved_work.h"
#include "mainwindow/web_window.h"
#include "platform/basic/variant.h"
#include "programstate/main_window_controls.h"
#include "testdb/database_commands.h"
#include "testdb/database_host.h"
#include "testrun/recording_name.h"
#include "testrun/test_run_state.h"
#include "testrun/tools_window.h"

namespace mainwindow {

namespace ui = platform::ui;

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The caption with the build number: "Tavrix PRO!  (Build:4.2.17)".
std::string caption_with_build(const std::string& caption, const ProgramVersion& v);

// A note found before the window loads, told at the end of its load: the caption strip
// shows the text table's line strip_text (text itself when 0), the debug trace the text
// followed by its detail.
struct StartupNote {
    int32_t strip_text = 0;
    std::string text;
    std::string detail;
    // A note that names a place or asks the user to act is shown in a box too.
    programstate::UserNote::Box box = programstate::UserNote::Box::None;
    std::function<void()> answered = {};  // once its box has been answered
};

// The note of a program folder that cannot be written (folder is where the files went
// instead), in a box as it names where the user's files are; none (empty text) when the
// program works beside itself.
StartupNote program_folder_startup_note(const std::filesystem::path& exe_folder, const std::filesystem::path& folder);

struct MainWindowSetup {
    std::filesystem::path install_folder;  // where the picture files lie
    ProgramVersion version;
    std::function<void()> end_process;     // ends the program (quits the event loop)
    // Said on the caption strip once the window has loaded (which sound card is used).
    std::vector<StartupNote> startup_notes;
    // Makes the online component the tools window hosts (tests give one over a scripted
    // capture); unset: the program's own, capturing through its wave control.
    std::function<std::unique_ptr<live::VelOnlineCompb>()> make_online;
    // A box asked for before the window first shows (the load's notes, behind the splash)
    // waits until it shows, and then stands over it; tests whose window is never shown say
    // false, and their boxes come at once.
    bool boxes_wait_for_window = true;
};

class MainWindow : public programstate::MainWindowControls, public testdb::DatabaseHost {
public:
    explicit MainWindow(MainWindowSetup setup);
    ~MainWindow() override;

    mainform::MainForm form;

    // The members of the window.
    void Form_Load();
    void LocalizeForm();
    void SaveSysSet() override;
    void Set_Images();
    void LoadTestDatabase();
    void AddTowaveDB(const std::string& FFwav, const std::filesystem::path& mark = {}) override;
    bool ending() const override { return ending_; }
    void Reset_Graphs(const platform::basic::Variant& ToMode) override;
    void Set_DefaultMsgs();
    // The test database (testdb/).
    testdb::TestDatabase& TestDB() { return database_->TestDB(); }
    player::EmotionPlayer& EmotionPlayer1() { return database_->EmotionPlayer1; }
    void Command11_Click() { database_->Command11_Click(); }
    void Command12_Click() { database_->Command12_Click(); }
    void Command13_Click() { database_->Command13_Click(); }
    void MNU_KILL_Click() { database_->MNU_KILL_Click(); }
    // The issue-list editor and the issue grids' clicks (mainwindow/issue_list.h).
    IssueListEditor& issue_lists() { return *issue_lists_; }
    // The notes editor's toolbar (mainwindow/notes_editor.h).
    NotesEditor& notes_editor() { return *notes_; }
    void TreeView1_Click();
    void Label10_Click();
    // True from a test's start to its end: a saved test is not opened meanwhile.
    bool test_running() const override { return testrun::state().TestRunning; }
    void set_test_running(bool running) { testrun::state().TestRunning = running; }
    void Form_Unload(int16_t& cancel);
    void MNU_END_Click();
    void MNU_MIXER_Click();
    // What EXIT and the exit menu both do: pump once, show the closing window, hide this one.
    // While a test runs, or when an ended test or the notes are not saved, the user is asked
    // first; false when the user goes back.
    bool show_closing_window();
    // Ends the program at once through the unload, as a signal or the desktop's log-out
    // asks: a running test is closed first, so its recording is complete. Nobody may be at
    // the screen, so no box holds the end: the work that is lost is named on the error
    // stream and the debug trace, and the next start shows it in a box.
    void end_now();
    // The display went away and the toolkit ends the process on return: the test database's
    // unwritten changes are written where they can be, what is lost is told as end_now
    // tells it, and the mixer is put back. Once.
    void tell_display_gone();
    // The work no file keeps, which the end would lose.
    UnsavedWork unsaved_work();
    // A second start in the same folder asks for this window: shown, restored and brought to
    // the front, unless the program is closing. True when it came forward.
    bool bring_forward();

    // The front panel's commands.
    void GUI1_FScommand(const std::string& Command, const std::string& Args);
    // The action buttons, pressed by setting their Value.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void MNU_RevPol_Click();
    void MNU_VORN_Click();
    void MNU_LINEmon_Click();
    void Flash1_Command(const std::string& command, const std::string& args);
    void Label11_Click(int16_t Index);
    void Label11_MouseMove(int16_t Index);
    void Image4_MouseMove();
    void Label8_Click();
    void Timer1_Timer();
    // Reloads the message table from TVXcol.INI (a test's start).
    void reload_message_table();
    // The hidden gestures, the message editor and the web and debug windows
    // (main_window_gestures.cpp, main_window_messages.cpp).
    void LBL_MSGx_Click(int16_t Index);
    void LBL_MSGx_MouseDown(int16_t Index, int16_t Button, int16_t Shift);
    void PIC_WAVE_MouseDown(int16_t Button, int16_t Shift);
    void MNU_GOwww_Click();
    void Grid1_Click();
    void Txt_NewMsg_Change();
    void Label13_Click();
    DebugWindow* Fr_DBG() const { return debug_window_.get(); }
    WebWindow* FR_LoveNet() const { return web_window_.get(); }

    testrun::ToolsWindow* FR_Tools() const { return tools_.get(); }
    int16_t SourceIsMic() const { return source_is_mic_; }

    ImageStore* Formb() const { return formb_.get(); }
    ClosingWindow* FR_UNLOADER() const { return unloader_.get(); }
    // The preferred-side key the load hands the online component: 0 with reversed
    // polarity, 1 otherwise.
    int16_t preferred_side_key() const { return pref_left_key_; }

    // Tells the user a note of the program's own: its line shoots onto the caption strip when
    // the strip is idle (else as soon as it is) and stands there for kNoteStandsMs; its whole
    // text goes to the debug trace and the error stream and is kept in reports(); a note that
    // asks for a box is shown in one over this window once the current handler is done, or
    // once the window first shows when it has not yet; a subsystem's own box, once the window
    // has shown, comes at once as it always has.
    void tell(const programstate::UserNote& note) override;
    // A note whose text the strip shows whole, as it stands.
    void report(const std::string& text) { tell({text}); }
    const std::vector<std::string>& reports() const { return reports_; }
    static constexpr int64_t kNoteStandsMs = 8000;

    // The face the lower subsystems call.
    std::string Caption() const override { return form.Caption(); }
    void set_Caption(const std::string& caption) override { form.Caption = caption; }
    int32_t LBL_MSGx_ForeColor(int32_t index) const override;
    void set_LBL_MSGx_ForeColor(int32_t index, int32_t color) override;
    bool MNU_SELmic_Checked() const override { return form.MNU_SELmic.Checked(); }
    mainform::MainForm& main_form() override { return form; }
    std::string mode_picture(int32_t mode) const override;

private:
    void wire_controls();
    void wire_gestures();
    void wire_message_editor();
    void show_debug_window();
    void create_tools_window();
    // Asks before the program ends while a test runs or any work the end would name is not
    // saved, naming that work; false when the user goes back. What the user agreed to lose
    // is not told again.
    bool ask_before_end();
    bool message_table_edited();
    // The end's one box: the test database's changes its last write could not keep, and
    // the work that is not saved; also on the error stream. At an end that waits for nobody,
    // kept for the next start's box in place of the box.
    void tell_what_the_end_loses();
    void keep_losses_for_next_start(UnattendedEnd how, const std::string& told);
    void test_stored() override;
    void test_opened() override;
    void start_test();
    void stop_test();
    void read_settings_record();
    // A recording that an earlier run left unnamed in the middle of its test gets a name of
    // its own, and a recording whose entry an earlier run could not write is entered; the
    // user is told where each is.
    void keep_unfinished_recordings();
    // False when the recording is still where its mark found it, unkept.
    bool keep_unfinished_recording(const testrun::RecordingMark& mark,
                                   testrun::KeptAt at = testrun::KeptAt::ProgramStart);
    // Before a recorded test records: the recording that the last naming left under the
    // temporary name with its mark (a refused name, a dialog the window manager closed) is
    // kept and entered as the start keeps one. False when it could not be moved: the test
    // must not start.
    bool keep_unnamed_recording();
    void select_line_input();
    void show_next_report();
    void show_box(const programstate::UserNote& note);
    void show_boxes(const std::vector<programstate::UserNote>& notes);
    // The window shows for the first time: the boxes kept for it come up over it.
    void Form_Activate();
    // Tells a note whose strip line is the text table's text number strip_text.
    void tell_note(int32_t strip_text, const std::string& text,
                   programstate::UserNote::Box box = programstate::UserNote::Box::None);
    // A file's trouble that the run may meet again (at every test start, at every save) comes
    // in its box the first time only; the strip and the error stream tell it every time.
    programstate::UserNote::Box first_time(int32_t strip_text, programstate::UserNote::Box box);

    MainWindowSetup setup_;
    std::unique_ptr<ImageStore> formb_;
    std::unique_ptr<ClosingWindow> unloader_;
    int16_t pref_left_key_ = 1;
    std::unique_ptr<testrun::ToolsWindow> tools_;
    int16_t source_is_mic_ = 0;
    int16_t sweep_lamp_ = 0;
    int16_t sweep_step_ = 0;
    bool ending_ = false;  // the unload has begun
    std::optional<UnattendedEnd> unattended_;  // the end waits for nobody, and why
    bool test_changing_ = false;  // a test is starting or ending
    bool ended_test_unsaved_ = false;  // the window shows an ended test not saved in the database
    // The title before a test that runs on the demo call in place of a card that did not open.
    std::optional<std::string> title_before_demo_call_;
    std::string notes_at_save_panel_;  // the notes as the save panel took them
    UnsavedWork agreed_lost_;  // what the user agreed to lose when asked before the end
    std::vector<std::string> reports_;
    std::deque<std::string> waiting_reports_;
    // The message table as it stood before the editor's first refused Close & Save, until
    // the editor closes.
    std::optional<testrun::MessageTable> table_before_refused_save_;
    // The note on the strip: shooting in, then standing, while the strip's takeover count
    // is the one it left.
    enum class NoteStage { None, Shooting, Standing };
    NoteStage note_stage_ = NoteStage::None;
    std::string note_on_strip_;
    uint64_t note_takeover_ = 0;
    int64_t note_since_ms_ = 0;
    bool shown_ = false;  // the window has shown at least once
    std::set<int32_t> boxed_once_;  // the strip texts of the notes first_time has boxed
    std::vector<programstate::UserNote> held_boxes_;  // the notes whose boxes were asked before it showed
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);     // for the boxes posted over it
    bool tells_mixer_restore_problems_ = false;  // the mixer restore record tells this window
    ui::Timer& report_timer_;  // shows waiting reports once the strip is idle
    std::unique_ptr<testdb::TestDatabaseCommands> database_;
    std::unique_ptr<IssueListEditor> issue_lists_;
    std::unique_ptr<NotesEditor> notes_;
    std::unique_ptr<DebugWindow> debug_window_;
    std::unique_ptr<WebWindow> web_window_;
};

}  // namespace mainwindow
