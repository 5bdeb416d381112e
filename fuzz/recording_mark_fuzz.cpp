// A recording's mark (Temp.wav.open) as the start finds it, and its test's date made a
// file name's stamp.
#include "fuzz/fuzz_support.h"
#include "testrun/recording_mark.h"
#include "testrun/recording_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv_fuzz::put_file(testrun::recording_mark(qv_fuzz::scratch() / testrun::kTempRecordingName), data, size);
    for (const testrun::RecordingMark& m : testrun::marks_in(qv_fuzz::scratch()))
        testrun::file_stamp_of_test_time(m.test_time);
    return 0;
}
