#include "platform/qt/design_fonts.h"

#include <QApplication>
#include <algorithm>
#include <cctype>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {
// Liberation Sans, Serif and Mono (fonts-liberation2) have the advance widths and line
// heights of Arial, Times New Roman and Courier New, so a layout made for those fits as it
// was made. MS Sans Serif's widths and height at its sizes are those of Arial within a pixel.
// Tahoma and Verdana have no metric twin among free fonts: the widths of Liberation Sans
// are the nearer for Tahoma, DejaVu Sans (drawn after the same wide model) for Verdana.
// David is a Hebrew family with serif Latin letters: Liberation Serif carries Hebrew.
constexpr DesignFont kTable[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"MS Serif", "Liberation Serif"},
    {"Times New Roman", "Liberation Serif"},
    {"David", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
    {"Courier New", "Liberation Mono"},
};
constexpr const char* kDefaultFamily = "Liberation Sans";

bool same_name(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
}  // namespace

std::span<const DesignFont> design_fonts() { return kTable; }

QString drawn_family(std::string_view design) {
    for (const DesignFont& f : kTable)
        if (same_name(design, f.design)) return QString::fromLatin1(f.family);
    return QString::fromLatin1(kDefaultFamily);
}

QFont design_qfont(const platform::ui::FontSpec& f) {
    QFont font(drawn_family(f.name));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

void set_application_font() { QApplication::setFont(to_qfont({"MS Sans Serif", 8.25f})); }

}  // namespace platform::qt
