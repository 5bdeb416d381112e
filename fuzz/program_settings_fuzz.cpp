// TavrixPro.ini as the program loads it at start, then its text as it would be written.
#include "fuzz/fuzz_support.h"
#include "programstate/program_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv_fuzz::put_file(qv_fuzz::scratch() / programstate::kProgramSettingsFileName, data, size);
    const auto load = programstate::load_program_settings(qv_fuzz::scratch());
    programstate::program_settings_text(load.settings);
    programstate::sound_card_name(load.settings.sound_card);
    return 0;
}
