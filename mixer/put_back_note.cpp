/*
 * Turns the counts of a mixer put-back into one note, its sentences in a fixed order: put back,
 * left as changed since, other card, problem. A count of 0 and an empty problem add nothing.
 */
#include "mixer/put_back_note.h"

namespace mixer {

namespace {

// The blank goes in front of a second or later sentence, so a note does not start with one.
void add(std::string& note, const std::string& sentence) { note += (note.empty() ? "" : " ") + sentence; }

}  // namespace

std::string put_back_note_text(const platform::mixer::PutBack& p) {
    std::string note;
    if (p.restored > 0)
        add(note, "The sound card's mixer was left changed by an earlier run; " + std::to_string(p.restored) +
                      (p.restored == 1 ? " of its settings was put back." : " of its settings were put back."));
    if (p.left_changed > 0)
        add(note, std::to_string(p.left_changed) +
                      (p.left_changed == 1 ? " mixer setting an earlier run left changed was changed again since and "
                                             "is left as it is."
                                           : " mixer settings an earlier run left changed were changed again since "
                                             "and are left as they are."));
    if (p.other_card > 0)
        add(note, "The mixer restore file named another sound card; " + std::to_string(p.other_card) +
                      (p.other_card == 1 ? " of its entries was skipped." : " of its entries were skipped."));
    // The full stop is added here, so problem is expected without one.
    if (!p.problem.empty()) add(note, "Mixer restore: " + p.problem + ".");
    return note;
}

}  // namespace mixer
