// Tray service for tests: records the icons shown and plays a desktop with or without a tray.
#pragma once

#include <vector>

#include "platform/ui/tray_icon.h"

namespace platform::ui {

class FakeTrayService : public TrayService {
public:
    explicit FakeTrayService(bool has_tray = true);  // installs itself
    ~FakeTrayService() override;

    bool available() const override { return has_tray_; }
    void attach(TrayIcon& icon) override;

    // The icons attached and still alive.
    const std::vector<TrayIcon*>& icons() const { return icons_; }

private:
    bool has_tray_;
    std::vector<TrayIcon*> icons_;
    std::vector<ScopedConnection> gone_;
};

}  // namespace platform::ui
