/*
 * Gives a control a coordinate system and a recorded list of drawing operations. Drawing methods
 * fill a DrawOp with the current pen and pass it to push, which adds twip coordinates, stores it
 * and notifies the owner. Changes of scale run between begin_rescale and end_rescale, which note
 * the contained controls' places in twips and put them back under the new scale. The scale
 * properties are linked by hooks, so code here uses store() where a hook must not run and
 * in_scale_update_ where several properties change together.
 */
#include "platform/ui/draw_surface.h"

#include <cmath>

#include "platform/basic/error.h"

namespace platform::ui {

namespace {
using platform::basic::raise;
constexpr int32_t kBadValue = platform::basic::err::InvalidPropertyValue;

// Both bounds are allowed; a value outside them raises and is not clamped.
void in_range(int16_t& v, int lo, int hi) {
    if (v < lo || v > hi) raise(kBadValue);
}
}  // namespace

DrawSurface::DrawSurface(VisualControl& owner)
    : ScaleMode(owner, "ScaleMode", scalemode::Twip),
      ScaleLeft(owner, "ScaleLeft", 0.0f),
      ScaleTop(owner, "ScaleTop", 0.0f),
      ScaleWidth(owner, "ScaleWidth", 0.0f),
      ScaleHeight(owner, "ScaleHeight", 0.0f),
      CurrentX(owner, "CurrentX", 0.0f),
      CurrentY(owner, "CurrentY", 0.0f),
      DrawWidth(owner, "DrawWidth", 1),
      DrawMode(owner, "DrawMode", drawmode::CopyPen),
      DrawStyle(owner, "DrawStyle", 0),
      FillStyle(owner, "FillStyle", fillstyle::Transparent),
      FillColor(owner, "FillColor", 0),
      AutoRedraw(owner, "AutoRedraw", false),
      FontTransparent(owner, "FontTransparent", true),
      owner_(owner) {
    ScaleMode.on_check([this](int16_t& v) {
        in_range(v, 0, 8);
        // Comes after the range check: a refused value must not open a rescale, since no after
        // hook would close it. It also has to run while the old scale still holds, because the
        // places are read through it.
        begin_rescale();
    });
    ScaleMode.on_after([this] {
        // A fixed unit has its origin at 0,0 and a size that follows from the client area, so
        // leaving a user scale discards both.
        if (!in_scale_update_ && ScaleMode() != scalemode::User) {
            in_scale_update_ = true;
            ScaleLeft.store(0);
            ScaleTop.store(0);
            in_scale_update_ = false;
            refresh_scale_size();
        }
        end_rescale();
    });
    // Setting any of the four scale values by hand turns the surface to the User mode. That inner
    // assignment opens and closes a nested rescale, and the final end_rescale closes the one
    // opened by the value's own check.
    auto to_user = [this] {
        if (!in_scale_update_) {
            in_scale_update_ = true;
            ScaleMode = scalemode::User;
            in_scale_update_ = false;
        }
        end_rescale();
    };
    auto any = [this](float&) { begin_rescale(); };
    auto not_zero = [this](float& v) {
        // Zero would leave no way to convert back to twips. Negative sizes pass and turn the axis
        // round.
        if (v == 0) raise(kBadValue);
        begin_rescale();
    };
    ScaleLeft.on_check(any);
    ScaleTop.on_check(any);
    ScaleLeft.on_after(to_user);
    ScaleTop.on_after(to_user);
    ScaleWidth.on_check(not_zero);
    ScaleHeight.on_check(not_zero);
    ScaleWidth.on_after(to_user);
    ScaleHeight.on_after(to_user);
    DrawWidth.on_check([](int16_t& v) { in_range(v, 1, 32767); });
    DrawMode.on_check([](int16_t& v) { in_range(v, 1, 16); });
    DrawStyle.on_check([](int16_t& v) { in_range(v, 0, 6); });
    FillStyle.on_check([](int16_t& v) { in_range(v, 0, 7); });
}

// Returns how many scale units make one twip. In User mode a ScaleWidth of 100 over a client width
// of 2000 gives 0.05; an empty client area gives 0, which callers must test before dividing. The
// result is negative when the user scale is.
float DrawSurface::units_per_twip(int16_t mode, bool horizontal) const {
    switch (mode) {
    case scalemode::User: {
        const float client = horizontal ? owner_.client_width() : owner_.client_height();
        const float scale = horizontal ? ScaleWidth() : ScaleHeight();
        return client > 0 ? scale / client : 0.0f;
    }
    case scalemode::Twip: return 1.0f;
    case scalemode::Point: return 1.0f / 20.0f;
    case scalemode::Pixel: return 1.0f / kTwipsPerPixel;
    // A character is 120 twips wide but 240 high, so 2400 twips are 20 characters across and 10
    // down.
    case scalemode::Character: return horizontal ? 1.0f / 120.0f : 1.0f / 240.0f;
    case scalemode::Inch: return 1.0f / 1440.0f;
    case scalemode::Millimeter: return 25.4f / 1440.0f;
    case scalemode::Centimeter: return 2.54f / 1440.0f;
    case scalemode::Himetric: return 2540.0f / 1440.0f;
    default: raise(kBadValue);
    }
}

void DrawSurface::refresh_scale_size() {
    if (ScaleMode() == scalemode::User) return;
    const float ux = units_per_twip(ScaleMode(), true), uy = units_per_twip(ScaleMode(), false);
    // Stored directly, since an ordinary assignment would run to_user and switch the mode to User.
    ScaleWidth.store(owner_.client_width() * ux);
    ScaleHeight.store(owner_.client_height() * uy);
    owner_.property_changed("ScaleWidth");
}

void DrawSurface::begin_rescale() {
    // Only the outermost call takes the snapshot; a nested one would read places under a
    // half-changed scale.
    if (rescale_depth_++ > 0) return;
    saved_places_.clear();
    // The snapshot holds plain pointers, so no child may be destroyed before end_rescale.
    for (Control* c : owner_.children())
        if (auto* v = dynamic_cast<VisualControl*>(c)) saved_places_.emplace_back(v, v->place_twips());
}

void DrawSurface::end_rescale() {
    // The first test keeps an unmatched call from taking the depth below zero.
    if (rescale_depth_ == 0 || --rescale_depth_ > 0) return;
    for (auto& [v, place] : saved_places_) v->store_place_twips(place);
    saved_places_.clear();
}

void DrawSurface::surface_resized() {
    const float cw = owner_.client_width(), ch = owner_.client_height();
    // Sizes of zero or less skip the correction, which divides by the new size.
    if (ScaleMode() == scalemode::User && last_client_w_ > 0 && last_client_h_ > 0 && cw > 0 && ch > 0 &&
        (cw != last_client_w_ || ch != last_client_h_)) {
        // A user scale stretches with the inside; the contained controls stay where they are.
        const float fx = last_client_w_ / cw, fy = last_client_h_ / ch;
        for (Control* c : owner_.children()) {
            auto* v = dynamic_cast<VisualControl*>(c);
            if (!v) continue;
            VisualControl::Place p = v->place_twips();
            p.left = (p.left) * fx;
            p.top = (p.top) * fy;
            p.width *= fx;
            p.height *= fy;
            v->store_place_twips(p);
        }
    }
    // Recorded even when nothing was corrected, as the base for the next resize.
    last_client_w_ = cw;
    last_client_h_ = ch;
    refresh_scale_size();
}

void DrawSurface::back_colour_set() {
    // A new back colour erases what was drawn, as it does on screen.
    ops_.clear();
    // Marks that earlier operations were dropped; push adds to the list without changing it.
    ++generation_;
    owner_.property_changed("DisplayList");
}

float DrawSurface::twips_x(float x) const {
    if (ScaleMode() != scalemode::User) return (x - ScaleLeft()) / units_per_twip(ScaleMode(), true);
    // With ScaleLeft 10, ScaleWidth 100 and a client width of 2000, x = 60 gives 50 * 2000 / 100 =
    // 1000 twips.
    return ScaleWidth() == 0 ? 0.0f : (x - ScaleLeft()) * owner_.client_width() / ScaleWidth();
}

float DrawSurface::twips_y(float y) const {
    if (ScaleMode() != scalemode::User) return (y - ScaleTop()) / units_per_twip(ScaleMode(), false);
    return ScaleHeight() == 0 ? 0.0f : (y - ScaleTop()) * owner_.client_height() / ScaleHeight();
}

float DrawSurface::scale_x_of(float twips) const {
    if (ScaleMode() != scalemode::User) return ScaleLeft() + twips * units_per_twip(ScaleMode(), true);
    const float cw = owner_.client_width();
    // The reverse of twips_x: 1000 twips give 10 + 1000 * 100 / 2000 = 60. An empty client area
    // maps everything to ScaleLeft.
    return cw == 0 ? ScaleLeft() : ScaleLeft() + twips * ScaleWidth() / cw;
}

float DrawSurface::scale_y_of(float twips) const {
    if (ScaleMode() != scalemode::User) return ScaleTop() + twips * units_per_twip(ScaleMode(), false);
    const float ch = owner_.client_height();
    return ch == 0 ? ScaleTop() : ScaleTop() + twips * ScaleHeight() / ch;
}

// Taking the difference of two positions cancels the origin, and abs keeps lengths positive on a
// reversed axis.
float DrawSurface::twips_w(float w) const { return std::abs(twips_x(w) - twips_x(0)); }
float DrawSurface::twips_h(float h) const { return std::abs(twips_y(h) - twips_y(0)); }
float DrawSurface::scale_w_of(float twips) const { return std::abs(scale_x_of(twips) - scale_x_of(0)); }
float DrawSurface::scale_h_of(float twips) const { return std::abs(scale_y_of(twips) - scale_y_of(0)); }

float DrawSurface::ScaleX(float value, int16_t from, int16_t to) const {
    // -1 stands for the surface's current mode.
    if (to == -1) to = ScaleMode();
    const float uf = units_per_twip(from, true), ut = units_per_twip(to, true);
    // Converts a length through twips, ignoring the origin: 1440 twips to points is 1440 / 1 *
    // 1/20 = 72.
    return uf == 0 ? 0.0f : value / uf * ut;
}

float DrawSurface::ScaleY(float value, int16_t from, int16_t to) const {
    if (to == -1) to = ScaleMode();
    const float uf = units_per_twip(from, false), ut = units_per_twip(to, false);
    return uf == 0 ? 0.0f : value / uf * ut;
}

void DrawSurface::Scale(float x1, float y1, float x2, float y2) {
    // Checked before anything changes, so a refused call leaves the old scale whole.
    if (x2 == x1 || y2 == y1) raise(kBadValue);
    // This outer pair makes the assignments below one rescale, with the children restored once at
    // the end.
    begin_rescale();
    in_scale_update_ = true;
    ScaleMode = scalemode::User;
    ScaleLeft = x1;
    ScaleTop = y1;
    ScaleWidth = x2 - x1;
    // May be negative: y1 = 100 and y2 = 0 give -100, so 100 lies at the top edge and 0 at the
    // bottom.
    ScaleHeight = y2 - y1;
    in_scale_update_ = false;
    end_rescale();
}

void DrawSurface::Scale() { ScaleMode = scalemode::Twip; }

void DrawSurface::Cls() {
    ops_.clear();
    ++generation_;
    // The position goes to 0,0, not to ScaleLeft and ScaleTop.
    CurrentX.store(0);
    CurrentY.store(0);
    owner_.property_changed("DisplayList");
}

void DrawSurface::fill_pen(DrawOp& op, Colour colour) const {
    // The default colour is looked up now, so a later change of ForeColor leaves this operation as
    // it was.
    op.colour = colour == kForeColor ? owner_.ForeColor() : colour;
    op.width = DrawWidth();
    op.draw_mode = DrawMode();
    op.draw_style = DrawStyle();
    op.fill_style = FillStyle();
    op.fill_colour = FillColor();
}

void DrawSurface::push(DrawOp op) {
    // Fixed under the scale in force now; later changes of scale do not move what is already
    // recorded.
    op.tx1 = twips_x(op.x1);
    op.ty1 = twips_y(op.y1);
    op.tx2 = twips_x(op.x2);
    op.ty2 = twips_y(op.y2);
    if (op.kind == DrawKind::Circle) {
        // The radius follows the horizontal scale alone: 5 units at 0.05 units per twip are 100
        // twips.
        const float u = units_per_twip(ScaleMode(), true);
        op.tradius = u == 0 ? 0.0f : std::abs(op.radius / u);
    }
    ops_.push_back(std::move(op));
    owner_.property_changed("DisplayList");
}

void DrawSurface::Line(float x1, float y1, float x2, float y2, Colour colour, BoxStyle box) {
    DrawOp op;
    op.kind = box == BoxStyle::None ? DrawKind::Line : box == BoxStyle::Box ? DrawKind::Box : DrawKind::FilledBox;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    fill_pen(op, colour);
    push(std::move(op));
    // The end point becomes the start of the next LineTo.
    CurrentX.store(x2);
    CurrentY.store(y2);
}

void DrawSurface::LineTo(float x2, float y2, Colour colour, BoxStyle box) {
    Line(CurrentX(), CurrentY(), x2, y2, colour, box);
}

void DrawSurface::PSet(float x, float y, Colour colour) {
    DrawOp op;
    op.kind = DrawKind::PSet;
    op.x1 = op.x2 = x;
    op.y1 = op.y2 = y;
    fill_pen(op, colour);
    push(std::move(op));
    CurrentX.store(x);
    CurrentY.store(y);
}

void DrawSurface::Circle(float x, float y, float radius, Colour colour) {
    DrawOp op;
    op.kind = DrawKind::Circle;
    op.x1 = op.x2 = x;
    op.y1 = op.y2 = y;
    op.radius = radius;
    fill_pen(op, colour);
    push(std::move(op));
    CurrentX.store(x);
    CurrentY.store(y);
}

float DrawSurface::TextWidth(const std::string& text) const {
    return ScaleX(measure_text(owner_.font(), text).width, scalemode::Twip);
}

float DrawSurface::TextHeight(const std::string& text) const {
    return ScaleY(measure_text(owner_.font(), text).height, scalemode::Twip);
}

void DrawSurface::Print(const std::string& text, PrintEnd end) {
    DrawOp op;
    op.kind = DrawKind::Text;
    op.x1 = CurrentX();
    op.y1 = CurrentY();
    op.text = text;
    op.font = owner_.font();
    op.font_transparent = FontTransparent();
    op.back_colour = owner_.BackColor();
    fill_pen(op, kForeColor);
    // On a reversed vertical axis h is negative, so adding it still moves down the surface.
    const float w = TextWidth(text), h = TextHeight(text);
    op.x2 = op.x1 + w;
    op.y2 = op.y1 + h;
    push(std::move(op));
    if (end == PrintEnd::Stay) {
        CurrentX.store(CurrentX() + w);
    } else {
        // A new line starts at the left edge of the scale, not where this text began.
        CurrentX.store(ScaleLeft());
        CurrentY.store(CurrentY() + h);
    }
}

}  // namespace platform::ui
