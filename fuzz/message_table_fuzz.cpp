// TVXcol.INI, the message table, as the main window reads it, then shown in its
// editor grid and looked up as the test run looks each decision up. Any colour text
// is some colour: a look-up that raises is a finding.
#include "fuzz/fuzz_support.h"
#include "mainwindow/message_table.h"
#include "platform/ui/flex_grid.h"
#include "testrun/msg_look.h"
#include "testrun/test_run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv_fuzz::put_file(qv_fuzz::scratch() / mainwindow::kMessageTableFileName, data, size);
    const auto read = mainwindow::read_message_table(qv_fuzz::scratch());
    if (read.outcome == mainwindow::MessageTableRead::Outcome::Read) {
        platform::ui::FlexGrid grid;
        grid.Rows = 19;
        grid.Cols = 3;
        qv_fuzz::refusal_ok([&] { mainwindow::fill_message_grid(read.table, grid); });
    }
    if (read.outcome == mainwindow::MessageTableRead::Outcome::Read ||
        read.outcome == mainwindow::MessageTableRead::Outcome::Partial) {
        testrun::state().MsgTable = read.table;
        for (int16_t code = -4; code < testrun::MessageTable::kRows; ++code) {
            platform::basic::Variant colour;
            testrun::GetMsgLook(platform::basic::Variant(code), colour);
        }
    }
    return 0;
}
