/*
 * Prints the report text and, where there are graphs to show, a graph page as one document. The
 * tag of Label10 decides the layout: empty means that no database entry is selected, otherwise it
 * leads to the entry's slot. The drawing steps run under one ResumeNext, so a failed step costs
 * only its own output. EndDoc is caught separately, because its result decides what the user is
 * told.
 */
#include "testdb/printed_report.h"

#include "testdb/database_commands.h"
#include "testdb/database_host.h"
#include "testdb/database_texts.h"
#include "testdb/database_tree.h"
#include "platform/basic/resume_next.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/printer.h"

namespace testdb {

namespace {

using platform::basic::ResumeNext;
namespace ui = platform::ui;

constexpr const char* kSeparator = "=======================================";

// The title font: the report's font name, 16 pt, bold, italic, underlined. A selection of
// several fonts has no name; the printer then keeps its font.
void title_font(ResumeNext& rn, ui::Printer& p, const ui::RichTextBox& box) {
    rn.step([&] { p.FontName = box.SelFontName().value(); });
    // Apart from the font name, so that a missing name does not keep the size and style from being
    // set.
    rn.step([&] {
        p.FontSize = 16.0f;
        p.FontBold = true;
        p.FontItalic = true;
        p.FontUnderline = true;
    });
}

void body_font(ResumeNext& rn, ui::Printer& p) {
    rn.step([&] {
        p.FontItalic = false;
        p.FontUnderline = false;
        p.FontSize = 12.0f;
    });
}

// Splits at CR LF only and gives at least one line, even for empty text. A text that ends in CR LF
// gives an empty last line: "a\r\n" becomes "a" and "".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

}  // namespace

void print_report(TestDatabaseCommands& db) {
    DatabaseHost& w = db.host();
    mainform::MainForm& f = w.main_form();
    ResumeNext rn;
    ui::Printer* printer = nullptr;
    rn.step([&] { printer = &ui::printer(); });
    // Without a printer nothing is printed and nothing is told.
    if (!printer) return;
    ui::Printer& p = *printer;
    const std::string tag = f.Label10.Tag();
    const std::string date = f.LBL_DateTime.Caption();

    // The report page.
    rn.step([&] { p.Orientation = ui::orientation::Portrait; });
    title_font(rn, p, f.RTB1);
    rn.step([&] { p.Print(""); });
    rn.step([&] { p.Print(db_text(dbtext::ReportTitle)); });
    body_font(rn, p);
    rn.step([&] { p.Print(""); });
    if (tag.empty()) {
        rn.step([&] { p.Print(db_text(dbtext::DateLabel) + date); });
        rn.step([&] { p.Print(""); });
        rn.step([&] { p.Print(kSeparator); });
    }
    // The whole loop is one step, so an error at one line also drops the lines after it.
    rn.step([&] {
        for (const std::string& line : lines_of(f.RTB1.Text())) p.Print(line);
    });
    rn.step([&] { p.Print(""); });
    rn.step([&] { p.Print(kSeparator); });
    rn.step([&] { p.NewPage(); });

    // The graph page, unless the selected entry saved none.
    const int32_t slot = slot_of_tag(tag);
    // The test for slot 0 stands before the index, so GraphsSaved is read only for a slot that the
    // tag really names.
    const bool graph_page = tag.empty() || slot == 0 || db.TestDB()[slot].GraphsSaved != 0;
    if (graph_page) {
        title_font(rn, p, f.RTB1);
        rn.step([&] { p.Orientation = ui::orientation::Landscape; });
        rn.step([&] { p.Print(db_text(dbtext::GraphPageTitle)); });
        body_font(rn, p);
        rn.step([&] { p.Print(""); });
        if (!tag.empty()) {
            rn.step([&] {
                p.Print(db_text(dbtext::SubjectLabel) + db.TestDB()[slot].Subject + db_text(dbtext::TestedOn) + date);
            });
        }
        // The page is measured here, after the change to landscape, so the size fits the turned
        // page. A ScaleWidth of 15000 gives the graphs a width of 14000.
        rn.step([&] {
            f.MultiGraph1.PrintGraphs({}, 400, 850, p.ScaleWidth() - 1000, p.ScaleHeight() - 2500);
        });
    }
    rn.step([] { ui::DoEvents(); });

    // Only a document that was handed over is confirmed.
    ui::PrintOutcome out;
    std::string failure;
    try {
        out = p.EndDoc();
    } catch (const std::exception& e) {
        failure = e.what();
        rn.step([&] { p.KillDoc(); });  // the next print starts clean
    }
    // Done after success and failure alike, so that landscape is not carried into the next print.
    rn.step([&] { p.Orientation = ui::orientation::Portrait; });
    // The order matters: after an exception `out` still has its defaults and says nothing about
    // the print. Then come paper, a file, and last the case where EndDoc reported neither.
    if (!failure.empty()) {
        w.tell({db_text(dbtext::NotePrintFailed), db_text(dbtext::PrintFailed) + failure, programstate::UserNote::Box::Problem});
    } else if (out.on_printer) {
        rn.step([&] { f.LabelEffect1.Show_Flash(db_text(dbtext::Printed), 5, 1000); });
    } else if (!out.file.empty()) {
        w.tell({db_text(dbtext::NotePrintedToFile), db_text(dbtext::PrintedToFile) + out.file.string(),
                programstate::UserNote::Box::Information});
    } else {
        w.tell({db_text(dbtext::NotePrintFailed), db_text(dbtext::PrintFailed) + db_text(dbtext::NothingPrinted),
                programstate::UserNote::Box::Problem});
    }
}

}  // namespace testdb
