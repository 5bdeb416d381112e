/*
 * Holds the state of one tray icon and works out its flashing from four properties. FlashEnabled,
 * FlashInterval, Visible and Enabled all lead to restart_flash(), which drives a child Timer whose
 * ticks flip flash_on_ and announce "Picture". User input is dropped while the icon is disabled
 * and otherwise runs its handlers guarded.
 */
#include "platform/ui/tray_icon.h"

#include <atomic>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

namespace {
std::atomic<TrayService*> service_ptr{nullptr};
}

void set_tray_service(TrayService* service) { service_ptr.store(service); }
TrayService* tray_service() { return service_ptr.load(); }

TrayIcon::TrayIcon(std::string name, int16_t index)
    : Control(std::move(name), index),
      ToolTipText(*this, "ToolTipText", std::string()),
      Visible(*this, "Visible", true),
      TrueClick(*this, "TrueClick", false),
      FlashSound(*this, "FlashSound", 0),
      FlashInterval(*this, "FlashInterval", 1000),
      FlashEnabled(*this, "FlashEnabled", false),
      Icon(*this, "Icon", std::string()),
      FlashIcon(*this, "FlashIcon", std::string()) {
    FlashInterval.on_check([](int32_t& v) {
        if (v < 1 || v > 65535) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    });
    FlashInterval.on_after([this] { restart_flash(); });
    FlashEnabled.on_after([this] { restart_flash(); });
    Visible.on_after([this] { restart_flash(); });
    Enabled.on_after([this] { restart_flash(); });
    // Comes last, so the service receives an icon whose properties and hooks are ready.
    if (TrayService* s = tray_service()) s->attach(*this);
}

bool TrayIcon::TrayAvailable() {
    // Loaded once, so the null test and the call use the same pointer.
    TrayService* s = tray_service();
    return s && s->available();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::restart_flash() {
    const bool flash = FlashEnabled() && Visible() && Enabled();
    // The timer is made when flashing first starts and then reused, so Tick is connected only
    // once.
    if (!timer_ && flash) {
        timer_ = &add<Timer>(Name() + "_flash");
        timer_->Tick.connect([this] { tick(); });
    }
    if (timer_) {
        // Switched off first because Timer keeps its running count when Enabled is set while
        // already on.
        timer_->Enabled = false;
        if (flash) {
            timer_->Interval = FlashInterval();
            timer_->Enabled = true;
        }
    }
    // Flashing can stop while the flash picture is up; this brings the normal one back.
    if (!flash && flash_on_) {
        flash_on_ = false;
        property_changed("Picture");
    }
}

void TrayIcon::tick() {
    flash_on_ = !flash_on_;
    property_changed("Picture");
}

std::vector<TrayIcon::Action> TrayIcon::actions() {
    // The pointers lead to this icon's own events, so they are good only while it lives.
    return {{"Restore", &Click}, {"Restore at top left", &DblClick}};
}

void TrayIcon::user_click() {
    if (!Enabled()) return;
    run_guarded(Name() + ".Click", [this] { Click(); });
}

void TrayIcon::user_dbl_click() {
    if (!Enabled()) return;
    run_guarded(Name() + ".DblClick", [this] { DblClick(); });
}

void TrayIcon::user_right_click() {
    if (!Enabled()) return;
    run_guarded(Name() + ".RightClick", [this] { RightClick(); });
}

}  // namespace platform::ui
