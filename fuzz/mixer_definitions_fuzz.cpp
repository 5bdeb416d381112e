// ExpMixDf.ini as the expert mixer loads it: the table of a file, checked against a card's
// strips; a table taken must write back to the bytes it came from.
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mixer/mixer_definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::optional<mixer::Definitions> defs = mixer::definitions_from_bytes(bytes);
    if (!defs) return 0;
    const std::vector<uint8_t> written = mixer::definitions_bytes(*defs);
    if (written.size() > bytes.size() || !std::equal(written.begin(), written.end(), bytes.begin())) std::abort();
    if (!mixer::definitions_accepted(*defs)) return 0;
    const std::vector<mixer::StripFacts> none;
    mixer::unset_unfit_entries(*defs, none);
    return 0;
}
