// Installs the Qt printing and tray services for as long as the object lives, and the views
// of the rich controls (grid, tree, rich-text box, toolbar, slider, tab strip, progress bar,
// file list box, movie, and a web browser without an engine: platform/qt/web brings the
// engine's view). Make it after the QApplication.
#pragma once

#include "platform/qt/qt_print_service.h"
#include "platform/qt/qt_tray_service.h"

namespace platform::qt {

// Registers the rich controls' views with the view factory (done by QtDesktopServices).
void register_rich_views();

class QtDesktopServices {
public:
    QtDesktopServices();
    ~QtDesktopServices();
    QtDesktopServices(const QtDesktopServices&) = delete;
    QtDesktopServices& operator=(const QtDesktopServices&) = delete;

    QtPrintService& printing() { return print_; }
    QtTrayService& tray() { return tray_; }

private:
    QtPrintService print_;
    QtTrayService tray_;
};

}  // namespace platform::qt
