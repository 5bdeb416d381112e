// The main window's hidden gestures and the two small windows they and the menu open: a
// click on a decision caption lets go of a held decision, Shift + right button on it opens
// the message editor and Ctrl + right button sets the LOVE boost; a left click on the wave
// picture mutes the analysed input, Shift + right button on it switches the debug trace
// with the tools window; the web menu opens the web window on the product's site.
#include "mainwindow/main_window.h"

#include "live/trace.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "programstate/main_state.h"
#include "programstate/program_settings.h"

namespace mainwindow {

namespace {

constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
constexpr int16_t kShiftAlone = 1;
constexpr int16_t kCtrlAlone = 2;

// The site of the program's settings file; the default when the file cannot be read.
std::string web_site_address() {
    try {
        return programstate::load_program_settings(platform::basic::program_folder()).settings.web_site_address;
    } catch (const platform::basic::Error&) {
        return programstate::ProgramSettings{}.web_site_address;
    }
}

}  // namespace

void MainWindow::wire_gestures() {
    form.LBL_MSGx.each([this](ui::Label& l) {
        const int16_t i = l.Index();
        l.Click.connect([this, i] { LBL_MSGx_Click(i); });
        l.MouseDown.connect([this, i](int16_t& button, int16_t& shift, float&, float&) {
            LBL_MSGx_MouseDown(i, button, shift);
        });
    });
    form.PIC_WAVE.MouseDown.connect(
        [this](int16_t& button, int16_t& shift, float&, float&) { PIC_WAVE_MouseDown(button, shift); });
    form.MNU_GOwww.Click.connect([this] { MNU_GOwww_Click(); });
    wire_message_editor();
}

void MainWindow::LBL_MSGx_Click(int16_t) { programstate::state().LockDecision = 0; }

void MainWindow::LBL_MSGx_MouseDown(int16_t, int16_t Button, int16_t Shift) {
    if (Button != kRightButton) return;
    if (Shift == kShiftAlone) {
        mainform::MainForm::show_in_front(form.Pic_PNL(7));
    } else if (Shift == kCtrlAlone) {
        programstate::state().LoveBoost = -1;
        live::trace_line("* LoveBoost set: every LOVE segment adds 0.3 to the love level");
    }
}

void MainWindow::PIC_WAVE_MouseDown(int16_t Button, int16_t Shift) {
    programstate::MainState& ps = programstate::state();
    if (Button == kLeftButton) {
        ps.InputMuted = ps.InputMuted == -1 ? int16_t{0} : int16_t{-1};
        form.LBL_MUTE.Visible = ps.InputMuted == -1;
    }
    if (Button != kRightButton || Shift != kShiftAlone) return;
    if (ps.DebugLog == -1) {
        if (tools_) tools_->Hide();
        if (debug_window_) debug_window_->unload();
        ps.Fr_DBG.Unload();
        ps.DebugLog = 0;
    } else {
        if (tools_) tools_->Show();
        show_debug_window();
        ps.DebugLog = -1;
    }
}

void MainWindow::show_debug_window() {
    programstate::DebugTraceWindow& model = programstate::state().Fr_DBG;
    if (!debug_window_) {
        debug_window_ = std::make_unique<DebugWindow>(model.List1());
        // Closed by the user: its lines go, as when the gesture switches it off.
        debug_window_->Unload.connect([](int16_t&) { programstate::state().Fr_DBG.Unload(); });
    }
    if (!debug_window_->loaded())
        debug_window_->centre_on(form.Left(), form.Top(), form.Width(), form.Height());
    model.set_visible(true);
    debug_window_->Show();
}

void MainWindow::MNU_GOwww_Click() {
    // Closed by the user, the window is made anew: at its design size, centred, and it
    // navigates again.
    if (web_window_ && !web_window_->loaded()) web_window_.reset();
    if (!web_window_) {
        web_window_ = std::make_unique<WebWindow>(web_site_address);
        web_window_->Show();
        return;
    }
    // Open already: back into view, from the task bar or from behind another window.
    if (web_window_->WindowState() == ui::windowstate::Minimized) web_window_->WindowState = ui::windowstate::Normal;
    web_window_->Show();
    web_window_->ZOrder(0);
    web_window_->SetFocus();
}

}  // namespace mainwindow
