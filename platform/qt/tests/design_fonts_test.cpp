// The fonts the program draws in, with the fonts of a common desktop installed beside them
// (the package list brings the URW base fonts, which fontconfig offers for Arial, Times and
// Courier): each design family resolves to the family of the table, on screen and on paper.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <filesystem>

#include "platform/qt/design_fonts.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_print_service.h"
#include "platform/qt/tests/qt_app.h"
#include "platform/qt/tests/run_command.h"
#include "platform/ui/printer.h"

namespace platform::qt {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using testing::qt_app;

std::string family_on_screen(const ui::FontSpec& f) { return sstr(QFontInfo(to_qfont(f)).family()); }

// A family of several foundries is listed once for each, as "Family [foundry]".
bool installed(const QString& family) {
    for (const QString& f : QFontDatabase::families())
        if (f == family || f.startsWith(family + " [")) return true;
    return false;
}

TEST(DesignFonts, EveryDesignFamilyResolvesToItsFamilyWhateverElseIsInstalled) {
    qt_app();
    // Without them the test would not tell a desktop's choice from the table's.
    ASSERT_TRUE(installed("Nimbus Sans")) << "fonts-urw-base35 is in the package list";
    for (const DesignFont& d : design_fonts()) {
        ASSERT_TRUE(installed(d.family)) << d.family << " is not installed";
        for (float size : {8.25f, 9.75f, 18.0f})
            for (bool bold : {false, true})
                for (bool italic : {false, true}) {
                    const ui::FontSpec f{d.design, size, bold, italic, false};
                    EXPECT_EQ(family_on_screen(f), d.family) << d.design << " " << size << (bold ? " bold" : "")
                                                             << (italic ? " italic" : "");
                    QFont paper = design_qfont(f);
                    paper.setPointSizeF(size);
                    EXPECT_EQ(sstr(QFontInfo(paper).family()), d.family) << d.design << " on paper";
                }
    }
    // The names the windows use match as the desktop matches them, in any case; a family the
    // table lacks, or none, is drawn as Arial is, not as fontconfig would offer it.
    EXPECT_EQ(family_on_screen({"ms sans serif", 8.25f}), "Liberation Sans");
    EXPECT_EQ(family_on_screen({"TIMES NEW ROMAN", 12.0f}), "Liberation Serif");
    for (const char* other : {"Helvetica", "Times", "", "No Such Family"})
        EXPECT_EQ(family_on_screen({other, 10.0f}), "Liberation Sans") << other;
}

// Each design family prints in its family: the PDF embeds the table's fonts and no other.
TEST(DesignFonts, ThePrintedPageEmbedsTheFamiliesOfTheTable) {
    qt_app();
    const fs::path dir = fs::temp_directory_path() / ("qv_design_fonts_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    QtPrintService service(QtPrintService::Target::Pdf);
    service.set_pdf_folder(dir);
    ui::set_print_service(&service);
    {
        ui::Printer p;
        for (const char* name : {"MS Sans Serif", "Times New Roman", "Courier"}) {
            p.FontName = std::string(name);
            p.Print(std::string("Printed in ") + name);
        }
        const ui::PrintOutcome out = p.EndDoc();
        ASSERT_TRUE(fs::exists(out.file));
        const std::string fonts = testing::run("pdffonts '" + out.file.string() + "' 2>/dev/null");
        for (const char* embedded : {"LiberationSans", "LiberationSerif", "LiberationMono"})
            EXPECT_NE(fonts.find(embedded), std::string::npos) << fonts;
        EXPECT_EQ(fonts.find("Nimbus"), std::string::npos) << fonts;
        EXPECT_EQ(fonts.find("DejaVu"), std::string::npos) << fonts;
    }
    ui::set_print_service(nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform::qt
