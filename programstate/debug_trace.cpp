/*
 * Edits the list of trace lines and calls tell after each change, when the line is already in or
 * gone; clearing an empty list tells nothing.
 */
#include "programstate/debug_trace.h"

#include "platform/basic/error.h"

namespace programstate {

void TraceList::AddItem(const std::string& text) {
    items_.push_back(text);
    tell(TraceChange::Added);
    while (ListCount() > kMaxLines) {
        items_.pop_front();
        tell(TraceChange::DroppedOldest);
    }
}

void TraceList::Clear() {
    if (items_.empty()) return;
    items_.clear();
    tell(TraceChange::Cleared);
}

const std::string& TraceList::List(int32_t index) const {
    // Negative indexes must be refused before the cast to size_t below.
    if (index < 0 || index >= ListCount()) platform::basic::raise(381, "Invalid property array index");
    return items_[static_cast<size_t>(index)];
}

}  // namespace programstate
