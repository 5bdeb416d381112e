// TVXthr.ini as the program loads it at start, then its text as it would be written.
#include "fuzz/fuzz_support.h"
#include "programstate/main_state.h"
#include "programstate/thresholds_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv_fuzz::put_file(qv_fuzz::scratch() / programstate::kThresholdsFileName, data, size);
    programstate::load_thresholds(qv_fuzz::scratch());
    programstate::thresholds_file_text(programstate::state().thresholds);
    return 0;
}
