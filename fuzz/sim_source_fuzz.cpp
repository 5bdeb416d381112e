// A WAVE file as the simulated line input plays it: loaded, then a few blocks rendered, looping.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/audio/sim/sim_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = qv_fuzz::put_file(qv_fuzz::scratch() / "demo.wav", data, size);
    qv_fuzz::refusal_ok([&] {
        platform::audio::sim::WaveFileSource source(path.string(), true);
        std::vector<int16_t> block(2 * 1000);
        for (int i = 0; i < 3; ++i) source.render(block.data(), 1000);
    });
    return 0;
}
