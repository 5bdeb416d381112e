// The item list shared by list boxes and combo boxes: AddItem, RemoveItem, Clear, List(i),
// ListCount, ListIndex, ItemData, Sorted (case-blind order of insertion).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/visual_control.h"

namespace platform::ui {

class ListItems {
public:
    explicit ListItems(VisualControl& owner);
    virtual ~ListItems() = default;

    Prop<int32_t> ListIndex;  // -1 none, else 0..ListCount-1; outside is refused with 380
    Prop<bool> Sorted;

    // index -1 adds at the end, or at the sorted place when Sorted is set.
    void AddItem(const std::string& item, int32_t index = -1);
    void RemoveItem(int32_t index);
    void Clear();
    const std::string& List(int32_t index) const;
    void SetList(int32_t index, const std::string& item);
    int32_t ListCount() const { return int32_t(items_.size()); }
    int32_t ItemData(int32_t index) const;
    void SetItemData(int32_t index, int32_t value);
    int32_t NewIndex() const { return new_index_; }

    const std::vector<std::string>& items() const { return items_; }

protected:
    // The selection changed (by code or by the user): a list box raises Click.
    virtual void selection_changed() = 0;

private:
    void check_index(int32_t index) const;
    VisualControl& owner_;
    std::vector<std::string> items_;
    std::vector<int32_t> data_;
    int32_t new_index_ = -1;
    int32_t last_index_ = -1;
};

}  // namespace platform::ui
