/*
 * Holds the items of a list control with one number beside each, and keeps the selection on the
 * same item while others come and go. Assigning ListIndex runs the range check and then
 * selection_changed, if the index differs from last_index_. The editing methods adjust ListIndex
 * and last_index_ together instead, then report "List" to the owner.
 */
#include "platform/ui/list_items.h"

#include <algorithm>
#include <cctype>

#include "platform/basic/error.h"

namespace platform::ui {

namespace {
bool less_blind(const std::string& a, const std::string& b) {
    // The characters are compared as unsigned because std::tolower is undefined for negative
    // values other than EOF.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}
}  // namespace

ListItems::ListItems(VisualControl& owner) : ListIndex(owner, "ListIndex", -1), Sorted(owner, "Sorted", false), owner_(owner) {
    ListIndex.on_check([this](int32_t& v) {
        if (v < -1 || v >= ListCount()) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    });
    ListIndex.on_after([this] {
        if (ListIndex() == last_index_) return;
        // Recorded before the call, so a handler that assigns ListIndex again is compared with the
        // new selection.
        last_index_ = ListIndex();
        selection_changed();
    });
}

void ListItems::check_index(int32_t index) const {
    if (index < 0 || index >= ListCount()) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
}

void ListItems::AddItem(const std::string& item, int32_t index) {
    // An index equal to ListCount is allowed here and means the end, unlike in check_index. The
    // test precedes any change, so a refused call leaves the list as it was.
    if (index < -1 || index > ListCount()) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    std::size_t at;
    // An explicit index wins over Sorted. The sorted search relies on the items already being in
    // order and puts an equal text after those present: "PEAR" added to "apple", "Pear" goes to 2.
    if (index >= 0)
        at = std::size_t(index);
    else if (Sorted())
        at = std::size_t(std::upper_bound(items_.begin(), items_.end(), item, less_blind) - items_.begin());
    else
        at = items_.size();
    items_.insert(items_.begin() + std::ptrdiff_t(at), item);
    // data_ runs parallel to items_, so each insertion or removal must be made in both at the same
    // place.
    data_.insert(data_.begin() + std::ptrdiff_t(at), 0);
    new_index_ = int32_t(at);
    // The selected item keeps its selection when an item goes in before it.
    if (ListIndex() >= int32_t(at)) {
        // With item 2 selected, an insertion at 1 or at 2 moves the selection to 3. With none
        // selected, -1 is below any position and stays.
        ListIndex.store(ListIndex() + 1);
        last_index_ = ListIndex();
    }
    owner_.property_changed("List");
}

void ListItems::RemoveItem(int32_t index) {
    check_index(index);
    items_.erase(items_.begin() + index);
    data_.erase(data_.begin() + index);
    if (ListIndex() == index) {
        // Removing the selected item leaves nothing selected; removing one before it shifts the
        // index down by one, from 3 to 2 for example.
        ListIndex.store(-1);
        last_index_ = -1;
    } else if (ListIndex() > index) {
        ListIndex.store(ListIndex() - 1);
        last_index_ = ListIndex();
    }
    owner_.property_changed("List");
}

void ListItems::Clear() {
    items_.clear();
    data_.clear();
    ListIndex.store(-1);
    last_index_ = -1;
    new_index_ = -1;
    owner_.property_changed("List");
}

const std::string& ListItems::List(int32_t index) const {
    // The result is a reference, so the empty text must outlive the call. A reference to a real
    // item holds only until the list is changed.
    static const std::string none;
    // Reading past the end gives an empty text, as the list controls do.
    if (index < 0 || index >= ListCount()) {
        // Index -1 is let through as empty, which lets ListBox::Text read List(ListIndex()) with
        // nothing selected.
        if (index < -1) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
        return none;
    }
    return items_[std::size_t(index)];
}

void ListItems::SetList(int32_t index, const std::string& item) {
    check_index(index);
    items_[std::size_t(index)] = item;
    owner_.property_changed("List");
}

int32_t ListItems::ItemData(int32_t index) const {
    check_index(index);
    return data_[std::size_t(index)];
}

void ListItems::SetItemData(int32_t index, int32_t value) {
    check_index(index);
    data_[std::size_t(index)] = value;
}

}  // namespace platform::ui
