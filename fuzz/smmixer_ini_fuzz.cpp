// SMMixer.Ini as the simple mixer loads it: the kinds and the override a file holds, which
// its boxes then show. What a file gives, written back by "Save Setting", must read back
// the same and whole.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "mixer/simple_mixer_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto settings = mixer::simple_settings_from_bytes({data, size});
    if (!settings) return 0;
    // The boxes: a value from the file, or the box's default.
    std::array<std::string, mixer::kSimpleKinds> boxes;
    mixer::SimpleMixerSettings shown;
    for (size_t n = 0; n < mixer::kSimpleKinds; ++n) {
        const int32_t fallback = n < 2 ? int32_t(n) : int32_t((n - 2) % 10);
        shown.kinds[n] = settings->kinds[n].value_or(fallback);
        boxes[n] = std::to_string(*shown.kinds[n]);
    }
    shown.override_value = settings->override_value.value_or(0);
    const std::string text = mixer::simple_settings_text(boxes, *shown.override_value);
    const auto again = mixer::simple_settings_from_bytes(
        {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!again || !again->complete() || again->kinds != shown.kinds || again->override_value != shown.override_value)
        std::abort();
    return 0;
}
