// TVXcol.INI, the message table, as the main window reads it, then shown in its
// editor grid.
#include "fuzz/fuzz_support.h"
#include "mainwindow/message_table.h"
#include "platform/ui/flex_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv_fuzz::put_file(qv_fuzz::scratch() / mainwindow::kMessageTableFileName, data, size);
    const auto read = mainwindow::read_message_table(qv_fuzz::scratch());
    if (read.outcome == mainwindow::MessageTableRead::Outcome::Read) {
        platform::ui::FlexGrid grid;
        grid.Rows = 19;
        grid.Cols = 3;
        qv_fuzz::refusal_ok([&] { mainwindow::fill_message_grid(read.table, grid); });
    }
    return 0;
}
