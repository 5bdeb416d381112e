#include "testrun/tools_window.h"

#include <filesystem>

#include "localisation/fr_ezloc.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/message_box.h"
#include "programstate/main_state.h"
#include "programstate/main_window_controls.h"
#include "programstate/user_note.h"
#include "testrun/love_path.h"
#include "testrun/test_run_state.h"

namespace testrun {



namespace {

using platform::basic::ResumeNext;

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

// Texts of the line reports the strip tells during a test.
constexpr int32_t kTextDiskFull = 350;
constexpr int32_t kTextCaptureLost = 351;
// The sound device gone during a recorded test, a test not recorded, the line monitor.
constexpr int32_t kTextDeviceGoneRecorded = 540;
constexpr int32_t kTextDeviceGoneNotRecorded = 541;
constexpr int32_t kTextDeviceGoneMonitor = 542;
// A test that started on a silent line: two notes, each short enough for the strip whole.
constexpr int32_t kTextSilentStart = 430;
constexpr int32_t kTextStartAgain = 431;

}  // namespace

ToolsWindow::ToolsWindow(mainform::MainForm& main, std::unique_ptr<live::VelOnlineCompb> online,
                         ToolsWindowHooks hooks)
    : Form("FR_Tools"),
      VelOnlineComp1(*online),
      TrayIcon1(add<platform::ui::TrayIcon>("TrayIcon1")),
      Command1(add<platform::ui::CommandButton>("Command1")),
      main_(main),
      online_(std::move(online)),
      hooks_(std::move(hooks)) {
    Caption = "Form2";
    Move(60, 345, 8910, 7980);
    BackColor = platform::ui::RGB(255, 192, 255);
    FillColor = platform::ui::RGB(255, 128, 0);
    // The component's panel fills the window above the button, so the debug view shows
    // its settings grid, check boxes and status line, and on it the panels of the line
    // monitor, the Vorn analysis and the scan control. It lies within the window's inside,
    // its foot where it would be 90 twips higher: above it the title line, beyond it the
    // right-hand column would be cut.
    host(VelOnlineComp1.Face);
    VelOnlineComp1.Face.Move(0, 0, client_width(), 7635 - 90);
    Command1.Move(1470, 7560, 2085, 405);
    Command1.Caption = "Hide!";
    Command1.Click.connect([this] { Hide(); });
    TrayIcon1.ToolTipText = "Tavrix PRO!";
    TrayIcon1.TrueClick = false;
    TrayIcon1.FlashSound = 0;
    TrayIcon1.FlashInterval = 1000;
    TrayIcon1.FlashEnabled = false;
    TrayIcon1.Click.connect([this] { TrayRestore(); });
    TrayIcon1.DblClick.connect([this] { TrayRestoreHome(); });

    display_ = std::make_unique<SegmentDisplay>(main_, VelOnlineComp1);
    install_love_path(*display_, main_);
    VelOnlineComp1.CallDetected.connect([this] { VelOnlineComp1_CallDetected(); });
    VelOnlineComp1.LineIdle.connect([this](Variant& idle) { VelOnlineComp1_LineIdle(platform::basic::clng(idle)); });
    VelOnlineComp1.OnlineError.connect([this](std::string& msg) { VelOnlineComp1_OnlineError(msg); });
    // The line monitor's polarity box flips the polarity when clicked and when its vote swaps
    // the line; the menu's check mark follows it either way.
    VelOnlineComp1.LineMon1.Check3.Click.connect(
        [this] { main_.MNU_RevPol.Checked = programstate::state().SysSet.RevPolarity == -1; });
    VelOnlineComp1.SegmentDetected8.connect([this](Variant& spt, Variant& spj, Variant& jq, Variant& avg, Variant& sos,
                                                   Variant& lj, Variant& side, Variant& msgx, Variant& emo,
                                                   Variant& cog, Variant& glb, Variant& lie, std::vector<uint8_t>& data,
                                                   int32_t& length, int32_t& end) {
        Segment s{spt, spj, jq, avg, sos, lj, side, msgx, emo, cog, glb, lie, &data, length, end};
        display_->SegmentDetected8(s);
    });
    Load.connect([this] { Form_Load(); });
}

ToolsWindow::~ToolsWindow() = default;

void ToolsWindow::Form_Load() {
    ResumeNext rn;
    // The program's folder must be there: everything the program writes goes into it.
    bool folder_ok = false;
    rn.step([&] {
        const std::filesystem::path folder = platform::basic::program_folder();
        std::error_code ec;
        folder_ok = std::filesystem::is_directory(folder, ec);
    });
    if (!folder_ok) {
        rn.step([] { platform::ui::DoEvents(); });
        rn.step([] { platform::ui::MsgBox(text(109), platform::ui::msgbox::OKOnly, text(25)); });
        // The program leaves through the main window's unload once its load is over, so
        // the mixer is put back.
        startup_check_failed_ = true;
        return;
    }
    rn.step([&] {
        if (programstate::state().SysSet.VornOn == -1) main_.MNU_VORN.Checked = true;
    });
    rn.step([&] { initialise_online(3); });
    rn.step([&] {
        bool method = true;
        VelOnlineComp1.SetMethod2(method);
    });
}

void ToolsWindow::initialise_online(double vorn) {
    Variant lr(int16_t{32}), rr(int16_t{32}), lo(int16_t{0}), ro(int16_t{0}), lb(int16_t{4}), rb(int16_t{4});
    Variant pref(int16_t{hooks_.preferred_side_key ? hooks_.preferred_side_key() : int16_t{1}});
    bool use_vorn = main_.MNU_VORN.Checked();
    try {
        VelOnlineComp1.Initalize(lr, rr, lo, ro, lb, rb, vorn, pref, use_vorn);
    } catch (...) {
        // A step before the last failed (a Buffer Size edited by hand to no number, a
        // library call): "Use Vorn" still follows the menu, so that a box set by hand during
        // a test never outlives it. The error goes on to the caller.
        VelOnlineComp1.Check3.Value = static_cast<int16_t>(use_vorn ? 1 : 0);
        throw;
    }
}

void ToolsWindow::show_main() {
    main_.Visible = true;
    main_.WindowState = platform::ui::windowstate::Normal;
}

void ToolsWindow::VelOnlineComp1_CallDetected() {
    show_main();
    main_.ZOrder(0);
    ui::Label& caption = main_.LBL_MSGx(0);
    caption.Caption = text(110);
    caption.Visible = !caption.Visible();
}

void ToolsWindow::VelOnlineComp1_LineIdle(int32_t IdleTime) {
    if (IdleTime > kIdleWarning) main_.LBL_MSGx(0).Caption = text(111);
    if (IdleTime == kIdleEnd && !idle_end_posted_) {
        // The end runs once this buffer's handling is over, and through the start/stop
        // button, so the window leaves its testing state with the test.
        idle_end_posted_ = true;
        std::weak_ptr<int> alive = alive_;
        platform::ui::event_loop().post([this, alive] {
            if (!alive.lock()) return;
            idle_end_posted_ = false;
            if (state().TestRunning && hooks_.press_start_stop) hooks_.press_start_stop();
        });
    }
}

void ToolsWindow::VelOnlineComp1_OnlineError(const std::string& ErrorMSG) {
    if (ErrorMSG == "REVPOL") {
        auto& sys = programstate::state().SysSet;
        sys.RevPolarity = sys.RevPolarity == -1 ? 0 : -1;
        main_.MNU_RevPol.Checked = sys.RevPolarity == -1;
        programstate::FR_K4Vmain().SaveSysSet();
        return;
    }
    // "<code> <text>": a full disk goes on without recording; a lost capture ends the test.
    int32_t code = 0;
    try {
        code = std::stoi(ErrorMSG);
    } catch (const std::exception&) {
        return;
    }
    if (code == live::line_error::SilentStart) {
        if (state().TestRunning) {
            programstate::tell_user({text(kTextSilentStart)});
            programstate::tell_user({text(kTextStartAgain)});
        }
    } else if (code == 1001) {
        // The test goes on without its recording: the dot stops blinking.
        if (state().TestRunning) recording_cut_short_ = true;
        main_.GUI1.set_recording_written(false);
        main_.LabelEffect1.Show_Scroll(text(kTextDiskFull), 50, 3);
        programstate::log_note({text(kTextDiskFull)});
    } else if (code == live::line_error::DeviceLost) {
        device_lost();
    } else if (code == 1005 && state().TestRunning) {
        main_.GUI1.set_recording_written(false);
        main_.LabelEffect1.Show_Scroll(text(kTextCaptureLost), 50, 3);
        programstate::log_note({text(kTextCaptureLost)});
        std::weak_ptr<int> alive = alive_;
        platform::ui::event_loop().post([this, alive] {
            if (alive.lock() && state().TestRunning && hooks_.press_start_stop) hooks_.press_start_stop();
        });
    }
}

void ToolsWindow::device_lost() {
    // The capture has ended with its recording finished. The test ends as at its button (the
    // strip says so meanwhile), the line monitor as a test's start stops it; then one box
    // says what happened and what was done, so nothing waits on it before the end.
    const bool testing = state().TestRunning;
    if (!testing && !VelOnlineComp1.MonitoringLine()) return;
    programstate::UserNote note;
    if (testing) {
        main_.GUI1.set_recording_written(false);
        main_.LabelEffect1.Show_Scroll(text(kTextCaptureLost), 50, 3);
        const bool recorded = !VelOnlineComp1.LineMon1.TXT_FNAME.Text().empty();
        note = {{}, text(recorded ? kTextDeviceGoneRecorded : kTextDeviceGoneNotRecorded),
                programstate::UserNote::Box::Problem};
    } else {
        note = {text(kTextDeviceGoneMonitor), {}, programstate::UserNote::Box::Problem};
    }
    std::weak_ptr<int> alive = alive_;
    platform::ui::event_loop().post([this, alive, testing, note] {
        if (!alive.lock()) return;
        if (testing) {
            if (state().TestRunning && hooks_.press_start_stop) hooks_.press_start_stop();
        } else {
            VelOnlineComp1.StopLineMonitor();
        }
        programstate::tell_user(note);
    });
}

void ToolsWindow::TrayRestore() {
    main_.WindowState = platform::ui::windowstate::Normal;
    main_.Visible = true;
}

void ToolsWindow::TrayRestoreHome() {
    TrayRestore();
    main_.Top = 0;
    main_.Left = 0;
}

}  // namespace testrun
