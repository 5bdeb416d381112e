// A WAVE file as the player takes it: its description, then the conversion to
// the player's own format.
#include "fuzz/fuzz_support.h"
#include "platform/convert/wave_convert.h"
#include "platform/convert/wave_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = qv_fuzz::put_file(qv_fuzz::scratch() / "source.wav", data, size);
    qv_fuzz::refusal_ok([&] {
        platform::convert::read_wave_info(path);
        platform::convert::convert_to_player_format(path, qv_fuzz::scratch() / "converted.wav");
    });
    return 0;
}
