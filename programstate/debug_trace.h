// The debug trace window Fr_DBG and its list List1. The window is loaded, hidden, by the
// first reference to its list; showing it belongs to the main window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace programstate {

class TraceList {
public:
    // The list keeps at most this many lines: a trace left on for hours must not grow
    // without end. When full, the oldest quarter goes.
    static constexpr size_t kMaxLines = 10000;

    // Appends text as the last line (the list is unsorted).
    void AddItem(const std::string& text) {
        if (items_.size() >= kMaxLines) items_.erase(items_.begin(), items_.begin() + kMaxLines / 4);
        items_.push_back(text);
    }
    void Clear() { items_.clear(); }
    int32_t ListCount() const { return static_cast<int32_t>(items_.size()); }
    // Line index 0..ListCount-1; raises 381 (invalid property array index) otherwise.
    const std::string& List(int32_t index) const;
    const std::vector<std::string>& items() const { return items_; }

    // A double click on the list clears it.
    void DblClick() { Clear(); }

private:
    std::vector<std::string> items_;
};

class DebugTraceWindow {
public:
    static constexpr const char* kCaption = "Debug View (Event Trace)";

    // Referring to the list loads the window (hidden) when it is not loaded.
    TraceList& List1() {
        loaded_ = true;
        return list_;
    }
    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }
    void set_visible(bool v) {
        loaded_ = loaded_ || v;
        visible_ = v;
    }
    // Unloading drops the window and its lines.
    void Unload() {
        list_.Clear();
        loaded_ = false;
        visible_ = false;
    }

private:
    TraceList list_;
    bool loaded_ = false;
    bool visible_ = false;
};

}  // namespace programstate
