/*
 * Carries a window through load, show, hide and unload, and works out the room left inside its
 * border, title bar and menu bar. Flags decide which events are due, so Load and the first Resize
 * come once for each load. Property hooks announce a new inside size, and becoming visible raises
 * the shared Showing event. Each form enters the list of forms when made and leaves it when
 * destroyed.
 */
#include "platform/ui/form.h"

#include <algorithm>
#include <cstring>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

namespace {
// Never destroyed: a form that lives in a function's static (the localisation window, the
// mixer window) may go at exit after this list would have.
std::vector<Form*>& all_forms() {
    static auto* forms = new std::vector<Form*>;
    return *forms;
}
}  // namespace

const std::vector<Form*>& Form::Forms() { return all_forms(); }

Event<Form&>& Form::Showing() {
    static Event<Form&> e;
    return e;
}

Form::~Form() {
    auto& forms = all_forms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

Form::Form(std::string name)
    : VisualControl(name),
      DrawSurface(static_cast<VisualControl&>(*this)),
      Caption(*this, "Caption", name),
      BorderStyle(*this, "BorderStyle", 2),
      WindowState(*this, "WindowState", windowstate::Normal),
      ControlBox(*this, "ControlBox", true),
      MaxButton(*this, "MaxButton", true),
      MinButton(*this, "MinButton", true),
      ShowInTaskbar(*this, "ShowInTaskbar", true),
      KeyPreview(*this, "KeyPreview", false),
      TopMost(*this, "TopMost", false) {
    Visible.store(false);
    Width.store(4800);
    Height.store(3600);
    BorderStyle.on_check(range_check(0, 5));
    // The hook runs after the change, so the earlier state has to be remembered. Changing one
    // caption to another does nothing here; emptying it with ControlBox off removes the title bar
    // and resizes the inside.
    auto title_bar_changed = [this] {
        if (has_title_bar() == had_title_bar_) return;
        had_title_bar_ = has_title_bar();
        surface_resized();
    };
    // Resizes even when the title bar stays as it was, because the style also decides the
    // thickness of the frame.
    BorderStyle.on_after([this] {
        had_title_bar_ = has_title_bar();
        surface_resized();
    });
    Caption.on_after(title_bar_changed);
    ControlBox.on_after(title_bar_changed);
    WindowState.on_check(range_check(0, 2));
    auto resized = [this] {
        surface_resized();
        Resize();
    };
    Width.on_after(resized);
    Height.on_after(resized);
    BackColor.on_after([this] { back_colour_set(); });
    ChildAdded.connect([this](Control&) { surface_resized(); });
    Visible.on_after([this] {
        if (Visible()) Showing()(*this);
    });
    all_forms().push_back(this);
    had_title_bar_ = has_title_bar();
    surface_resized();
}

bool Form::has_menus() const {
    for (Control* c : children())
        if (std::strcmp(c->kind(), "Menu") == 0) return true;
    return false;
}

float Form::frame_twips() const {
    if (BorderStyle() == 0) return 0;
    return has_title_bar() ? kFrameTwips : kThinFrameTwips;
}

float Form::client_width() const { return std::max(0.0f, Width() - 2 * frame_twips()); }

float Form::client_height() const {
    // With a title bar and menus the frame takes 2 * 4, the title 22 and the menu bar 20 pixels:
    // 50 pixels of the height, in twips.
    const float chrome = 2 * frame_twips() + (has_title_bar() ? kTitleTwips : 0) + (has_menus() ? kMenuBarTwips : 0);
    return std::max(0.0f, Height() - chrome);
}

void Form::Show(int16_t modal) {
    if (modal != 0 && modal != 1) platform::basic::raise(platform::basic::err::InvalidProcedureCall);
    if (!loaded_) {
        // Set before Load is raised, so a handler that itself calls Show does not load the form
        // again.
        loaded_ = true;
        resize_due_ = true;
        Load();
    }
    // A window's first appearance after its load raises Resize, so a handler that lays out
    // the controls by the window's size runs even when the size set before it never changed.
    if (resize_due_) {
        resize_due_ = false;
        Resize();
    }
    // Set before Visible, so a Showing handler already sees whether the form is modal.
    modal_ = modal == 1;
    Visible = true;
    Activate();
}

// Hiding a form that is not loaded loads it without showing it; its Resize stays due until the
// first Show.
void Form::Hide() {
    if (!loaded_) {
        loaded_ = true;
        resize_due_ = true;
        Load();
    }
    Visible = false;
}

bool Form::unload(int16_t mode) {
    // A form that is not loaded counts as closed, and no events are raised.
    if (!loaded_) return true;
    int16_t cancel = 0;
    QueryUnload(cancel, mode);
    if (cancel != 0) return false;
    Unload(cancel);
    if (cancel != 0) return false;
    loaded_ = false;
    modal_ = false;
    Visible = false;
    return true;
}

bool Form::user_close() {
    // Stays false when a handler raises, so the view keeps the window open.
    bool closed = false;
    run_guarded(Name() + ".Unload", [&] { closed = unload(unloadmode::FormControlMenu); });
    return closed;
}

}  // namespace platform::ui
