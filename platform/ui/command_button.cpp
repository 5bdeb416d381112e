#include "platform/ui/command_button.h"

namespace platform::ui {

CommandButton::CommandButton(std::string name, int16_t index)
    : VisualControl(name, index),
      Caption(*this, "Caption", name),
      Value(*this, "Value", false),
      Default(*this, "Default", false),
      Cancel(*this, "Cancel", false),
      Style(*this, "Style", 0),
      Picture(*this, "Picture", std::string()) {
    Value.on_after([this] {
        if (!Value()) return;
        // Back to false first: a handler that presses the button again runs again.
        Value.store(false);
        Click();
    });
}

}  // namespace platform::ui
