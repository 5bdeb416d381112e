// A window: a drawing surface that holds the controls and the menus. Show, Hide and
// Unload raise the system's Load, QueryUnload and Unload events.
#pragma once

#include "platform/ui/draw_surface.h"

namespace platform::ui {

namespace unloadmode {
constexpr int16_t FormControlMenu = 0;  // the user closed the window
constexpr int16_t FormCode = 1;         // Unload in code
constexpr int16_t AppWindows = 2;
}  // namespace unloadmode

namespace windowstate {
constexpr int16_t Normal = 0;
constexpr int16_t Minimized = 1;
constexpr int16_t Maximized = 2;
}  // namespace windowstate

class Form : public VisualControl, public DrawSurface {
public:
    explicit Form(std::string name = "Form1");
    ~Form() override;
    const char* kind() const override { return "Form"; }

    // Border and title around the inside, in twips; the menu bar adds its height. A window
    // with no title bar has a thin line for its border.
    static constexpr float kFrameTwips = 4 * kTwipsPerPixel;
    static constexpr float kThinFrameTwips = 1 * kTwipsPerPixel;
    static constexpr float kTitleTwips = 22 * kTwipsPerPixel;
    static constexpr float kMenuBarTwips = 20 * kTwipsPerPixel;

    Prop<std::string> Caption;
    Prop<int16_t> BorderStyle;  // 0 none .. 5 sizable tool window; 2 sizable
    Prop<int16_t> WindowState;
    Prop<bool> ControlBox;
    Prop<bool> MaxButton;
    Prop<bool> MinButton;
    Prop<bool> ShowInTaskbar;
    Prop<bool> KeyPreview;
    Prop<bool> TopMost;  // window placement: always on top

    Event<> Load;
    Event<> Activate;
    Event<> Resize;
    Event<int16_t&, int16_t&> QueryUnload;  // Cancel, UnloadMode
    Event<int16_t&> Unload;                 // Cancel
    Event<> Paint;

    // Raises Load the first time, Resize at the first show after a load, then makes the form
    // visible and raises Activate. Modal 1 marks it modal for its view; the call returns at
    // once.
    void Show(int16_t modal = 0);
    void Hide();
    // QueryUnload then Unload; unless a handler cancels, the form is hidden and
    // unloaded (a later Show loads it again). Returns false when cancelled.
    bool unload(int16_t mode = unloadmode::FormCode);
    bool loaded() const { return loaded_; }
    bool modal() const { return modal_; }
    // Whether the program gave the window its place on the screen (window placement). A
    // window not placed so goes where the window manager puts it first.
    bool placed_on_screen() const { return placed_on_screen_; }
    void mark_placed_on_screen() { placed_on_screen_ = true; }

    // The user closes the window; the view closes it only when this returns true.
    bool user_close();

    // A window with a border has a title bar when it has a caption or a control box to show
    // in it; one with neither has none, and no window-manager controls.
    bool has_title_bar() const { return BorderStyle() != 0 && (!Caption().empty() || ControlBox()); }
    // The border on each side of the inside, in twips.
    float frame_twips() const;

    float client_width() const override;
    float client_height() const override;
    float to_scale_x(float twips) const override { return scale_x_of(twips); }
    float to_scale_y(float twips) const override { return scale_y_of(twips); }

    bool has_menus() const;

    // Every form that exists, in the order they were made (the system's Forms).
    static const std::vector<Form*>& Forms();
    // Raised whenever a form becomes visible, before it is drawn: the toolkit gives it a
    // window here.
    static Event<Form&>& Showing();

private:
    bool loaded_ = false;
    bool resize_due_ = false;  // loaded, not yet shown
    bool modal_ = false;
    bool placed_on_screen_ = false;
    bool had_title_bar_ = false;  // the inside changes its size when the title bar comes or goes
};

}  // namespace platform::ui
