/*
 * Both ways of showing a box meet in answer_box, which records the box, runs the hook, then takes
 * the next scripted answer, or the default button when the script is empty.
 */
#include "platform/ui/fake_message_box.h"

#include <stdexcept>

namespace platform::ui {

FakeMessageBox::FakeMessageBox() { set_message_box_service(this); }

FakeMessageBox::~FakeMessageBox() {
    if (message_box_service() == this) set_message_box_service(nullptr);
}

int16_t FakeMessageBox::show(const std::string& prompt, int32_t buttons, const std::string& title) {
    return answer_box(Shown{prompt, buttons, title});
}

int16_t FakeMessageBox::show_over(const Form& owner, const std::string& prompt, int32_t buttons,
                                  const std::string& title) {
    return answer_box(Shown{prompt, buttons, title, &owner});
}

int16_t FakeMessageBox::answer_box(Shown box) {
    // Copied first because the box is moved into shown_, a list the hook may clear or extend.
    const std::string prompt = box.prompt;
    const int32_t buttons = box.buttons;
    shown_.push_back(std::move(box));
    if (hook_) hook_(shown_.back());
    if (answers_.empty()) return default_answer(buttons);
    // Removed before it is checked, so a refused answer is not offered to the next box.
    const int16_t a = answers_.front();
    answers_.pop_front();
    for (int16_t n = 0; n < button_count(buttons); ++n)
        if (answer_of_button(buttons, n) == a) return a;
    throw std::logic_error("scripted answer " + std::to_string(a) + " is not a button of box \"" + prompt + "\"");
}

}  // namespace platform::ui
