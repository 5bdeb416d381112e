// MixerRestore.txt as the next start reads it: the entries a killed run left, put back on
// a simulated card left as the writes that run had under way left it. The card is given
// only values its controls can take, and the entries taken write back to a file that reads
// the same.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/mixer/mixer_layout.h"
#include "platform/mixer/mixer_restore.h"
#include "platform/mixer/mixer_restore_file.h"
#include "platform/mixer/sim/sim_mixer.h"

namespace {

namespace pm = platform::mixer;

// The simulated card, refusing nothing, that stops the run when a write breaks what every
// card is promised: one value per channel or item, within bounds, on/off as 0 or 1, a
// single-select list with exactly one item set, and no meter.
class CheckedCard : public pm::MixerCard {
public:
    explicit CheckedCard(pm::MixerCard& inner) : inner_(inner) {}
    const pm::MixerLayout& layout() const override { return inner_.layout(); }
    pm::MixerResult read(const pm::MixerControl& c, std::vector<int32_t>& values) override {
        return inner_.read(c, values);
    }
    pm::MixerResult write(const pm::MixerControl& c, const std::vector<int32_t>& values) override {
        const uint32_t klass = c.dwControlType & pm::control::ClassMask;
        if (klass == pm::control::ClassMeter || values.empty()) std::abort();
        int set = 0;
        for (const int32_t v : values) {
            const bool on_off = klass == pm::control::ClassList || klass == pm::control::ClassSwitch;
            if (on_off ? v != 0 && v != 1 : v < c.lMinimum || v > c.lMaximum) std::abort();
            set += v != 0;
        }
        if ((c.dwControlType == pm::control::Mux || c.dwControlType == pm::control::SingleSelect) && set != 1)
            std::abort();
        return inner_.write(c, values);
    }

private:
    pm::MixerCard& inner_;
};

class CheckedSystem : public pm::MixerSystem {
public:
    CheckedSystem() : checked_(sim_.card(0)) {}
    std::string name() const override { return "checked"; }
    uint32_t device_count() override { return 1; }
    pm::MixerCard* device(uint32_t index) override { return index == 0 ? &checked_ : nullptr; }
    pm::sim::SimMixerCard& card() { return sim_.card(0); }

private:
    pm::sim::SimMixerSystem sim_{pm::sim::SimVariant::Standard};
    CheckedCard checked_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(qv_fuzz::as_text(data, size));
    std::string problem;
    const auto entries = pm::restore_file_entries(text, problem);
    // Taken entries write back to a file that reads the same (names as the file holds them).
    auto expected = entries;
    for (auto& e : expected) {
        e.product = pm::restore_plain(e.product);
        e.name = pm::restore_plain(e.name);
    }
    std::string again_problem;
    if (pm::restore_file_entries(pm::restore_file_text(entries), again_problem) != expected || !again_problem.empty())
        std::abort();

    CheckedSystem system;
    for (const auto& e : entries) {
        if (e.device != 0) continue;
        try {
            system.card().set_values(e.id, e.next);  // the card as the killed run left it
        } catch (const std::exception&) {
        }
    }
    pm::set_mixer_system(&system);
    const auto file = qv_fuzz::put_file(qv_fuzz::scratch() / pm::kRestoreFileName, data, size);
    const pm::PutBack out = pm::put_back_from_file(file);
    pm::set_mixer_system(nullptr);
    if (out.restored + out.already_back + out.left_changed + out.other_card > int(entries.size())) std::abort();
    return 0;
}
