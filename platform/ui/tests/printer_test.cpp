#include <gtest/gtest.h>

#include <functional>

#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/ui/fake_print_service.h"
#include "platform/ui/printer.h"

namespace platform::ui {
namespace {

using platform::basic::testing::error_of;

TEST(Printer, ReportThenGraphPageWithOrientationPerPage) {
    FakePrintService svc;
    Printer p;
    const PageMetrics m = svc.page_metrics();
    // The printed report: a portrait page of text, then a landscape page of graphs.
    p.Orientation = orientation::Portrait;
    EXPECT_FLOAT_EQ(p.ScaleWidth(), m.printable_width);
    p.FontName = "Arial";
    p.FontSize = 16;
    p.FontBold = true;
    p.Print("");
    p.Print("Report");
    EXPECT_FLOAT_EQ(p.CurrentY(), 2 * p.TextHeight("X"));
    p.NewPage();
    EXPECT_EQ(p.CurrentY(), 0);
    p.Orientation = orientation::Landscape;  // before anything is drawn on the new page
    EXPECT_FLOAT_EQ(p.ScaleWidth(), m.printable_height);
    EXPECT_FLOAT_EQ(p.ScaleHeight(), m.printable_width);
    p.Print("Graphs");
    p.DrawWidth = 5;
    p.ForeColor = RGB(125, 0, 0);
    p.Line(400, 850, 400 + p.ScaleWidth() - 1000, 850);
    p.Orientation = orientation::Portrait;  // drawn on already: the page stays landscape
    const PrintOutcome out = p.EndDoc();
    EXPECT_TRUE(out.on_printer);

    ASSERT_EQ(svc.jobs().size(), 1u);
    const auto& pages = svc.last().pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].orientation, orientation::Portrait);
    EXPECT_EQ(pages[1].orientation, orientation::Landscape);
    EXPECT_FLOAT_EQ(pages[1].metrics.printable_width, m.printable_height);
    ASSERT_EQ(pages[0].ops.size(), 2u);
    EXPECT_EQ(pages[0].ops[1].text, "Report");
    EXPECT_TRUE(pages[0].ops[1].font.bold);
    const DrawOp& line = pages[1].ops.at(1);
    EXPECT_EQ(line.kind, DrawKind::Line);
    EXPECT_EQ(line.width, 5);
    EXPECT_EQ(line.colour, RGB(125, 0, 0));
    EXPECT_FLOAT_EQ(line.tx2, m.printable_height - 600);
    // After the document the printer is back to a new portrait page 1.
    EXPECT_EQ(p.Page(), 1);
    EXPECT_FLOAT_EQ(p.ScaleWidth(), m.printable_width);
}

TEST(Printer, EmptyLastPageIsLeftOutAndLongTextFlowsOnANewPage) {
    FakePrintService svc;
    PageMetrics m;
    m.printable_height = 1000;
    svc.set_metrics(m);
    Printer p;
    p.FontSize = 10;  // 240 twips a line in the estimate
    p.Print("report");
    p.NewPage();
    p.EndDoc();
    EXPECT_EQ(svc.last().pages.size(), 1u);

    for (int i = 0; i < 5; ++i) p.Print("line " + std::to_string(i));
    p.EndDoc();
    ASSERT_EQ(svc.last().pages.size(), 2u);
    EXPECT_EQ(svc.last().pages[0].ops.size(), 4u);
    EXPECT_EQ(svc.last().pages[1].ops.at(0).text, "line 4");
    EXPECT_EQ(svc.last().pages[1].ops.at(0).ty1, 0);

    // Nothing drawn: nothing is sent.
    p.EndDoc();
    EXPECT_EQ(svc.jobs().size(), 2u);
}

TEST(Printer, NoPrinterTellsWhereThePdfWentAndFailuresRaise) {
    {
        FakePrintService svc;
        svc.no_printer("/tmp/out/Printout.pdf");
        Printer p;
        p.Print("x");
        const PrintOutcome out = p.EndDoc();
        EXPECT_FALSE(out.on_printer);
        EXPECT_EQ(out.file, "/tmp/out/Printout.pdf");
        EXPECT_EQ(p.last_outcome().file, out.file);
        svc.fail_next();
        p.Print("y");
        EXPECT_EQ(error_of([&] { p.EndDoc(); }), 482);
        p.Print("z");  // the failed document is gone; a new one starts
        p.EndDoc();
        EXPECT_EQ(svc.last().pages.at(0).ops.size(), 1u);
    }
    Printer p;  // no service at all
    EXPECT_EQ(error_of([&] { p.Print("x"); }), 482);
    EXPECT_EQ(error_of([&] { p.EndDoc(); }), 482);
    EXPECT_EQ(error_of([&] { p.Orientation = 3; }), 380);
}

}  // namespace
}  // namespace platform::ui
