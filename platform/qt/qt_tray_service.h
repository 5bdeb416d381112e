// Tray icons on the desktop's notification area (QSystemTrayIcon): tool tip, picture and
// flash picture, click, double-click and a menu of the icon's actions. Where the desktop has
// no tray, the icon's actions go on the main window instead: a "Tray" menu on its menu bar,
// or its context menu when it has none.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/ui/tray_icon.h"

namespace platform::qt {

class QtTrayService : public platform::ui::TrayService {
public:
    bool available() const override;
    void attach(platform::ui::TrayIcon& icon) override;

    // The window that takes the icon's actions where there is no tray.
    void set_fallback_window(QWidget* window) { fallback_ = window; }
    // For tests: behave as on a desktop without a tray.
    void pretend_no_tray(bool none) { no_tray_ = none; }

private:
    QPointer<QWidget> fallback_;
    bool no_tray_ = false;
};

}  // namespace platform::qt
