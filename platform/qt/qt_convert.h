// Conversions between the models' numbers and Qt's: colours, fonts, twips, mouse buttons,
// shift state, key codes and captions with access-key marks.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

#include "platform/ui/colour.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/visual_control.h"

class QMouseEvent;
class QKeyEvent;
class QWidget;

namespace platform::qt {

QColor to_qcolor(platform::ui::Colour c);
// The back colour of an entry field (text, list, grid): what the palette calls Base.
void set_field_colour(QWidget& w, platform::ui::Colour c);
// The box of a check box or option button: the window colour with the mark in window text,
// as desktop boxes are drawn, so that the mark shows whatever the caption's fore colour.
void set_mark_colours(QWidget& w);
platform::ui::Colour from_qcolor(const QColor& c);
// The design family drawn in its own family (design_fonts.h), at pixel sizes at 15 twips
// (96 per inch), so text looks the same on every screen.
QFont to_qfont(const platform::ui::FontSpec& f);
int to_px(float twips);
float to_twips(double px);

int16_t mouse_button(Qt::MouseButton b);
int16_t mouse_buttons(Qt::MouseButtons b);
int16_t shift_state(Qt::KeyboardModifiers m);
// The system's key code of a Qt key (letters and digits are their capitals' codes).
int16_t key_code(int qt_key);

QString qstr(const std::string& s);
std::string sstr(const QString& s);
// "&File" shown as "File" (a plain label has no access key); "&&" is one "&".
QString without_access_mark(const std::string& caption);
// For widgets that underline access keys: "&&" stays, as Qt reads it.
QString with_access_mark(const std::string& caption);

}  // namespace platform::qt
