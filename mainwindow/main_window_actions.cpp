// The main window's actions: the front panel's commands, the action buttons they press,
// the menus and the hidden text menu that press the same buttons, and the lamp sweep.
#include "mainwindow/main_window.h"

#include <algorithm>
#include <utility>

#include "localisation/fr_ezloc.h"
#include "mainwindow/message_table.h"
#include "mainwindow/note_texts.h"
#include "mainwindow/profile_report.h"
#include "mixer/mixer_window.h"
#include "platform/audio/audio_system.h"
#include "platform/basic/date_time.h"
#include "platform/basic/error.h"
#include "platform/basic/number_text.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/message_box.h"
#include "programstate/main_state.h"
#include "testrun/end_report.h"
#include "testrun/recording_name.h"
#include "testrun/test_end.h"
#include "testrun/test_run_state.h"
#include "testrun/test_start.h"

namespace mainwindow {

namespace {

using platform::basic::ResumeNext;

std::string text(int32_t n) { return localisation::text_or_empty(n); }

constexpr ui::Colour kWhite = ui::RGB(255, 255, 255);
constexpr ui::Colour kGreen = ui::RGB(0, 255, 0);
constexpr int32_t kTextOnDemoCall = 530;  // the title's end while a test runs on the demo call

}  // namespace

void MainWindow::wire_controls() {
    form.Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    form.QueryUnload.connect([this](int16_t& cancel, int16_t& mode) {
        // The close box while a test runs, or with an ended test or notes not saved: the user
        // is asked first.
        if (mode == ui::unloadmode::FormControlMenu && !ending_ && !ask_before_end()) cancel = 1;
    });
    form.GUI1.FScommand.connect([this](std::string& c, std::string& a) { GUI1_FScommand(c, a); });
    form.Command1.Click.connect([this] { Command1_Click(); });
    form.Command2.Click.connect([this] { Command2_Click(); });
    form.Command3.Click.connect([this] { Command3_Click(); });
    form.Command4.Click.connect([this] { Command4_Click(); });
    form.Command5.Click.connect([this] { Command5_Click(); });
    form.Command6.Click.connect([this] { Command6_Click(); });
    form.Command7.Click.connect([this] { Command7_Click(); });
    form.Command8.Click.connect([this] { Command8_Click(); });
    form.Command9.Click.connect([this] { Command9_Click(); });
    form.Command10.Click.connect([this] { Command10_Click(); });
    form.Command14.Click.connect([this] { form.Pic_Disp(2).Visible = false; });

    // Menus that press a button do only that.
    const std::pair<ui::Menu*, ui::CommandButton*> presses[] = {
        {&form.MNU_SELmic, &form.Command1}, {&form.MNU_SelPhone, &form.Command2}, {&form.MNU_RISK, &form.Command3},
        {&form.MNU_LOVE, &form.Command4},   {&form.MNU_SAVE, &form.Command9},     {&form.MNU_SHDB, &form.Command10}};
    for (const auto& [menu, button] : presses) menu->Click.connect([b = button] { b->Value = true; });
    form.MNU_END.Click.connect([this] { MNU_END_Click(); });
    form.MNU_MIXER.Click.connect([this] { MNU_MIXER_Click(); });
    form.MNU_RevPol.Click.connect([this] { MNU_RevPol_Click(); });
    form.MNU_VORN.Click.connect([this] { MNU_VORN_Click(); });
    form.MNU_LINEmon.Click.connect([this] { MNU_LINEmon_Click(); });
    form.MNU_LOCKfalse.Click.connect([this] { form.MNU_LOCKfalse.Checked = !form.MNU_LOCKfalse.Checked(); });

    form.Label11.each([this](ui::Label& l) {
        const int16_t i = l.Index();
        l.Click.connect([this, i] { Label11_Click(i); });
        l.MouseMove.connect([this, i](int16_t&, int16_t&, float&, float&) { Label11_MouseMove(i); });
    });
    form.Image4.each([this](ui::Image& img) {
        img.MouseMove.connect([this](int16_t&, int16_t&, float&, float&) { Image4_MouseMove(); });
    });
    form.Label8.Click.connect([this] { Label8_Click(); });
    form.Flash1.Command.connect([this](std::string& c, std::string& a) { Flash1_Command(c, a); });
    form.Timer1.Tick.connect([this] { Timer1_Timer(); });
    wire_gestures();
}

void MainWindow::GUI1_FScommand(const std::string& Command, const std::string& Args) {
    testrun::TestRunState& st = testrun::state();
    if ((Command == "STARTTEST" || Command == "ENDTEST") && test_changing_) {
        // Pressed again (a held Enter's repeats) while the messages pumped by the start or the
        // end come in: ignored, and the panel keeps the state it shows, which the start or end
        // under way sets when it is done.
        form.GUI1.Gotoframe(form.GUI1.PanelState());
        return;
    }
    if (Command == "EXIT") {
        show_closing_window();
    } else if (Command == "STARTTEST") {
        if (st.TestRunning) {
            // A second start would wipe the running test's notes and then end it.
            form.LabelEffect1.Show_Flash(text(356), 3, 700);
            form.GUI1.Gotoframe(1);
            return;
        }
        reload_message_table();
        form.List2.Clear();
        st.IssuePos.assign(testrun::TestRunState::kIssuePositions, 0);
        st.IssuePosIndex = 0;
        const std::string notes = text(101) + "\r\n";
        form.RTB_Notes_Final.SetText(notes);
        form.RTB_ONnotes.SetText(notes);
        notes_->begin_new_notes();  // a new test's notes start from the program's line
        form.PIC_WAVE.Visible = true;
        form.Command5.Value = true;
        if (!st.TestRunning) {
            // The start failed: the window stays ready and the strip keeps the reason.
            form.PIC_WAVE.Visible = false;
            form.GUI1.Gotoframe(0);
            return;
        }
        st.CurIssueRow = 1;
        form.PNL_IssuesFin.Visible = true;
        ResumeNext rn;
        rn.step([&] { form.Grid_IssuesTest.Row = 1; });
        rn.step([&] {
            form.Grid_Issues.Rows = 1;
            form.Grid_Issues.Rows = form.Grid_IssuesTest.Rows();
            for (int32_t i = 1; i < form.Grid_IssuesTest.Rows(); ++i)
                form.Grid_Issues.SetTextMatrix(i, 0, form.Grid_IssuesTest.TextMatrix(i, 0));
        });
        st.DisplayMode = 3;
        // One row of statistics for every listed issue, however long the list.
        st.IssueStats.assign(std::max<size_t>(testrun::TestRunState::kIssueRows,
                                              static_cast<size_t>(std::max(form.Grid_Issues.Rows(), 0))),
                             testrun::IssueRow{});
        form.Text3.Text = (platform::basic::program_folder() /
                           ("Notes_" + platform::basic::format_date_time(platform::basic::now(),
                                                                          platform::basic::kNotesStampPattern) +
                            ".RTF"))
                              .string();
    } else if (Command == "ENDTEST") {
        form.Command5.Value = true;
    } else if (Command == "RESET") {
        ResumeNext rn;
        for (int16_t i = 0; i <= 7; ++i) {
            if (form.Pic_Disp.exists(i)) rn.step([&] { form.Pic_Disp(i).Visible = false; });
            if (form.Pic_PNL.exists(i)) rn.step([&] { form.Pic_PNL(i).Visible = false; });
        }
        rn.step([&] { form.LBL_MSGx(0).Caption = text(103); });
        rn.step([&] { form.PNL_IssuesFin.Visible = false; });
        rn.step([&] { form.GUI1.Gotoframe(0); });
        rn.step([&] { form.MNU_KILL.Enabled = false; });
    } else if (Command == "SAVETEST") {
        form.Command9.Value = true;
    } else if (Command == "SETSOURCE") {
        (source_is_mic_ != 0 ? form.Command2 : form.Command1).Value = true;
    } else if (Command == "SETMODE") {
        (programstate::state().SysSet.TestMode != 0 ? form.Command3 : form.Command4).Value = true;
    } else if (Command == "RECMODE") {
        if (!st.RecFileName.empty()) {
            form.GUI1.Set_FL_Recording(platform::basic::Variant(int16_t{0}));
            st.RecFileName.clear();
        } else {
            st.RecFileName = (platform::basic::program_folder() / testrun::kTempRecordingName).string();
            form.GUI1.Set_FL_Recording(platform::basic::Variant(int16_t{1}));
        }
    } else if (Command == "DB") {
        form.Command10.Value = true;
        st.DisplayMode = 1;
    } else if (Command == "ISSUES") {
        mainform::MainForm::show_in_front(form.Pic_Disp(2));
        st.DisplayMode = 2;
    } else if (Command == "DISP") {
        if (Args == "R" || Args == "r") {
            mainform::MainForm::show_in_front(form.Pic_PNL(2));
            return;
        }
        // Only the panels the front panel names; any other argument is ignored.
        if (Args.size() != 1 || Args[0] < '1' || Args[0] > '4') return;
        const int16_t n = static_cast<int16_t>(Args[0] - '0');
        mainform::MainForm::show_in_front(form.Pic_Disp(static_cast<int16_t>(n - 1)));
        st.DisplayMode = static_cast<uint8_t>(n + 2);
    }
}

void MainWindow::reload_message_table() {
    testrun::MessageTable& table = testrun::state().MsgTable;
    const MessageTableRead r = read_message_table(platform::basic::program_folder());
    switch (r.outcome) {
    case MessageTableRead::Outcome::Read:
        table = r.table;
        // A file that reads whole is used as it stands, but for colours it cannot hold.
        if (!r.unread_colours.empty())
            tell_note(notetext::ColoursDamaged, unread_colours_text(r),
                      first_time(notetext::ColoursDamaged, programstate::UserNote::Box::Problem));
        break;
    case MessageTableRead::Outcome::Partial: {
        table = r.table;
        const std::string colours = unread_colours_text(r);
        tell_note(notetext::ColoursDamaged,
                  text(362) + std::to_string(r.rows_whole) + " (" + r.problem + ")" + (colours.empty() ? "" : " " + colours),
                  first_time(notetext::ColoursDamaged, programstate::UserNote::Box::Problem));
        break;
    }
    case MessageTableRead::Outcome::Empty: mainwindow::Set_DefaultMsgs(table); break;
    // No file, or none that could be taken: the table stays, and so do the editor's unsaved
    // edits.
    case MessageTableRead::Outcome::Damaged:
        tell_note(notetext::ColoursUnread, text(357) + " (" + r.problem + ")",
                  first_time(notetext::ColoursUnread, programstate::UserNote::Box::Problem));
        return;
    case MessageTableRead::Outcome::Missing: return;
    }
    fill_message_grid(table, form.Grid1);
}

void MainWindow::Command1_Click() {
    source_is_mic_ = 1;
    if (formb_) form.IMGsource.Picture = formb_->IMGinp(0).Picture();
    form.IMGsource.ToolTipText = text(23);
    form.MNU_SELmic.Checked = true;
    form.MNU_SelPhone.Checked = false;
    mixer::MixerWindow& m = mixer::FR_MMixer();
    int32_t level = 99, off = 0, on = 1;
    if (mixer::UseMixerBase() == -1) {
        m.MixerBase1().Set_MICinputLevel(level);
        m.MixerBase1().Set_LINEselect(off);
        m.MixerBase1().Set_MICselect(on);
    } else {
        m.MMixer1().SetMICinVol(level);
    }
}

void MainWindow::Command2_Click() {
    source_is_mic_ = 0;
    if (formb_) form.IMGsource.Picture = formb_->IMGinp(1).Picture();
    form.IMGsource.ToolTipText = text(30);
    form.MNU_SELmic.Checked = false;
    form.MNU_SelPhone.Checked = true;
    mixer::MixerWindow& m = mixer::FR_MMixer();
    int32_t level = 99, off = 0, on = 1;
    if (mixer::UseMixerBase() == -1) {
        m.MixerBase1().Set_LINEinputLevel(level);
        m.MixerBase1().Set_MICselect(off);
        m.MixerBase1().Set_LINEselect(on);
    } else {
        m.MMixer1().SetLineInVol(level);
    }
}

void MainWindow::Command3_Click() {
    if (formb_) {
        form.IMGmode.Picture = formb_->ImgMOD(0).Picture();
        form.Image2(1).Picture = formb_->ImgMOD(0).Picture();
    }
    form.IMGmode.ToolTipText = text(31);
    programstate::state().SysSet.TestMode = 0;
    form.Pnl_Love(0).Visible = false;
    form.GUI1.Gotoframe(0);
}

void MainWindow::Command4_Click() {
    if (formb_) {
        form.IMGmode.Picture = formb_->ImgMOD(1).Picture();
        form.Image2(1).Picture = formb_->ImgMOD(1).Picture();
    }
    form.IMGmode.ToolTipText = text(32);
    programstate::state().SysSet.TestMode = 1;
    mainform::MainForm::show_in_front(form.Pnl_Love(0));
    form.GUI1.Gotoframe(4);
}

void MainWindow::Command5_Click() {
    // Pressed while the line monitor pumps messages at the end of a capture buffer, the
    // press waits until that buffer's handling is over, so the test never starts or ends
    // nested inside it.
    if (tools_ && tools_->VelOnlineComp1.LineMon1.handling_buffer()) {
        ui::event_loop().post([this] { form.Command5.Value = true; });
        return;
    }
    // A start or a stop while one is under way would run nested inside it.
    if (test_changing_) return;
    test_changing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{test_changing_};
    if (testrun::state().TestRunning)
        stop_test();
    else
        start_test();
}

void MainWindow::start_test() {
    if (!tools_) {
        report("The live analysis is not available: no test can run.");
        return;
    }
    // The last recording that its naming did not drop is never recorded over.
    if (!keep_unnamed_recording()) return;
    form.Pic_PNL(4).Visible = false;
    form.MNU_VORN.Enabled = false;
    form.PIC_WAVE.Visible = true;
    form.LBL_MSGx(0).Visible = true;
    form.LBL_MSGx(0).Caption = "";
    form.Timer1.Enabled = false;
    Reset_Graphs(platform::basic::Variant(programstate::state().SysSet.TestMode));
    form.LBL_DateTime.Caption =
        platform::basic::format_date_time(platform::basic::now(), platform::basic::kLongStampPattern);
    if (testrun::StartTest(form, *tools_) != 0) {
        // Not started: the window stays ready for a test, and the strip keeps the reason.
        form.MNU_VORN.Enabled = true;
        form.PIC_WAVE.Visible = false;
        form.LBL_MSGx(0).Caption = text(221);  // as the window shows it before its first test
        return;
    }
    testrun::state().TestRunning = true;
    ended_test_unsaved_ = false;
    // The line is the demo call, not a call: the title says so for as long as the test runs.
    if (const platform::audio::AudioSystem* card = platform::audio::audio_system(); card && card->capture_on_demo_call()) {
        title_before_demo_call_ = form.Caption();
        form.Caption = form.Caption() + "  -  " + text(kTextOnDemoCall);
    }
    form.LabelEffect1.Show_Disolve(text(34), 4);
    form.Command5.Caption = text(35);
    form.Label11(4).Caption = form.Command5.Caption();
    form.Label11(8).Enabled = false;
    form.MNU_SAVE.Enabled = false;
    form.Label10.Tag = "";
    form.MNU_KILL.Enabled = false;
    if (programstate::state().SysSet.TestMode != 0)
        form.GUI1.Gotoframe(4);
    else
        mainform::MainForm::show_in_front(form.Pic_Disp(0));
    form.Label11(2).Enabled = false;
    form.Label11(3).Enabled = false;
    form.M_SetTestMode.Enabled = false;
}

void MainWindow::stop_test() {
    testrun::state().TestRunning = false;
    if (title_before_demo_call_) form.Caption = *std::exchange(title_before_demo_call_, std::nullopt);
    form.MNU_VORN.Enabled = true;
    form.PIC_WAVE.Visible = false;
    form.Command5.Caption = text(33);
    form.Label11(4).Caption = form.Command5.Caption();
    // Not saved from here on, also for an end of the program that comes while it is named.
    ended_test_unsaved_ = true;
    testrun::EndTest(form, *tools_, [this] { testrun::WriteEndReport(form, tools_->VelOnlineComp1); });
    form.LBL_MSGx(0).Caption = text(36);
    form.Label11(8).Enabled = true;
    form.MNU_SAVE.Enabled = true;
    form.Label11(2).Enabled = true;
    form.Label11(3).Enabled = true;
    form.M_SetTestMode.Enabled = true;
    // The front panel follows the test, also when the end did not come from its button.
    // Entering a state shows every button again, so a LOVE test's panel hides its display
    // buttons once more, as they stay hidden in LOVE mode until the next reset.
    form.GUI1.Gotoframe(2);
    if (programstate::state().SysSet.TestMode != 0) form.GUI1.Gotoframe(4);
}

// The graphs and the Vorn captions both live on the graphs panel.
void MainWindow::Command6_Click() { GUI1_FScommand("DISP", "2"); }
void MainWindow::Command8_Click() { GUI1_FScommand("DISP", "2"); }

void MainWindow::Command7_Click() { show_profile(form, tools_ ? &tools_->VelOnlineComp1 : nullptr); }

void MainWindow::Command9_Click() {
    mainform::MainForm::show_in_front(form.Pic_PNL(5));
    notes_at_save_panel_ = form.RTB_ONnotes.TextRTF();
    form.RTB_Notes_Final.SetTextRTF(notes_at_save_panel_);
}

void MainWindow::Command10_Click() {
    mainform::MainForm::show_in_front(form.Pic_PNL(4));
    form.Timer1.Enabled = true;
}

void MainWindow::MNU_RevPol_Click() {
    int16_t& rev = programstate::state().SysSet.RevPolarity;
    rev = static_cast<int16_t>(~rev);
    form.MNU_RevPol.Checked = rev != 0;
    SaveSysSet();
}

void MainWindow::MNU_VORN_Click() {
    form.MNU_VORN.Checked = !form.MNU_VORN.Checked();
    const bool on = form.MNU_VORN.Checked();
    if (on) platform::ui::MsgBox(text(85), platform::ui::msgbox::Information, text(25));
    form.Label11(7).Enabled = on;
    programstate::state().SysSet.VornOn = on ? -1 : 0;
    if (tools_) {
        // The start-up's side preference, so switching Vorn changes nothing else.
        ResumeNext rn;
        rn.step([&] { tools_->initialise_online(3); });
        rn.step([&] { tools_->VelOnlineComp1.CloseOnline(); });
    }
    SaveSysSet();
}

void MainWindow::MNU_LINEmon_Click() {
    if (tools_) tools_->VelOnlineComp1.StartMonitorLine();
    // Minimised, never withdrawn: the window stays in the desktop's window list, where the
    // user finds it also on a desktop whose tray is missing or went away.
    form.WindowState = ui::windowstate::Minimized;
}

void MainWindow::Flash1_Command(const std::string&, const std::string& args) {
    const bool second = args == "F";
    programstate::state().SysSet.ActorSet = second ? 1 : 0;
    ResumeNext rn;
    rn.step([&] { form.Flash1.TGotoFrame("/Actor", second ? 14 : 0); });
}

void MainWindow::Label11_Click(int16_t Index) {
    if (Index >= 0 && Index <= 9) form.Command(static_cast<int16_t>(Index + 1)).Value = true;
}

void MainWindow::Label11_MouseMove(int16_t Index) {
    for (int16_t i = 0; i <= 9; ++i) {
        ui::Label& l = form.Label11(i);
        if (l.ForeColor() != kWhite && i != Index) l.ForeColor = kWhite;
        if (l.ForeColor() == kWhite && i == Index) l.ForeColor = kGreen;
    }
}

void MainWindow::Image4_MouseMove() {
    for (int16_t i = 0; i <= 9; ++i)
        if (form.Label11(i).ForeColor() != kWhite) form.Label11(i).ForeColor = kWhite;
}

void MainWindow::Label8_Click() {
    form.Pic_PNL(2).Visible = false;
    if (!testrun::state().TestRunning) {
        form.Timer1.Enabled = false;
        for (int16_t i = 0; i < mainform::MainForm::kLamps; ++i)
            if (i != mainform::MainForm::kMiddleLamp) form.Shape1(i).Visible = false;
    }
}

void MainWindow::Timer1_Timer() {
    if (sweep_step_ == 0) sweep_step_ = 1;
    if (sweep_lamp_ != mainform::MainForm::kMiddleLamp) form.Shape1(sweep_lamp_).Visible = false;
    sweep_lamp_ = static_cast<int16_t>(sweep_lamp_ + sweep_step_);
    if (sweep_lamp_ > 10) {
        sweep_lamp_ = 10;
        sweep_step_ = -1;
    }
    if (sweep_lamp_ == -1) {
        sweep_lamp_ = 0;
        sweep_step_ = 1;
    }
    form.Shape1(sweep_lamp_).Visible = true;
}

}  // namespace mainwindow
