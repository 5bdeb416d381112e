#include "mainwindow/main_window.h"

#include <iostream>

#include "localisation/fr_ezloc.h"
#include "testdb/database_browser.h"
#include "mainwindow/graph_setup.h"
#include "testdb/printed_report.h"
#include "mainwindow/localize_form.h"
#include "mainwindow/message_table.h"
#include "mainwindow/note_texts.h"
#include "mainwindow/unsaved_work.h"
#include "platform/ui/message_box.h"
#include "testrun/recording_name.h"
#include "testrun/test_run_state.h"
#include "mainwindow/sys_set_file.h"
#include "mixer/mixer_window.h"
#include "platform/mixer/mixer_restore.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/window_placement.h"
#include "programstate/main_state.h"
#include "programstate/thresholds_file.h"

namespace mainwindow {

namespace {

using platform::basic::ResumeNext;

std::string text_of(int32_t number) { return localisation::text_or_empty(number); }

}  // namespace

std::string caption_with_build(const std::string& caption, const ProgramVersion& v) {
    return caption + "  (Build:" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.revision) + ")";
}

StartupNote program_folder_startup_note(const std::filesystem::path& exe_folder, const std::filesystem::path& folder) {
    const std::string note = platform::basic::program_folder_note(exe_folder, folder);
    if (note.empty()) return {};
    return {notetext::FolderReadOnly, note, {}, programstate::UserNote::Box::Information};
}

MainWindow::MainWindow(MainWindowSetup setup)
    : setup_(std::move(setup)), report_timer_(form.add<ui::Timer>("ReportTimer")) {
    report_timer_.Interval = 250;
    report_timer_.Enabled = false;
    report_timer_.Tick.connect([this] { show_next_report(); });
    form.Load.connect([this] { Form_Load(); });
    form.Activate.connect([this] { Form_Activate(); });
    wire_controls();
    database_ = std::make_unique<testdb::TestDatabaseCommands>(*this);
    issue_lists_ = std::make_unique<IssueListEditor>(form);
    notes_ = std::make_unique<NotesEditor>(form, [this](const programstate::UserNote& n) { tell(n); });
    form.TreeView1.Click.connect([this] { TreeView1_Click(); });
    form.Label10.Click.connect([this] { Label10_Click(); });
    programstate::set_main_window(this);
}

MainWindow::~MainWindow() {
    if (tells_mixer_restore_problems_) platform::mixer::set_restore_problem_listener(nullptr);
    if (programstate::has_main_window() && &programstate::FR_K4Vmain() == this) programstate::set_main_window(nullptr);
}

void MainWindow::Form_Load() {
    ui::centre_on_screen(form);
    // B1-B3: the strip dissolves in dashes, the texts go in, the report writes in white.
    form.LabelEffect1.Show_Disolve("---", 40);
    LocalizeForm();
    form.RTB1.SetSelColor(0x00FFFFFF);
    // B4-B6: the database, the settings record and the thresholds.
    LoadTestDatabase();
    read_settings_record();
    {
        const programstate::ThresholdsLoad t = programstate::load_thresholds(platform::basic::program_folder());
        // One note for the file: its box names every line whose default is used.
        std::string problems;
        for (const std::string& p : t.problems) problems += (problems.empty() ? "" : "\n") + p;
        if (!problems.empty()) tell_note(notetext::ThresholdsFaults, problems, programstate::UserNote::Box::Problem);
    }
    // B7-B8: the mixer window chooses its implementation; the line input becomes the source.
    {
        // The restore file's failure is told once, when it begins: in the load, when the
        // record starts, or later in the run.
        platform::mixer::set_restore_problem_listener(
            [this](const std::string& message) { tell_note(notetext::MixerRestoreUnwritable, message); });
        tells_mixer_restore_problems_ = true;
        ResumeNext rn;
        rn.step([] { mixer::FR_MMixer().Hide(); });
        if (rn.last_error() != 0)
            tell_note(notetext::MixerNotSetUp, "The sound mixer could not be opened: " + rn.last_error_text());
        const mixer::MixerWindow& m = mixer::FR_MMixer();
        if (!m.put_back_note().empty())
            tell_note(m.last_put_back().restored > 0       ? notetext::MixerPutBack
                      : m.last_put_back().left_changed > 0 ? notetext::MixerLeftChanged
                                                           : notetext::MixerRestoreUnused,
                      m.put_back_note());
        if (!m.setup_failure().empty()) tell_note(notetext::MixerNotSetUp, m.setup_failure());
    }
    select_line_input();
    // B9: the text menu and the menus become usable.
    for (int16_t i : {0, 1, 2, 3, 4, 5, 6, 9}) form.Label11(i).Enabled = true;
    for (ui::Menu* m : {&form.M_ADV, &form.M_TestFiles, &form.M_TestOp}) m->Enabled = true;
    // B10: the front panel's note goes and the panel is ready.
    form.GUI1.EULANoteVisible(false, "");
    form.GUI1.Gotoframe(0);
    // B11-B13: the image store, the message table, the tools window.
    Set_Images();
    Set_DefaultMsgs();
    create_tools_window();
    // B14-B15.
    ui::DoEvents();
    form.LabelEffect1.Show_Disolve(text_of(70), 40);
    // B16: every start is PHONE and RISK, whatever the settings file holds.
    {
        ResumeNext rn;
        rn.step([&] { form.Command2.Value = true; });
        rn.step([&] { form.Command3.Value = true; });
        if (rn.last_error() != 0)
            tell_note(notetext::LineInputNotChosen, "The line input could not be selected: " + rn.last_error_text());
    }
    // B17-B18: polarity and Vorn analysis from the settings record.
    const programstate::SysSetRecord& sys = programstate::state().SysSet;
    form.MNU_RevPol.Checked = sys.RevPolarity == -1;
    if (sys.VornOn == -1) {
        form.MNU_VORN.Checked = true;
        form.Label11(7).Enabled = true;
    }
    // B19: the online component once more, with the menus as they now stand.
    if (tools_) {
        ResumeNext rn;
        rn.step([&] { tools_->initialise_online(3); });
        if (rn.last_error() != 0)
            tell_note(notetext::OnlineNotSetUp, "The online analysis could not be set up: " + rn.last_error_text());
    }
    // B20: the build number.
    form.Caption = caption_with_build(form.Caption(), setup_.version);
    for (const StartupNote& note : setup_.startup_notes) {
        programstate::UserNote told{note.strip_text == 0 ? note.text : text_of(note.strip_text),
                                    note.detail.empty() ? note.text : note.text + " " + note.detail, note.box};
        told.answered = note.answered;
        tell(told);
    }
    keep_unfinished_recordings();
    notes_->begin_new_notes();  // the notes the load put there
    // The tools window found no folder to work in: leave, through the unload.
    if (tools_ && tools_->startup_check_failed()) ui::event_loop().post([this] { form.unload(); });
}

void MainWindow::keep_unfinished_recordings() {
    for (const testrun::RecordingMark& mark : testrun::marks_in(platform::basic::program_folder()))
        keep_unfinished_recording(mark);
}

bool MainWindow::keep_unnamed_recording() {
    const std::string& recording = testrun::state().RecFileName;
    if (recording.empty()) return true;
    const std::filesystem::path mark = testrun::recording_mark(recording);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(mark, ec))) return true;
    return keep_unfinished_recording(testrun::read_mark(mark), testrun::KeptAt::RecordedTestStart);
}

bool MainWindow::keep_unfinished_recording(const testrun::RecordingMark& mark, testrun::KeptAt at) {
    const testrun::KeptRecording k = testrun::keep_unfinished_recording(mark);
    std::string message = testrun::kept_recording_message(k, at);
    if (message.empty()) return true;
    const bool kept = !k.kept.empty();
    bool entered = false;
    if (kept) {
        // Entered as the naming at a test's end enters it, so that the player can open it.
        const testdb::RecordingEntry e = database_->enter_recording(k.kept.string(), k.started, k.mark);
        entered = e.outcome == testdb::RecordingEntry::Outcome::Entered;
        message += entered ? " It is entered in the test database under \"" + text_of(testdb::dbtext::RecordingsTag) +
                                 "\", where the database panel plays it."
                           : " " + e.why;  // each says what became of the entry, and why
    }
    // The user must know where it went: a box, and the trace to read it again.
    const bool this_run = at == testrun::KeptAt::RecordedTestStart;
    tell_note(k.named ? notetext::UnenteredRecordingFound
              : kept  ? (this_run ? notetext::UnnamedRecordingKept : notetext::UnfinishedRecordingKept)
                      : (this_run ? notetext::UnnamedRecordingNotKept : notetext::UnfinishedRecordingNotKept),
              message,
              entered ? programstate::UserNote::Box::Information : programstate::UserNote::Box::Problem);
    return kept;
}

void MainWindow::LocalizeForm() { mainwindow::LocalizeForm(form); }

void MainWindow::read_settings_record() {
    SysSetRead r;
    try {
        r = read_sys_set(platform::basic::program_folder());
    } catch (const platform::basic::Error& e) {
        r.outcome = SysSetRead::Outcome::Damaged;
        r.problem = e.what();
    }
    programstate::state().SysSet = r.record;
    pref_left_key_ = r.record.RevPolarity == -1 ? 0 : 1;
    if (r.outcome == SysSetRead::Outcome::Damaged)
        tell_note(notetext::SettingsRecordUnread,
                  std::string(kSysSetFileName) + " could not be read (" + r.problem +
                      "); the default settings are used and the next save rewrites it.",
                  programstate::UserNote::Box::Problem);
}

void MainWindow::select_line_input() {
    ResumeNext rn;
    mixer::MixerWindow& m = mixer::FR_MMixer();
    if (m.MMixer1().Visible()) {
        rn.step([&] {
            int32_t v = 100;
            m.MMixer1().SetLineInVol(v);
        });
    } else {
        rn.step([&] {
            int32_t v = 99;
            m.MixerBase1().Set_LINEinputLevel(v);
        });
        rn.step([&] {
            int32_t v = 0;
            m.MixerBase1().Set_MICselect(v);
        });
        rn.step([&] {
            int32_t v = 1;
            m.MixerBase1().Set_LINEselect(v);
        });
    }
    if (rn.last_error() != 0)
        tell_note(notetext::LineInputNotChosen,
                  "The line input could not be selected as recording source: " + rn.last_error_text());
}

void MainWindow::SaveSysSet() {
    try {
        write_sys_set(platform::basic::program_folder(), programstate::state().SysSet);
    } catch (const platform::basic::Error& e) {
        tell_note(notetext::SettingsRecordUnsaved,
                  std::string(kSysSetFileName) + " could not be saved (" + e.what() +
                      "); the setting holds until the program ends.",
                  first_time(notetext::SettingsRecordUnsaved, programstate::UserNote::Box::Problem));
        throw;
    }
}

void MainWindow::Set_Images() {
    if (!formb_) formb_ = std::make_unique<ImageStore>();
    formb_->Hide();
    std::vector<std::string> missing = formb_->load_pictures(setup_.install_folder);
    for (std::string& m : ImageStore::load_toolbar_pictures(form.imlToolbarIcons, setup_.install_folder))
        missing.push_back(std::move(m));
    for (std::string& m : ImageStore::load_tree_pictures(form.ImageList1, setup_.install_folder))
        missing.push_back(std::move(m));
    if (!missing.empty()) {
        std::string names;
        for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
        tell_note(notetext::PicturesMissing, "Pictures missing beside the program: " + names + ".",
                  programstate::UserNote::Box::Information);
    }
}

std::string MainWindow::mode_picture(int32_t mode) const { return formb_->ImgMOD(int16_t(mode)).Picture(); }

void MainWindow::LoadTestDatabase() { database_->LoadTestDatabase(); }

void MainWindow::AddTowaveDB(const std::string& FFwav, const std::filesystem::path& mark) {
    database_->AddTowaveDB(FFwav, mark);
}

void MainWindow::TreeView1_Click() { testdb::open_selected_tree_node(*database_); }

void MainWindow::Label10_Click() { testdb::print_report(*database_); }

void MainWindow::Reset_Graphs(const platform::basic::Variant& ToMode) { mainwindow::Reset_Graphs(form.MultiGraph1, ToMode); }

void MainWindow::Set_DefaultMsgs() {
    mainwindow::Set_DefaultMsgs(testrun::state().MsgTable);
    fill_message_grid(testrun::state().MsgTable, form.Grid1);
}

void MainWindow::create_tools_window() {
    ResumeNext rn;
    rn.step([&] {
        std::unique_ptr<live::VelOnlineCompb> online =
            setup_.make_online ? setup_.make_online() : std::make_unique<live::VelOnlineCompb>();
        testrun::ToolsWindowHooks hooks;
        hooks.press_start_stop = [this] { form.Command5.Value = true; };
        hooks.preferred_side_key = [this] { return pref_left_key_; };
        tools_ = std::make_unique<testrun::ToolsWindow>(form, std::move(online), std::move(hooks));
        tools_->Hide();  // loads it hidden: the online component is set up, the tray icon shows
    });
    if (rn.last_error() != 0)
        tell_note(notetext::LiveNotSetUp, "The live analysis could not be set up: " + rn.last_error_text());
}

void MainWindow::Form_Unload(int16_t&) {
    // The toolkit's quit, asked for at the end below, closes every window that still shows,
    // this one too while its unload runs (after a signal): the end is done once.
    if (ending_) return;
    ending_ = true;
    // Every step runs even when one before it fails, so the mixer is always put back.
    ResumeNext rn;
    rn.step([&] { form.ReSize1().Enabled = false; });
    rn.step([] { ui::DoEvents(); });
    rn.step([] { ui::DoEvents(); });
    // A change whose write failed is written now; the user is told what is lost.
    rn.step([&] { tell_what_the_end_loses(); });
    rn.step([&] {
        if (formb_) formb_->unload();
    });
    rn.step([&] {
        if (tools_) tools_->unload();
    });
    rn.step([] { ui::DoEvents(); });
    rn.step([] { mixer::FR_MMixer().Caption = mixer::MixerWindow::kRestoreCaption; });
    rn.step([] { mixer::FR_MMixer().unload(); });
    if (rn.last_error() != 0) std::cerr << "TavrixPro: while closing: " << rn.last_error_text() << '\n';
    if (setup_.end_process) setup_.end_process();
}

void MainWindow::MNU_END_Click() { show_closing_window(); }

bool MainWindow::ask_before_end() {
    namespace mb = platform::ui::msgbox;
    const bool running = testrun::state().TestRunning;
    UnsavedWork asked = unsaved_work();
    asked.test = asked.test || running;  // quitting during the test gives the test up
    const std::string question = quit_with_unsaved_work_question(asked, running);
    if (question.empty()) return true;
    // Said before the answer too: a log-out that closes the window may not wait for it.
    std::cerr << "TavrixPro: asked whether to quit; not saved:" << unsaved_work_lines(asked) << '\n';
    if (platform::ui::MsgBox(question, mb::YesNo | mb::Question, text_of(25)) != mb::Yes) return false;
    agreed_lost_.test = agreed_lost_.test || asked.test;
    agreed_lost_.notes = agreed_lost_.notes || asked.notes;
    agreed_lost_.issue_list = agreed_lost_.issue_list || asked.issue_list;
    agreed_lost_.message_table = agreed_lost_.message_table || asked.message_table;
    if (running) form.Command5.Value = true;  // ends the test; the recording can be named
    return true;
}

UnsavedWork MainWindow::unsaved_work() {
    UnsavedWork work;
    work.test = ended_test_unsaved_;
    work.notes = notes_->unsaved();
    work.issue_list = issue_lists_->edited();
    if (work.issue_list) work.issue_list_name = form.Text4.Text();
    work.message_table = message_table_edited();
    return work;
}

void MainWindow::tell_what_the_end_loses() {
    std::string database;
    {
        ResumeNext rn;
        rn.step([&] { database = database_->write_before_end(); });
    }
    const UnsavedWork lost = unsaved_work().without(agreed_lost_);
    std::string told = database;
    if (lost.any()) told += (told.empty() ? "" : "\n\n") + text_of(unsavedtext::LostAtTheEnd) + unsaved_work_lines(lost);
    if (told.empty()) return;
    // Told at once: a box the window puts off until its handler is done would come after
    // the end.
    const programstate::UserNote note{database.empty() ? text_of(unsavedtext::NoteLost)
                                                       : text_of(testdb::dbtext::NoteWriteFailed),
                                      told, programstate::UserNote::Box::Problem};
    programstate::log_note(note);
    // Nobody may be at the screen: a box would hold the end.
    if (unattended_) return keep_losses_for_next_start(*unattended_, note.full());
    platform::ui::MsgBox(note.full(), note.box_style(), text_of(testdb::dbtext::ProgramTitle));
}

void MainWindow::keep_losses_for_next_start(UnattendedEnd how, const std::string& told) {
    std::string problem;
    ResumeNext rn;
    rn.step([&] { problem = keep_for_next_start(platform::basic::program_folder(), how, told); });
    if (rn.last_error() != 0) problem = rn.last_error_text();
    if (!problem.empty()) std::cerr << "TavrixPro: the next start cannot tell what this run lost: " << problem << '\n';
}

void MainWindow::tell_display_gone() {
    if (unattended_ == UnattendedEnd::DisplayGone || !form.loaded()) return;
    unattended_ = UnattendedEnd::DisplayGone;
    std::cerr << "TavrixPro: the display went away; the program ends now.\n";
    // A running test ends with the process: its recording stays as the next start finds it.
    if (testrun::state().TestRunning) ended_test_unsaved_ = true;
    tell_what_the_end_loses();
    // The mixer window cannot unload without its display; what this run changed on the card
    // is put back under it.
    ResumeNext rn;
    rn.step([] {
        if (!platform::mixer::restore_record_running()) return;
        const platform::mixer::PutBack back = platform::mixer::put_back_changes();
        if (!back.problem.empty()) std::cerr << "TavrixPro: the mixer could not be put back: " << back.problem << '\n';
    });
}

void MainWindow::test_stored() {
    ended_test_unsaved_ = false;
    notes_->mark_kept(notes_at_save_panel_);
}

void MainWindow::test_opened() {
    ended_test_unsaved_ = false;
    notes_->begin_new_notes();
}

void MainWindow::end_now() {
    if (ending_ || !form.loaded()) return;
    std::cerr << "TavrixPro: asked to end; closing down.\n";
    unattended_ = UnattendedEnd::AskedToEnd;
    if (testrun::state().TestRunning && tools_) {
        ResumeNext rn;
        rn.step([&] { tools_->VelOnlineComp1.CloseOnline(); });
        testrun::state().TestRunning = false;
        ended_test_unsaved_ = true;  // ended, and no save can come now
    }
    form.unload();
}

bool MainWindow::bring_forward() {
    if (ending_ || !form.loaded() || (unloader_ && unloader_->Visible())) return false;
    form.WindowState = ui::windowstate::Normal;
    form.Visible = true;
    form.ZOrder(0);
    return true;
}

void MainWindow::MNU_MIXER_Click() { mixer::FR_MMixer().Show(); }

bool MainWindow::show_closing_window() {
    if (!ask_before_end()) return false;
    ui::DoEvents();
    if (!unloader_) {
        unloader_ = std::make_unique<ClosingWindow>([this] { form.unload(); }, setup_.end_process);
        ui::centre_on_screen(*unloader_);
    }
    unloader_->Show();
    form.Visible = false;
    return true;
}

int32_t MainWindow::LBL_MSGx_ForeColor(int32_t index) const {
    return form.LBL_MSGx(static_cast<int16_t>(index)).ForeColor();
}

void MainWindow::set_LBL_MSGx_ForeColor(int32_t index, int32_t color) {
    form.LBL_MSGx(static_cast<int16_t>(index)).ForeColor = color;
}

void MainWindow::tell(const programstate::UserNote& note) {
    programstate::log_note(note);
    reports_.push_back(note.full());
    if (!note.strip.empty()) waiting_reports_.push_back(note.strip);
    show_next_report();
    if (note.box == programstate::UserNote::Box::None) return;
    // Before the window is up (its load runs hidden behind the splash), a box would come up
    // over the splash, and the window, shown after it, would cover it: a modal box nobody
    // sees, and a window that takes no clicks.
    if (!shown_ && setup_.boxes_wait_for_window) {
        held_boxes_.push_back(note);
        return;
    }
    // A subsystem's own box comes as it always has: at once, over the active window, and
    // its caller goes on after the answer.
    if (note.own_box) {
        ui::MsgBox(note.full(), note.box_style(), note.own_box->title);
        if (note.answered && !ending_ && !unattended_) note.answered();
        return;
    }
    show_box(note);
}

void MainWindow::show_box(const programstate::UserNote& note) { show_boxes({note}); }

void MainWindow::show_boxes(const std::vector<programstate::UserNote>& notes) {
    // After the handler that told them: a box does not run the loop inside a save or a print.
    // One task for all, so that each box comes once the one before it is answered: boxes
    // posted apart would open inside the first one's modal loop, the last told on top.
    struct Box {
        std::string text;
        int32_t style;
        std::string title;
        std::function<void()> answered;
    };
    std::vector<Box> boxes;
    for (const programstate::UserNote& note : notes)
        boxes.push_back({note.full(), note.box_style(), note.own_box ? note.own_box->title : text_of(2), note.answered});
    std::weak_ptr<int> alive = alive_;
    ui::event_loop().post([this, alive, boxes = std::move(boxes)] {
        for (const Box& box : boxes) {
            if (alive.lock())
                ui::MsgBox(form, box.text, box.style, box.title);
            else
                ui::MsgBox(box.text, box.style, box.title);
            // A box the end closed was not read.
            if (box.answered && alive.lock() && !ending_ && !unattended_) box.answered();
        }
    });
}

void MainWindow::Form_Activate() {
    if (shown_) return;
    shown_ = true;
    if (!held_boxes_.empty()) show_boxes(held_boxes_);
    held_boxes_.clear();
}

void MainWindow::tell_note(int32_t strip_text, const std::string& text, programstate::UserNote::Box box) {
    tell({strip_text == 0 ? text : text_of(strip_text), text, box});
}

programstate::UserNote::Box MainWindow::first_time(int32_t strip_text, programstate::UserNote::Box box) {
    return boxed_once_.insert(strip_text).second ? box : programstate::UserNote::Box::None;
}

void MainWindow::show_next_report() {
    display::LabelEffect& strip = form.LabelEffect1;
    std::string action;
    try {
        action = strip.CurAction();
    } catch (const platform::basic::Error&) {
    }
    // Another message took the strip: the note has given way to it, and comes again once
    // the strip is free when it had not yet been shown whole.
    if (note_stage_ != NoteStage::None && strip.Takeovers() != note_takeover_) {
        if (note_stage_ == NoteStage::Shooting) waiting_reports_.push_front(note_on_strip_);
        note_stage_ = NoteStage::None;
    }
    const int64_t now = ui::event_loop().now_ms();
    if (note_stage_ == NoteStage::Shooting) {
        // Whole on the strip: it stands there as a steady caption from now on.
        if (!action.empty() && strip.Label1.Caption() != note_on_strip_) {
            report_timer_.Interval = 50;
            report_timer_.Enabled = true;
            return;
        }
        strip.Caption = note_on_strip_;
        note_takeover_ = strip.Takeovers();
        note_stage_ = NoteStage::Standing;
        note_since_ms_ = now;
    }
    if (note_stage_ == NoteStage::Standing) {
        if (now - note_since_ms_ < kNoteStandsMs) {
            report_timer_.Interval = 250;
            report_timer_.Enabled = true;
            return;
        }
        note_stage_ = NoteStage::None;
        if (waiting_reports_.empty()) strip.Caption = "";
    }
    if (waiting_reports_.empty()) {
        report_timer_.Enabled = false;
        return;
    }
    if (!action.empty()) {
        report_timer_.Interval = 250;
        report_timer_.Enabled = true;  // look again when the strip may be idle
        return;
    }
    note_on_strip_ = waiting_reports_.front();
    waiting_reports_.pop_front();
    // An effect cut short (a scroll that another message took over) can leave the strip's text
    // part way across the band: the note starts from the band's left edge, whole in view.
    strip.Clear();
    strip.Show_Shoot(note_on_strip_, 45);
    note_takeover_ = strip.Takeovers();
    note_stage_ = NoteStage::Shooting;
    report_timer_.Interval = 50;
    report_timer_.Enabled = true;
}

}  // namespace mainwindow
