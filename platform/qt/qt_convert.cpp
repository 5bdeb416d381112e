/*
 * These are plain conversion functions that keep no state, so they can be called in any order.
 * Colours, fonts and lengths go out to Qt, while mouse, modifier and key input comes back as the
 * models' codes, with 0 for input that has no code. Each outgoing colour passes through to_qcolor,
 * including those the palette setters at the end put on a widget.
 */
#include "platform/qt/qt_convert.h"

#include "platform/qt/design_fonts.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform::qt {

using platform::ui::Colour;

// Resolving comes first, so the syscolour constants can be passed as well as plain colours.
QColor to_qcolor(Colour c) {
    const Colour rgb = platform::ui::resolve_colour(c);
    return QColor(platform::ui::red_of(rgb), platform::ui::green_of(rgb), platform::ui::blue_of(rgb));
}

// Alpha is dropped, and a system colour sent out through to_qcolor comes back as plain RGB.
Colour from_qcolor(const QColor& c) { return platform::ui::RGB(c.red(), c.green(), c.blue()); }

QFont to_qfont(const platform::ui::FontSpec& f) {
    QFont font = design_qfont(f);
    // A point is 20 twips and a pixel 15, so size 9 gives 12 pixels and size 8 gives 10.67,
    // rounded to 11. The floor of 1 is there because Qt accepts only pixel sizes above zero.
    font.setPixelSize(std::max(1, int(std::lround(f.size * 20.0f / 15.0f))));
    return font;
}

int to_px(float twips) {
    // Far beyond any screen: kept in range so that the rounding stays defined.
    const float px = std::clamp(twips / platform::ui::kTwipsPerPixel, -1.0e6f, 1.0e6f);
    // Infinities were clamped above, but a NaN passes through clamp and would make lround's result
    // unspecified, so it becomes 0.
    return std::isfinite(px) ? int(std::lround(px)) : 0;
}
float to_twips(double px) { return float(px * platform::ui::kTwipsPerPixel); }

int16_t mouse_button(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return platform::ui::mouse::Left;
    case Qt::RightButton: return platform::ui::mouse::Right;
    case Qt::MiddleButton: return platform::ui::mouse::Middle;
    default: return 0;
    }
}

int16_t mouse_buttons(Qt::MouseButtons b) {
    int16_t v = 0;
    if (b & Qt::LeftButton) v |= platform::ui::mouse::Left;
    if (b & Qt::RightButton) v |= platform::ui::mouse::Right;
    if (b & Qt::MiddleButton) v |= platform::ui::mouse::Middle;
    return v;
}

int16_t shift_state(Qt::KeyboardModifiers m) {
    int16_t v = 0;
    if (m & Qt::ShiftModifier) v |= platform::ui::shift::Shift;
    if (m & Qt::ControlModifier) v |= platform::ui::shift::Ctrl;
    if (m & Qt::AltModifier) v |= platform::ui::shift::Alt;
    return v;
}

// Qt's codes for capitals and digits are already their character codes, so A stays 65. F1 to F16
// run on from 112 to 127.
int16_t key_code(int k) {
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return int16_t(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return int16_t(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

QString qstr(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string sstr(const QString& s) { return s.toUtf8().toStdString(); }

QString without_access_mark(const std::string& caption) {
    const QString in = qstr(caption);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '&') {
            // A doubled mark gives one "&" and both characters are consumed; a single one is
            // dropped, also at the end. "&&&X" becomes "&X".
            if (i + 1 < in.size() && in[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

QString with_access_mark(const std::string& caption) { return qstr(caption); }

void set_field_colour(QWidget& w, platform::ui::Colour c) {
    // Starting from the widget's own palette keeps the roles that are not set here.
    QPalette pal = w.palette();
    pal.setColor(QPalette::Base, to_qcolor(c));
    w.setPalette(pal);
}

void set_mark_colours(QWidget& w) {
    QPalette pal = w.palette();
    pal.setColor(QPalette::Base, to_qcolor(platform::ui::syscolour::WindowBackground));
    pal.setColor(QPalette::Text, to_qcolor(platform::ui::syscolour::WindowText));
    w.setPalette(pal);
}

}  // namespace platform::qt
