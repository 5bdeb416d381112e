/*
 * Lists database entries as keyed tree nodes and turns keys and tags back into slot numbers.
 * list_database empties both controls and hands each used slot to list_slot, which makes the case
 * node first because the entry's node is hung on its key.
 */
#include "testdb/database_tree.h"

#include "platform/basic/error.h"
#include "platform/basic/resume_next.h"

namespace testdb {

namespace ui = platform::ui;
using platform::basic::ResumeNext;

std::string entry_key(const TestRecord& r, int32_t slot) {
    return (r.is_recording() ? "WAV_" : "CAS_") + std::to_string(slot);
}

std::string case_key(const std::string& case_tag) { return "TAG_" + case_tag; }

int32_t slot_of_key(const std::string& key, const std::string& prefix) {
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return 0;
    int32_t slot = 0;
    for (size_t i = prefix.size(); i < key.size(); ++i) {
        const char c = key[i];
        // The bound is tested before the next digit is added, so a long row of digits cannot
        // overflow. With a last slot of 1000, "CAS_1001" leaves the loop as 1001 and gives 0.
        if (c < '0' || c > '9' || slot > TestDatabase::kLastSlot) return 0;
        slot = slot * 10 + (c - '0');
    }
    return slot <= TestDatabase::kLastSlot ? slot : 0;
}

int32_t slot_of_tag(const std::string& tag) {
    // For a tag of digits only this is npos, and substr takes the whole tag. An empty tag leaves
    // "#" alone, which gives 0.
    const size_t digits = tag.find_first_not_of("0123456789");
    return slot_of_key("#" + tag.substr(0, digits), "#");
}

void list_slot(ui::TreeView& tree, ui::ComboBox& tags, const TestRecord& r, int32_t slot) {
    ResumeNext rn;
    bool new_tag = false;
    // A taken key raises 35602: the tag is listed already.
    rn.step([&] {
        tree.Add({}, ui::tvw::Last, case_key(r.CaseTag), r.CaseTag, treeimage::Case, treeimage::Case);
        new_tag = true;
    });
    // Tied to the new case node, so a tag shared by several entries is put in the list once.
    if (new_tag) rn.step([&] { tags.AddItem(r.CaseTag); });
    const int16_t image = r.is_recording() ? treeimage::Recording : treeimage::Test;
    rn.step([&] {
        tree.Add(case_key(r.CaseTag), ui::tvw::Child, entry_key(r, slot), r.Subject + " " + r.TestTime, image, image);
    });
}

void list_database(ui::TreeView& tree, ui::ComboBox& tags, const TestDatabase& db) {
    ResumeNext rn;
    rn.step([&] { tags.Clear(); });
    rn.step([&] { tree.Clear(); });
    for (int32_t s = 1; s <= TestDatabase::kLastSlot; ++s)
        if (!db[s].is_free()) list_slot(tree, tags, db[s], s);
}

}  // namespace testdb
