// Fr_DBG, the debug trace window: one list that shows the trace lines of the live road as
// they are written (programstate's trace list), newest last. A double click clears it.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/list_box.h"
#include "programstate/debug_trace.h"

namespace mainwindow {

class DebugWindow : public platform::ui::Form {
public:
    explicit DebugWindow(programstate::TraceList& lines);
    ~DebugWindow() override;

    platform::ui::ListBox& List1;

    void List1_DblClick();
    // Centres the window on the window that owns it (a rectangle in twips).
    void centre_on(float left, float top, float width, float height);

private:
    void follow(programstate::TraceChange change);

    programstate::TraceList& lines_;
};

}  // namespace mainwindow
