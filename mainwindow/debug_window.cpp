/*
 * Mirrors a trace list into a list box. The constructor copies the lines already there and then
 * takes the list's changed callback, through which follow repeats each later change. The window
 * keeps only a reference, so the trace list must outlive it.
 */
#include "mainwindow/debug_window.h"

#include "platform/ui/colour.h"

namespace mainwindow {

namespace ui = platform::ui;

DebugWindow::DebugWindow(programstate::TraceList& lines)
    : Form("Fr_DBG"), List1(add<ui::ListBox>("List1")), lines_(lines) {
    Caption = std::string(programstate::DebugTraceWindow::kCaption);
    BackColor = 0x00E0E0E0;
    BorderStyle = 1;  // fixed single
    MaxButton = false;
    MinButton = false;
    Move(0, 0, 5040, 3210);
    List1.Move(30, 60, 4995, 2985);
    for (const std::string& line : lines_.items()) List1.AddItem(line);
    lines_.changed = [this](programstate::TraceChange c) { follow(c); };
    List1.DblClick.connect([this] { List1_DblClick(); });
}

// The callback holds this window's address, so it must go before the window does.
DebugWindow::~DebugWindow() { lines_.changed = nullptr; }

void DebugWindow::List1_DblClick() { lines_.DblClick(); }

void DebugWindow::centre_on(float left, float top, float width, float height) {
    // An owner at 1000, 11430 wide, puts this 5040 wide window at 1000 + 3195 = 4195.
    Move(left + (width - Width()) / 2, top + (height - Height()) / 2);
}

void DebugWindow::follow(programstate::TraceChange change) {
    switch (change) {
    case programstate::TraceChange::Added:
        List1.AddItem(lines_.items().back());
        // The newest line stays in view.
        if (List1.ListCount() > 0) List1.TopIndex = List1.ListCount() - 1;
        break;
    case programstate::TraceChange::DroppedOldest:
        // Lines are appended at the end, so the oldest is at index 0.
        if (List1.ListCount() > 0) List1.RemoveItem(0);
        break;
    case programstate::TraceChange::Cleared: List1.Clear(); break;
    }
}

}  // namespace mainwindow
