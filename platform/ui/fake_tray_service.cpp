/*
 * Keeps plain pointers to the attached icons, without owning them, and drops each one when its
 * Destroying event fires.
 */
#include "platform/ui/fake_tray_service.h"

#include <algorithm>

namespace platform::ui {

FakeTrayService::FakeTrayService(bool has_tray) : has_tray_(has_tray) { set_tray_service(this); }

FakeTrayService::~FakeTrayService() {
    if (tray_service() == this) set_tray_service(nullptr);
}

void FakeTrayService::attach(TrayIcon& icon) {
    icons_.push_back(&icon);
    // The connection is kept with the service because the handler captures this.
    gone_.push_back(icon.Destroying.connect_scoped(
        [this, p = &icon] { icons_.erase(std::remove(icons_.begin(), icons_.end(), p), icons_.end()); }));
}

}  // namespace platform::ui
