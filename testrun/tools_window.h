// FR_Tools, the hidden window that hosts the online component VelOnlineComp1 and the tray
// icon TrayIcon1, and turns their events into effects on the main window: a call heard on
// the line brings the window back, long silence warns and then ends the test, a full disk,
// a lost capture or a line silent at the test's start is told on the caption strip, and
// every segment goes to the display.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "live/vel_online_compb.h"
#include "mainform/main_form.h"
#include "platform/ui/command_button.h"
#include "platform/ui/form.h"
#include "platform/ui/tray_icon.h"
#include "testrun/segment_display.h"

namespace testrun {

// What the tools window needs of the main window beyond its controls.
struct ToolsWindowHooks {
    // Presses the start/stop button the way a user would (the main window decides whether
    // that starts or stops); used to end a test from here.
    std::function<void()> press_start_stop;
    // The preferred-side key of the start-up (0 reversed polarity, 1 normal).
    std::function<int16_t()> preferred_side_key;
};

class ToolsWindow : public platform::ui::Form {
public:
    static constexpr int32_t kIdleWarning = 100;
    static constexpr int32_t kIdleEnd = 300;

    ToolsWindow(mainform::MainForm& main, std::unique_ptr<live::VelOnlineCompb> online, ToolsWindowHooks hooks);
    ~ToolsWindow() override;

    live::VelOnlineCompb& VelOnlineComp1;
    platform::ui::TrayIcon& TrayIcon1;
    platform::ui::CommandButton& Command1;  // "Hide!"
    SegmentDisplay& display() { return *display_; }
    // The load found no program folder to work in: the program must end.
    bool startup_check_failed() const { return startup_check_failed_; }

    // The full disk ended the running test's recording; the test's end, which says how much
    // of the test the recording holds, takes the mark away.
    bool recording_cut_short() const { return recording_cut_short_; }
    void forget_recording_cut_short() { recording_cut_short_ = false; }

    // Initalize with the start-up's line settings, the given Vorn threshold, the start-up's
    // side preference and the Vorn menu's check mark.
    void initialise_online(double vorn);

    // The handlers, public so the main window's gestures and tests can reach them.
    void VelOnlineComp1_CallDetected();
    void VelOnlineComp1_LineIdle(int32_t IdleTime);
    void VelOnlineComp1_OnlineError(const std::string& ErrorMSG);
    void TrayRestore();
    void TrayRestoreHome();

private:
    void Form_Load();
    void show_main();
    void device_lost();

    mainform::MainForm& main_;
    std::unique_ptr<live::VelOnlineCompb> online_;
    std::unique_ptr<SegmentDisplay> display_;
    ToolsWindowHooks hooks_;
    bool idle_end_posted_ = false;
    bool startup_check_failed_ = false;
    bool recording_cut_short_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace testrun
