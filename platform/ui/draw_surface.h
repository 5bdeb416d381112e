// The drawing side of a picture box or form: a scale (mode and user scale), a pen
// (DrawWidth, DrawMode, DrawStyle, fill), CurrentX/CurrentY, and a display list of what
// was drawn since the last Cls. Tests read the list; a view paints it into a persistent
// image. Coordinates are recorded both in the surface's scale and in twips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/visual_control.h"

namespace platform::ui {

namespace scalemode {
constexpr int16_t User = 0;
constexpr int16_t Twip = 1;
constexpr int16_t Point = 2;
constexpr int16_t Pixel = 3;
constexpr int16_t Character = 4;
constexpr int16_t Inch = 5;
constexpr int16_t Millimeter = 6;
constexpr int16_t Centimeter = 7;
constexpr int16_t Himetric = 8;
}  // namespace scalemode

namespace fillstyle {
constexpr int16_t Solid = 0;
constexpr int16_t Transparent = 1;
}  // namespace fillstyle

// The colour argument left out: the surface's ForeColor.
constexpr Colour kForeColor = -1;

enum class DrawKind { Line, Box, FilledBox, PSet, Circle, Text };
enum class BoxStyle { None, Box, Filled };  // Line's B and BF
enum class PrintEnd { NewLine, Stay };       // Print "x" and Print "x";

struct DrawOp {
    DrawKind kind;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // surface scale; Circle: centre x1, y1
    float radius = 0;                      // Circle: in horizontal scale units
    float tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0, tradius = 0;  // twips from the top left
    Colour colour = 0;
    int16_t width = 1;  // pen width in pixels
    int16_t draw_mode = drawmode::CopyPen;
    int16_t draw_style = 0;
    int16_t fill_style = fillstyle::Transparent;
    Colour fill_colour = 0;
    std::string text;
    FontSpec font;
    bool font_transparent = true;
    Colour back_colour = 0;  // behind opaque text
};

class DrawSurface {
public:
    explicit DrawSurface(VisualControl& owner);
    virtual ~DrawSurface() = default;

    Prop<int16_t> ScaleMode;
    Prop<float> ScaleLeft;
    Prop<float> ScaleTop;
    Prop<float> ScaleWidth;
    Prop<float> ScaleHeight;
    Prop<float> CurrentX;
    Prop<float> CurrentY;
    Prop<int16_t> DrawWidth;  // 1..32767 pixels
    Prop<int16_t> DrawMode;   // 1..16
    Prop<int16_t> DrawStyle;  // 0..6
    Prop<int16_t> FillStyle;  // 0..7
    Prop<Colour> FillColor;
    Prop<bool> AutoRedraw;
    Prop<bool> FontTransparent;

    void Cls();
    // Line (x1, y1)-(x2, y2), colour, B or BF. Leaves CurrentX/Y at (x2, y2).
    void Line(float x1, float y1, float x2, float y2, Colour colour = kForeColor, BoxStyle box = BoxStyle::None);
    // Line -(x2, y2): from CurrentX/Y.
    void LineTo(float x2, float y2, Colour colour = kForeColor, BoxStyle box = BoxStyle::None);
    void PSet(float x, float y, Colour colour = kForeColor);
    void Circle(float x, float y, float radius, Colour colour = kForeColor);
    void Print(const std::string& text, PrintEnd end = PrintEnd::NewLine);
    float TextWidth(const std::string& text) const;
    float TextHeight(const std::string& text) const;
    // Scale (x1, y1)-(x2, y2) sets a user scale; Scale() goes back to twips.
    void Scale(float x1, float y1, float x2, float y2);
    void Scale();
    // Converts a width or height between scale modes (mode 0: this surface's user scale;
    // to -1: the surface's own ScaleMode).
    float ScaleX(float value, int16_t from = scalemode::Himetric, int16_t to = -1) const;
    float ScaleY(float value, int16_t from = scalemode::Himetric, int16_t to = -1) const;

    const std::vector<DrawOp>& display_list() const { return ops_; }
    // Grows by one at every Cls and at every BackColor change: a view repaints from the start.
    uint64_t generation() const { return generation_; }

    // Surface scale to twips from its top left, and back; _w and _h for sizes.
    float twips_x(float x) const;
    float twips_y(float y) const;
    float scale_x_of(float twips) const;
    float scale_y_of(float twips) const;
    float twips_w(float w) const;
    float twips_h(float h) const;
    float scale_w_of(float twips) const;
    float scale_h_of(float twips) const;

protected:
    // The owner calls this when its size changes or its BackColor is set.
    void surface_resized();
    void back_colour_set();

private:
    float units_per_twip(int16_t mode, bool horizontal) const;
    void push(DrawOp op);
    void fill_pen(DrawOp& op, Colour colour) const;
    void refresh_scale_size();
    // A change of scale leaves the contained controls where they are: their places are
    // taken in twips before and written back in the new units after.
    void begin_rescale();
    void end_rescale();

    VisualControl& owner_;
    int rescale_depth_ = 0;
    std::vector<std::pair<VisualControl*, VisualControl::Place>> saved_places_;
    float last_client_w_ = 0, last_client_h_ = 0;
    std::vector<DrawOp> ops_;
    uint64_t generation_ = 0;
    bool in_scale_update_ = false;
};

}  // namespace platform::ui
