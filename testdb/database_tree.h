// The database tree TreeView1 and the save panel's case-tag list Combo1: one case node per
// case tag ("TAG_" & tag, image 1), under it one node per entry ("CAS_" & slot, image 2, or
// "WAV_" & slot, image 3, for a recording), text Subject & " " & TestTime. A case tag goes
// into Combo1 when its case node is made.
#pragma once

#include <cstdint>
#include <string>

#include "testdb/test_database.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/tree_view.h"

namespace testdb {

namespace treeimage {
constexpr int16_t Case = 1;
constexpr int16_t Test = 2;
constexpr int16_t Recording = 3;
}  // namespace treeimage

// "CAS_7", "WAV_1000", "TAG_" & tag.
std::string entry_key(const TestRecord& r, int32_t slot);
std::string case_key(const std::string& case_tag);
// The slot of an entry key ("CAS_12" gives 12), 0 for any other key.
int32_t slot_of_key(const std::string& key, const std::string& prefix);

// The slot a selected-entry tag names by its leading digits ("12W" gives 12), 0 for none.
int32_t slot_of_tag(const std::string& tag);

// Lists slot k; each step that fails (a case node that is there already) is skipped.
void list_slot(platform::ui::TreeView& tree, platform::ui::ComboBox& tags, const TestRecord& r, int32_t slot);
// Empties the tree and the list and lists every used slot 1..1000 in order.
void list_database(platform::ui::TreeView& tree, platform::ui::ComboBox& tags, const TestDatabase& db);

}  // namespace testdb
