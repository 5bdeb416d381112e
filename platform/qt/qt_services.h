// Installs the Qt event loop, message boxes, common dialogs and text measuring as the
// program's services for as long as the object lives, and gives every form a window when
// it is first shown. Make it after the QApplication.
#pragma once

#include "platform/qt/qt_common_dialog.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_message_box.h"
#include "platform/ui/event.h"

namespace platform::qt {

class QtServices {
public:
    QtServices();
    ~QtServices();
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    QtEventLoop& loop() { return loop_; }

private:
    QtEventLoop loop_;
    QtMessageBox message_box_;
    QtCommonDialog dialogs_;
    platform::ui::ScopedConnection showing_;
};

// Text extents from Qt's font metrics (the fonts as the views draw them).
void install_qt_text_measurer();

}  // namespace platform::qt
