// The message table editor Pic_PNL(7): a click on a caption cell puts it into the edit box,
// typing there changes the cell, a click on a colour cell asks for a colour, and Close & Save
// takes the grid into the message table and writes TVXcol.INI.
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

std::string text(int32_t n) {
    try {
        return localisation::FR_EZLOC().EZloc1.SFind(n);
    } catch (const platform::basic::Error&) {
        return {};
    }
}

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

void MainWindow::Label13_Click() {
    testrun::MessageTable& table = testrun::state().MsgTable;
    ui::FlexGrid& g = form.Grid1;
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
        // The table holds the new rows already; the file keeps its old ones. The panel stays
        // so the user can try again.
        platform::ui::MsgBox(text(kTextColoursNotSaved) + " (" + e.what() + ")", platform::ui::msgbox::Exclamation,
                             text(2));
        return;
    }
    form.Pic_PNL(7).Visible = false;
}

}  // namespace mainwindow
