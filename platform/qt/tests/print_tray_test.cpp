#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/qt/qt_print_service.h"
#include "platform/qt/qt_tray_service.h"
#include "platform/qt/surface_painter.h"
#include "platform/qt/tests/qt_app.h"
#include "platform/qt/tests/run_command.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/printer.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/tray_icon.h"

namespace platform::qt {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using testing::qt_app;
using testing::run;

struct PageSize {
    double w = 0, h = 0;
};

// Page sizes in points as poppler reads them.
std::vector<PageSize> pdf_pages(const fs::path& pdf) {
    const std::string info = run("pdfinfo -f 1 -l 99 '" + pdf.string() + "' 2>/dev/null");
    std::vector<PageSize> pages;
    const std::regex size_line(R"(Page\s+\d+\s+size:\s+([\d.]+)\s+x\s+([\d.]+))");
    for (std::sregex_iterator it(info.begin(), info.end(), size_line), end; it != end; ++it)
        pages.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return pages;
}

// A page's operations painted on a 40 x 40 image of the ground colour, as printed or as a
// drawing surface paints them.
QImage painted(const ui::PrintedPage& page, bool printed, const QColor& ground) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(ground);
    QPainter p(&img);
    if (printed)
        QtPrintService::paint_page(p, page, 96);
    else
        for (const ui::DrawOp& o : page.ops) SurfacePainter::paint_op(p, o);
    return img;
}

struct PdfFolder {
    fs::path path = fs::temp_directory_path() / ("print_test_" + std::to_string(::getpid()));
    PdfFolder() { fs::create_directories(path); }
    ~PdfFolder() { fs::remove_all(path); }
};

// Printing with no printer: the service writes PDFs into a folder of the test's own.
struct PdfPrintTest : ::testing::Test {
    PdfPrintTest() {
        qt_app();
        service.set_pdf_folder(dir.path);
        ui::set_print_service(&service);
    }
    ~PdfPrintTest() override { ui::set_print_service(nullptr); }

    PdfFolder dir;
    QtPrintService service{QtPrintService::Target::Pdf};
};

// Lines, boxes and circles come out the same on a surface and on a printed page: a page
// without margins at 96 dots per inch has the surface's 15 twips to the pixel.
TEST(QtPrintService, FiguresPaintAsOnADrawingSurface) {
    qt_app();
    auto op = [](ui::DrawKind kind, float x1, float y1, float x2, float y2, ui::Colour colour) {
        ui::DrawOp o;
        o.kind = kind;
        o.tx1 = x1 * 15, o.ty1 = y1 * 15, o.tx2 = x2 * 15, o.ty2 = y2 * 15;
        o.colour = colour;
        o.width = 3;
        return o;
    };
    const ui::Colour red = ui::RGB(255, 0, 0), blue = ui::RGB(0, 0, 255), black = ui::RGB(0, 0, 0);
    ui::PrintedPage page;
    page.metrics.left_margin = page.metrics.top_margin = 0;
    page.ops.push_back(op(ui::DrawKind::FilledBox, 1, 1, 10, 10, red));
    page.ops.push_back(op(ui::DrawKind::Box, 35, 12, 20, 2, black));  // corners either way round
    page.ops.back().fill_style = ui::fillstyle::Solid;
    page.ops.back().fill_colour = blue;
    page.ops.push_back(op(ui::DrawKind::Box, 2, 20, 12, 35, black));
    page.ops.push_back(op(ui::DrawKind::Line, 0, 38, 39, 38, blue));
    page.ops.push_back(op(ui::DrawKind::Circle, 27, 27, 0, 0, black));
    page.ops.back().tradius = 6 * 15;
    page.ops.back().fill_style = ui::fillstyle::Solid;
    page.ops.back().fill_colour = red;

    struct Spot {
        int x, y;
        QColor colour;
    };
    const std::vector<Spot> spots = {
        {5, 5, Qt::red},      // filled box: its own colour
        {27, 7, Qt::blue},    // box: its fill colour inside
        {20, 7, Qt::black},   // and its border
        {7, 27, Qt::white},   // transparent box: empty inside
        {2, 27, Qt::black},   // with a border
        {20, 38, Qt::blue},   // line
        {27, 27, Qt::red},    // circle: filled
        {34, 34, Qt::white},  // its box's corner untouched
    };
    for (bool printed : {false, true}) {
        const QImage img = painted(page, printed, Qt::white);
        for (const Spot& s : spots)
            EXPECT_EQ(img.pixelColor(s.x, s.y), s.colour) << (printed ? "page " : "surface ") << s.x << "," << s.y;
    }
}

// Opaque text stands on its back colour over what was drawn before it, on paper as on a
// drawing surface; transparent text leaves it showing.
TEST(QtPrintService, OpaqueTextCoversTheLinesBehindIt) {
    qt_app();
    for (bool opaque : {true, false}) {
        ui::PrintedPage page;
        page.metrics.left_margin = page.metrics.top_margin = 0;
        ui::DrawOp line;
        line.kind = ui::DrawKind::Line;
        line.ty1 = line.ty2 = 5 * 15;
        line.tx2 = 39 * 15;
        line.colour = ui::RGB(0, 0, 255);
        line.width = 1;
        ui::DrawOp text;
        text.kind = ui::DrawKind::Text;
        text.text = "      ";  // blanks: only the ground shows
        text.font.name = "DejaVu Sans";
        text.font.size = 12;
        text.font_transparent = !opaque;
        text.back_colour = ui::RGB(255, 255, 255);
        page.ops = {line, text};
        for (bool printed : {false, true}) {
            const QImage img = painted(page, printed, Qt::yellow);
            EXPECT_EQ(img.pixelColor(3, 5), opaque ? QColor(Qt::white) : QColor(Qt::blue))
                << (printed ? "page" : "surface") << (opaque ? " opaque" : " transparent");
            EXPECT_EQ(img.pixelColor(3, 35), QColor(Qt::yellow));  // below the text's box
        }
    }
}

TEST_F(PdfPrintTest, WithoutAPrinterTheReportAndGraphPagesGoToAPdf) {
    {
        ui::Printer p;
        p.Orientation = ui::orientation::Portrait;
        p.FontName = "Arial";
        p.FontSize = 16;
        p.FontBold = true;
        p.Print("");
        p.Print("Test Report");
        p.FontSize = 12;
        p.Print("=======================================");
        p.NewPage();
        p.Orientation = ui::orientation::Landscape;
        p.Print("Graphs");
        p.DrawWidth = 5;
        p.Line(400, 850, p.ScaleWidth() - 600, 850);
        p.Line(400, 850, 400, p.ScaleHeight() - 1650);
        const ui::PrintOutcome out = p.EndDoc();
        EXPECT_FALSE(out.on_printer);
        ASSERT_FALSE(out.file.empty());
        EXPECT_EQ(out.file.parent_path(), dir.path);
        EXPECT_EQ(out.file.extension(), ".pdf");
        ASSERT_TRUE(fs::exists(out.file));

        const auto pages = pdf_pages(out.file);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_LT(pages[0].w, pages[0].h);  // portrait
        EXPECT_GT(pages[1].w, pages[1].h);  // landscape
        EXPECT_NEAR(pages[0].w, 595.3, 1.0);  // A4
        const std::string text = run("pdftotext '" + out.file.string() + "' - 2>/dev/null");
        EXPECT_NE(text.find("Test Report"), std::string::npos);
        EXPECT_NE(text.find("Graphs"), std::string::npos);

        // A second document does not overwrite the first.
        p.Print("again");
        const ui::PrintOutcome second = p.EndDoc();
        EXPECT_NE(second.file, out.file);
        EXPECT_TRUE(fs::exists(out.file));
    }
}

TEST_F(PdfPrintTest, RichTextSelectionPrintsAsItsOwnDocument) {
    {
        ui::Printer p;
        ui::RichTextBox notes;
        notes.SetText("Subject was calm.\r\nAsked about the car.");
        notes.SelStart = 19;
        notes.SelLength = 19;
        notes.SelPrint(p);
        ASSERT_FALSE(p.last_outcome().file.empty());
        const std::string text = run("pdftotext '" + p.last_outcome().file.string() + "' - 2>/dev/null");
        EXPECT_NE(text.find("Asked about the car"), std::string::npos);
        EXPECT_EQ(text.find("calm"), std::string::npos);
    }
}

// A folder that takes no printout: the failure names the file and the system's reason.
TEST_F(PdfPrintTest, AFolderThatTakesNoPrintoutSaysWhy) {
    const fs::path gone = dir.path / "gone";
    service.set_pdf_folder(gone);
    ui::Printer p;
    p.Print("lost");
    try {
        p.EndDoc();
        ADD_FAILURE() << "printed into a missing folder";
    } catch (const platform::basic::Error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find((gone / "Printout ").string()), std::string::npos) << what;
        EXPECT_TRUE(what.ends_with(std::string(".pdf: ") + std::strerror(ENOENT))) << what;
    }
}

// While it lives, no file this process writes grows past a few kilobytes: a write past
// that fails, as on a full disk.
class SmallFilesOnly {
public:
    SmallFilesOnly() {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        rlimit small = before_;
        small.rlim_cur = 2048;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFilesOnly() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, old_signal_);
    }

private:
    rlimit before_{};
    void (*old_signal_)(int) = SIG_DFL;
};

// A printout that cannot be written whole, the report's or the notes', is refused with the
// system's reason, and nothing is left in the folder, under the printout's name or beside it.
TEST_F(PdfPrintTest, APrintoutThatCannotBeWrittenWholeIsRefusedAndLeavesNoFile) {
    for (bool selection : {false, true}) {
        ui::Printer p;
        std::string what;
        {
            SmallFilesOnly full;
            try {
                if (selection) {
                    ui::RichTextBox notes;
                    notes.SetText("Subject was calm.");
                    notes.SelPrint(p);
                } else {
                    p.Print("Test Report");
                    p.NewPage();
                    p.Orientation = ui::orientation::Landscape;
                    p.Print("Graphs");
                    p.EndDoc();
                }
            } catch (const platform::basic::Error& e) {
                what = e.what();
            }
        }
        EXPECT_NE(what.find((dir.path / "Printout ").string()), std::string::npos) << "printed whole: " << what;
        EXPECT_TRUE(what.ends_with(std::string(".pdf: ") + std::strerror(EFBIG))) << what;
        EXPECT_TRUE(fs::is_empty(dir.path)) << fs::directory_iterator(dir.path)->path();
        EXPECT_TRUE(p.last_outcome().file.empty());
    }
}

TEST(QtTrayService, WithoutATrayTheActionsGoOnTheMainWindow) {
    qt_app();
    ui::FakeEventLoop loop;
    ui::set_event_loop(&loop);
    QMainWindow main;
    main.menuBar()->addMenu("&File");
    QtTrayService service;
    service.pretend_no_tray(true);
    service.set_fallback_window(&main);
    EXPECT_FALSE(service.available());
    {
        ui::TrayIcon tray;
        tray.ToolTipText = "Tavrix PRO!";
        service.attach(tray);
        QMenu* menu = nullptr;
        for (QAction* a : main.menuBar()->actions())
            if (a->menu() && a->text() == "Tray") menu = a->menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        int restores = 0, homes = 0;
        tray.Click.connect([&] { ++restores; });
        tray.DblClick.connect([&] { ++homes; });
        menu->actions().at(0)->trigger();
        menu->actions().at(1)->trigger();
        EXPECT_EQ(restores, 1);
        EXPECT_EQ(homes, 1);
        // A handler that fails is reported like any other; it does not unwind into Qt.
        std::vector<std::string> reported;
        ui::set_error_reporter([&](const std::string& where, const std::string&) { reported.push_back(where); });
        tray.Click.connect([] { platform::basic::raise(platform::basic::err::InvalidPropertyValue); });
        menu->actions().at(0)->trigger();
        ui::set_error_reporter({});
        EXPECT_EQ(restores, 2);
        EXPECT_EQ(reported, (std::vector<std::string>{"TrayIcon1.Restore"}));
        tray.FlashEnabled = true;
        loop.advance(1500);
        EXPECT_TRUE(tray.showing_flash());
    }
    QCoreApplication::processEvents();  // the follower goes with its icon
    ui::set_event_loop(nullptr);
}

}  // namespace
}  // namespace platform::qt
