#include "platform/ui/fake_message_box.h"

#include <stdexcept>

namespace platform::ui {

FakeMessageBox::FakeMessageBox() { set_message_box_service(this); }

FakeMessageBox::~FakeMessageBox() {
    if (message_box_service() == this) set_message_box_service(nullptr);
}

int16_t FakeMessageBox::show(const std::string& prompt, int32_t buttons, const std::string& title) {
    shown_.push_back(Shown{prompt, buttons, title});
    if (hook_) hook_(shown_.back());
    if (answers_.empty()) return default_answer(buttons);
    const int16_t a = answers_.front();
    answers_.pop_front();
    for (int16_t n = 0; n < button_count(buttons); ++n)
        if (answer_of_button(buttons, n) == a) return a;
    throw std::logic_error("scripted answer " + std::to_string(a) + " is not a button of box \"" + prompt + "\"");
}

}  // namespace platform::ui
