// The message table editor Pic_PNL(7): a click on a caption cell puts it into the edit box,
// typing there changes the cell, a click on a colour cell asks for a colour, and Close & Save
// takes the grid into the message table and writes TVXcol.INI. A save that is refused asks
// whether to close the editor all the same, losing the edits.
#include "mainwindow/main_window.h"

#include "localisation/fr_ezloc.h"
#include "mainwindow/message_table.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/ui/message_box.h"
#include "testrun/test_run_state.h"

namespace mainwindow {

namespace {

constexpr int32_t kTextColoursNotSaved = 361;
constexpr int32_t kTextCloseWithoutSaving = 363;

std::string text(int32_t n) { return localisation::text_or_empty(n); }

}  // namespace

void MainWindow::wire_message_editor() {
    form.Grid1.Click.connect([this] { Grid1_Click(); });
    form.Txt_NewMsg.Change.connect([this] { Txt_NewMsg_Change(); });
    form.Label13.Click.connect([this] { Label13_Click(); });
}

void MainWindow::Grid1_Click() {
    platform::basic::ResumeNext rn;
    ui::FlexGrid& g = form.Grid1;
    int32_t row = 0, col = 0;
    rn.step([&] {
        row = g.Row();
        col = g.Col();
    });
    if (row < 1) return;
    if (col == 1) rn.step([&] { form.Txt_NewMsg.Text = g.Text(); });
    if (col == 2) {
        // A Cancel leaves the cell as it was.
        form.CMDLG1.CancelError = true;
        bool chosen = false;
        rn.step([&] {
            form.CMDLG1.ShowColor();
            chosen = true;
        });
        if (chosen) rn.step([&] { g.SetText(std::to_string(form.CMDLG1.Color())); });
    }
}

void MainWindow::Txt_NewMsg_Change() {
    ui::FlexGrid& g = form.Grid1;
    if (g.Row() >= 1 && g.Col() == 1) g.SetText(form.Txt_NewMsg.Text());
}

bool MainWindow::message_table_edited() {
    if (table_before_refused_save_) return true;  // the table holds rows the file does not
    const testrun::MessageTable& table = testrun::state().MsgTable;
    const ui::FlexGrid& g = form.Grid1;
    for (int32_t i = 1; i <= 18 && i < g.Rows(); ++i)
        if (g.TextMatrix(i, 1) != table.caption(i) || g.TextMatrix(i, 2) != table.colour(i)) return true;
    return false;
}

void MainWindow::Label13_Click() {
    testrun::MessageTable& table = testrun::state().MsgTable;
    ui::FlexGrid& g = form.Grid1;
    const testrun::MessageTable before = table;
    // Cell by cell through the current cell, so the editor opens again on the last colour.
    for (int32_t i = 1; i <= 18; ++i) {
        g.Row = i;
        g.Col = 1;
        table.caption(i) = g.Text();
        g.Col = 2;
        table.colour(i) = g.Text();
    }
    try {
        write_message_table(platform::basic::program_folder(), table);
    } catch (const platform::basic::Error& e) {
        // The table holds the new rows already; the file keeps its old ones. The rows the
        // table held before the first refused save are what closing without saving puts back.
        if (!table_before_refused_save_) table_before_refused_save_ = before;
        const std::string refused = text(kTextColoursNotSaved) + " (" + e.what() + ").";
        tell({{}, refused});  // the error stream and the debug trace; the box asks below
        namespace mb = platform::ui::msgbox;
        if (platform::ui::MsgBox(form, refused + text(kTextCloseWithoutSaving), mb::YesNo | mb::Exclamation | mb::DefaultButton2,
                                 text(2)) != mb::Yes)
            return;
        table = *table_before_refused_save_;
        fill_message_grid(table, g);
    }
    table_before_refused_save_.reset();
    form.Pic_PNL(7).Visible = false;
}

}  // namespace mainwindow
