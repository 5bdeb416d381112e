// Toolbar: buttons with a key, caption, picture from an image list and tool tip. A click on
// an enabled button raises ButtonClick with it; a check button flips its Value first. The
// toolbar also holds other controls (a text box sitting on it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_list.h"
#include "platform/ui/visual_control.h"

namespace platform::ui {

namespace tbrstyle {
constexpr int16_t Default = 0;
constexpr int16_t Check = 1;
constexpr int16_t ButtonGroup = 2;
constexpr int16_t Separator = 3;
constexpr int16_t Placeholder = 4;
}  // namespace tbrstyle

struct ToolButton {
    int32_t Index = 0;  // 1-based
    std::string Key;
    std::string Caption;
    std::string ToolTipText;
    int16_t Style = tbrstyle::Default;
    std::string Image;  // key in the image list ("" none)
    bool Enabled = true;
    bool Visible = true;
    bool Value = false;  // pressed (check and group buttons)
    std::string Tag;
};

class Toolbar : public VisualControl {
public:
    explicit Toolbar(std::string name = "Toolbar1", int16_t index = kNoIndex);
    const char* kind() const override { return "Toolbar"; }

    // The Buttons collection. A key already used raises 35602.
    ToolButton& Add(const std::string& key = {}, const std::string& caption = {}, int16_t style = tbrstyle::Default,
                    const std::string& image = {}, int32_t index = -1);
    void Remove(const std::string& key);
    int32_t Count() const { return int32_t(buttons_.size()); }
    ToolButton& Item(const std::string& key) const;  // 35601 unknown
    ToolButton& Item(int32_t index) const;           // 1-based; 35600 outside
    const std::vector<std::unique_ptr<ToolButton>>& buttons() const { return buttons_; }
    // After changing a button's fields in place.
    void buttons_changed() { property_changed("Buttons"); }

    void SetImageList(ImageList* images);
    ImageList* image_list() const { return images_; }

    Event<ToolButton&> ButtonClick;

    void user_click_button(const std::string& key);

private:
    void renumber();
    std::vector<std::unique_ptr<ToolButton>> buttons_;
    ImageList* images_ = nullptr;
    ScopedConnection images_gone_;
};

}  // namespace platform::ui
