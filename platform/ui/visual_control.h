// A control that shows on screen: place and size in twips relative to its container,
// visibility, colours, font, tool tip, and the mouse and key events. The view calls the
// user_* members for real input; they run the handlers under the error guard.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/colour.h"
#include "platform/ui/control.h"
#include "platform/ui/text_metrics.h"

namespace platform::ui {

// Mouse buttons and shift keys as the events carry them.
namespace mouse {
constexpr int16_t Left = 1;
constexpr int16_t Right = 2;
constexpr int16_t Middle = 4;
}  // namespace mouse
namespace shift {
constexpr int16_t Shift = 1;
constexpr int16_t Ctrl = 2;
constexpr int16_t Alt = 4;
}  // namespace shift

constexpr float kTwipsPerPixel = 15.0f;

// Pen modes of drawing surfaces, shapes and lines.
namespace drawmode {
constexpr int16_t Invert = 6;
constexpr int16_t XorPen = 7;
constexpr int16_t CopyPen = 13;
}  // namespace drawmode

class VisualControl : public Control {
public:
    explicit VisualControl(std::string name, int16_t index = kNoIndex);

    Prop<float> Left;
    Prop<float> Top;
    Prop<float> Width;
    Prop<float> Height;
    Prop<bool> Visible;
    Prop<Colour> ForeColor;
    Prop<Colour> BackColor;
    Prop<std::string> ToolTipText;
    Prop<std::string> FontName;
    Prop<float> FontSize;
    Prop<bool> FontBold;
    Prop<bool> FontItalic;
    Prop<bool> FontUnderline;

    FontSpec font() const;
    void set_font(const FontSpec& f);

    // Place and size at once; a negative width or height is refused with error 380.
    void Move(float left, float top, float width, float height);
    void Move(float left, float top);
    void SetFocus();
    void Refresh();

    // Visible and all its containers visible.
    bool shown() const;

    Event<> Click;
    Event<> DblClick;
    Event<int16_t&, int16_t&, float&, float&> MouseDown;  // Button, Shift, X, Y
    Event<int16_t&, int16_t&, float&, float&> MouseMove;
    Event<int16_t&, int16_t&, float&, float&> MouseUp;
    Event<int16_t&> KeyPress;                             // KeyAscii: set 0 to drop the key
    Event<int16_t&, int16_t&> KeyDown;                    // KeyCode, Shift
    Event<int16_t&, int16_t&> KeyUp;

    // Real input. Positions are twips from the control's top left; they reach the
    // handlers in the control's own scale. Input to a disabled control is ignored.
    virtual void user_click();
    void user_dbl_click();
    void user_mouse_down(int16_t button, int16_t shift, float x_twips, float y_twips);
    void user_mouse_move(int16_t button, int16_t shift, float x_twips, float y_twips);
    virtual void user_mouse_up(int16_t button, int16_t shift, float x_twips, float y_twips);
    // Returns the key after the handlers: 0 when they dropped it.
    int16_t user_key_press(int16_t key_ascii);
    void user_key_down(int16_t key_code, int16_t shift);
    void user_key_up(int16_t key_code, int16_t shift);

    // Twips to the control's scale (twips unless it is a drawing surface with a scale).
    virtual float to_scale_x(float twips) const { return twips; }
    virtual float to_scale_y(float twips) const { return twips; }

    // Width and height of the inside, in twips (less borders and, for a form, its frame).
    virtual float client_width() const { return Width(); }
    virtual float client_height() const { return Height(); }

    // Left, Top, Width and Height are in the scale of the container (a picture box or form
    // with a scale of its own); these give the place in twips within the container's inside.
    struct Place {
        float left = 0, top = 0, width = 0, height = 0;
    };
    virtual Place place_twips() const;
    // Keeps the control where it is while its container's scale changes.
    virtual void store_place_twips(const Place& p);
    // Moves the control to a place given in twips, as code setting its place would (a
    // negative size becomes 0): the window's resize control places every kind through this.
    virtual void move_twips(const Place& p);
    // The part of the place that a property sets, or nullptr when it sets none.
    virtual float Place::*place_part(std::string_view property) const;
    // Twips to the container's units, for a size the control works out itself.
    float container_units_x(float twips) const;
    float container_units_y(float twips) const;

    // Set by a view that receives focus; SetFocus asks the view through this notice.
    Event<> FocusRequested;

protected:
    std::string where(const char* event) const;
    bool accepts_input() const;
};

}  // namespace platform::ui
