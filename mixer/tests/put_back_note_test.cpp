/*
 * Checks how put_back_note_text turns the counts and the problem text of a PutBack into one
 * message, where a count of zero adds no sentence and the sentences keep a fixed order with a
 * space between them.
 */
#include "mixer/put_back_note.h"

#include <gtest/gtest.h>

namespace mixer {
namespace {

TEST(PutBackNoteTest, EachCountIsToldInTheSingularForOneAndThePluralOtherwise) {
    struct Case {
        int count;
        const char* restored;
        const char* left_changed;
        const char* other_card;
    };
    // The number changes the verbs and pronouns as well as the noun, as in "is left as it is"
    // against "are left as they are", so each sentence is spelled out whole. Zero must give an
    // empty text.
    for (const Case& c : {
             Case{0, "", "", ""},
             Case{1, "The sound card's mixer was left changed by an earlier run; 1 of its settings was put back.",
                  "1 mixer setting an earlier run left changed was changed again since and is left as it is.",
                  "The mixer restore file named another sound card; 1 of its entries was skipped."},
             Case{2, "The sound card's mixer was left changed by an earlier run; 2 of its settings were put back.",
                  "2 mixer settings an earlier run left changed were changed again since and are left as they are.",
                  "The mixer restore file named another sound card; 2 of its entries were skipped."},
         }) {
        SCOPED_TRACE(c.count);
        platform::mixer::PutBack p;
        p.restored = c.count;
        EXPECT_EQ(put_back_note_text(p), c.restored);
        // Clearing the whole struct leaves one count set at a time; a leftover count would add its
        // own sentence to the text.
        p = {};
        p.left_changed = c.count;
        EXPECT_EQ(put_back_note_text(p), c.left_changed);
        p = {};
        p.other_card = c.count;
        EXPECT_EQ(put_back_note_text(p), c.other_card);
    }
}

TEST(PutBackNoteTest, TheSentencesFollowOneAnotherAndAlreadyBackControlsAreNotTold) {
    platform::mixer::PutBack p;
    p.restored = 3;
    // No other count here is 4, so it would stand out if the text told it.
    p.already_back = 4;
    p.left_changed = 1;
    p.other_card = 2;
    // The problem is given without a full stop; the text adds the "Mixer restore: " lead and the
    // stop.
    p.problem = "MixerRestore.txt could not be removed";
    EXPECT_EQ(put_back_note_text(p),
              "The sound card's mixer was left changed by an earlier run; 3 of its settings were put back. "
              "1 mixer setting an earlier run left changed was changed again since and is left as it is. "
              "The mixer restore file named another sound card; 2 of its entries were skipped. "
              "Mixer restore: MixerRestore.txt could not be removed.");
    p = {};
    p.already_back = 5;
    EXPECT_EQ(put_back_note_text(p), "");
}

}  // namespace
}  // namespace mixer
