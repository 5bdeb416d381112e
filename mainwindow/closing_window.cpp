/*
 * Says goodbye while the program shuts down, driven by its own load, timer and unload events.
 * Loading starts the timer, then fetches the localised text and shows the window; the timer later
 * calls unload_main_, and this window's own unload calls end_process_. Either callback may be
 * empty and is then skipped.
 */
#include "mainwindow/closing_window.h"

#include "localisation/fr_ezloc.h"
#include "platform/basic/resume_next.h"
#include "platform/ui/event_loop.h"

namespace mainwindow {

ClosingWindow::ClosingWindow(std::function<void()> unload_main, std::function<void()> end_process)
    : Form("FR_UNLOADER"),
      Label1(add<platform::ui::Label>("Label1")),
      Timer1(add<platform::ui::Timer>("Timer1")),
      unload_main_(std::move(unload_main)),
      end_process_(std::move(end_process)) {
    Caption = "";
    BorderStyle = 0;
    ShowInTaskbar = false;
    Move(0, 0, 4680, 1215);
    BackColor = 0x009D6B3E;
    Label1.Move(450, 150, 3975, 915);
    Label1.Alignment = platform::ui::alignment::Center;
    Label1.BackStyle = platform::ui::backstyle::Transparent;
    Label1.ForeColor = 0x0092BFED;
    Label1.FontName = "MS Sans Serif";
    Label1.FontSize = 18;
    Label1.FontBold = true;
    Label1.Caption = "Closing Tavrix... Thank you!";
    Timer1.Interval = 1000;
    Timer1.Enabled = false;
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t&) {
        if (end_process_) end_process_();
    });
}

// Clears the tick flag first, so a window loaded again waits its two ticks anew. The timer starts
// before the steps that may fail, so a failed text lookup cannot hold up the closing.
void ClosingWindow::Form_Load() {
    first_tick_passed_ = false;
    Timer1.Enabled = true;  // runs from the moment the window is loaded
    platform::basic::ResumeNext rn;
    std::string name, text;
    bool bold = false, italic = false;
    float size = 0;
    rn.step([&] { localisation::FR_EZLOC().EZloc1.Find(301, name, bold, italic, size, text); });
    // An empty font name leaves the design font in place.
    if (!name.empty()) {
        rn.step([&] { Label1.FontName = name; });
        rn.step([&] { Label1.FontBold = bold; });
        rn.step([&] { Label1.FontItalic = italic; });
        rn.step([&] { Label1.FontSize = size; });
    }
    rn.step([&] { Label1.Caption = text; });
    rn.step([&] { Visible = true; });
    // Lets the window paint before the main window goes.
    rn.step([] { platform::ui::DoEvents(); });
}

void ClosingWindow::Timer1_Timer() {
    if (!first_tick_passed_) {
        first_tick_passed_ = true;
        return;
    }
    // Stopped before the callback, so later ticks cannot ask for the unload again.
    Timer1.Enabled = false;
    if (unload_main_) unload_main_();
}

}  // namespace mainwindow
