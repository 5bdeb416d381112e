// qmixer.ini: every setting the mixer library looks up, by the private-profile rules.
#include "fuzz/fuzz_support.h"
#include "platform/profile/private_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The look-up takes a path rather than bytes, so the input must be on disk first.
    const auto path = qv_fuzz::put_file(qv_fuzz::scratch() / "qmixer.ini", data, size);
    static const char* const keys[][2] = {
        {"DEVICE", "DEVICE"},      {"DESTINATION", "SPEAKERS"}, {"DESTINATION", "WAVEIN"},
        {"LINES", "AUXILIARY"},    {"LINES", "LINEIN"},         {"LINES", "WAVEOUT"},
        {"LINES", "MICROPHONE"},
    };
    // Each pair is section, then key, with 7 as the default for an absent key. Results are dropped
    // and no refusal is caught here, so an exception from a look-up ends the run.
    for (const auto& k : keys) platform::profile::get_private_profile_int(k[0], k[1], 7, path);
    return 0;
}
