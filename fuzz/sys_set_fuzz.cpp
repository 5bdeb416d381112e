// TVX.INI, the settings record, as the main window reads it, then its bytes as
// the window writes it back.
#include "fuzz/fuzz_support.h"
#include "mainwindow/sys_set_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv_fuzz::put_file(qv_fuzz::scratch() / mainwindow::kSysSetFileName, data, size);
    const auto read = mainwindow::read_sys_set(qv_fuzz::scratch());
    qv_fuzz::refusal_ok([&] { mainwindow::sys_set_bytes(read.record); });
    return 0;
}
