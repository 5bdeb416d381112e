// The fonts the program draws in. The windows and pages were laid out for the design
// families they name (MS Sans Serif, Arial, Times New Roman …); each is drawn in one family
// of a font package the project installs, the same on screen and on paper, so that what
// fits on one machine fits on every other, whatever other fonts a machine holds.
#pragma once

#include <QFont>
#include <QString>
#include <span>
#include <string_view>

#include "platform/ui/text_metrics.h"

namespace platform::qt {

struct DesignFont {
    const char* design;  // the family the windows and pages name
    const char* family;  // the installed family it is drawn in
};

// Every design family the program knows, with its family.
std::span<const DesignFont> design_fonts();
// The family a design family is drawn in; names match without regard to case, and a name
// the table lacks (or none) is drawn in the family of Arial.
QString drawn_family(std::string_view design);
// A FontSpec's font in its drawn family, bold, italic and underline set; no size.
QFont design_qfont(const platform::ui::FontSpec& f);
// Gives the application's own windows (menus, message boxes, dialogs) the desktop's window
// font, MS Sans Serif 8.25, drawn in its family; needs the application object.
void set_application_font();

}  // namespace platform::qt
