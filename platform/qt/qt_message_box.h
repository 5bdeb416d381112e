// Message boxes as QMessageBox, modal over the active window or over the window named as
// their owner; the loop keeps running.
#pragma once

#include "platform/ui/message_box.h"

namespace platform::qt {

class QtMessageBox : public platform::ui::MessageBoxService {
public:
    int16_t show(const std::string& prompt, int32_t buttons, const std::string& title) override;
    int16_t show_over(const platform::ui::Form& owner, const std::string& prompt, int32_t buttons,
                      const std::string& title) override;
};

}  // namespace platform::qt
