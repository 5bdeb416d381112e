// Tab strip: tabs numbered from 1 with a key and caption; one is selected. Selecting another
// tab, by code or by the user, raises Click; the tab already selected raises nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/visual_control.h"

namespace platform::ui {

struct Tab {
    int32_t Index = 0;  // 1-based
    std::string Key;
    std::string Caption;
    std::string ToolTipText;
    std::string Tag;
};

class TabStrip : public VisualControl {
public:
    explicit TabStrip(std::string name = "TabStrip1", int16_t index = kNoIndex);
    const char* kind() const override { return "TabStrip"; }

    // The Tabs collection; the first tab added is selected. A key already used raises 35602.
    Tab& Add(const std::string& key = {}, const std::string& caption = {}, int32_t index = -1);
    void Remove(int32_t index);
    void Clear();
    int32_t Count() const { return int32_t(tabs_.size()); }
    Tab& Item(int32_t index) const;           // 35600 outside
    Tab& Item(const std::string& key) const;  // 35601 unknown
    const std::vector<std::unique_ptr<Tab>>& tabs() const { return tabs_; }

    Tab* SelectedItem() const { return selected_; }
    // Selects by index and raises Click when the selection changes.
    void Select(int32_t index);

    void user_select(int32_t index);

private:
    void renumber();
    std::vector<std::unique_ptr<Tab>> tabs_;
    Tab* selected_ = nullptr;
};

}  // namespace platform::ui
