// Tray icon: the program's icon in the desktop's notification area, with a tool tip, a
// picture and a second picture it flashes to every FlashInterval ms while FlashEnabled.
// Click, DblClick and RightClick come from the user. A new icon shows itself through the
// installed tray service. Where the desktop has no tray the service says so, and the same
// actions are offered on the main window instead (actions()).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/timer.h"

namespace platform::ui {

class TrayIcon : public Control {
public:
    explicit TrayIcon(std::string name = "TrayIcon1", int16_t index = kNoIndex);
    ~TrayIcon() override;
    const char* kind() const override { return "TrayIcon"; }

    Prop<std::string> ToolTipText;
    Prop<bool> Visible;
    Prop<bool> TrueClick;      // kept: a click is reported only after the button is released
    Prop<int16_t> FlashSound;  // kept; no sound is played
    Prop<int32_t> FlashInterval;
    Prop<bool> FlashEnabled;
    Prop<std::string> Icon;       // picture files; "" draws the program's own mark
    Prop<std::string> FlashIcon;

    // The desktop shows the icon in a tray (false: only its actions on the main window).
    static bool TrayAvailable();

    // The picture to show now: the flash picture on every other tick while flashing.
    bool showing_flash() const { return flash_on_; }
    const std::string& current_picture() const { return flash_on_ ? FlashIcon() : Icon(); }

    Event<> Click;
    Event<> DblClick;
    Event<> RightClick;

    struct Action {
        std::string caption;
        Event<>* event;
    };
    // What the icon offers, for a window to show where there is no tray.
    std::vector<Action> actions();

    void user_click();
    void user_dbl_click();
    void user_right_click();

private:
    void restart_flash();
    void tick();
    Timer* timer_ = nullptr;
    bool flash_on_ = false;
};

// The desktop side of tray icons, installed by the toolkit.
class TrayService {
public:
    virtual ~TrayService() = default;
    virtual bool available() const = 0;
    // Shows the icon and follows it until it is destroyed.
    virtual void attach(TrayIcon& icon) = 0;
};

void set_tray_service(TrayService* service);
TrayService* tray_service();

}  // namespace platform::ui
