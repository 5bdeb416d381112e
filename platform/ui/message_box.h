// Message boxes: the MsgBox call of the system over an installable service. The Qt
// service shows a modal box (the loop keeps running meanwhile); tests install a fake.
#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {

class Form;

namespace msgbox {
// Buttons.
constexpr int32_t OKOnly = 0;
constexpr int32_t OKCancel = 1;
constexpr int32_t AbortRetryIgnore = 2;
constexpr int32_t YesNoCancel = 3;
constexpr int32_t YesNo = 4;
constexpr int32_t RetryCancel = 5;
// Icons.
constexpr int32_t Critical = 16;
constexpr int32_t Question = 32;
constexpr int32_t Exclamation = 48;
constexpr int32_t Information = 64;
// Default button.
constexpr int32_t DefaultButton2 = 256;
constexpr int32_t DefaultButton3 = 512;
// Answers.
constexpr int16_t OK = 1;
constexpr int16_t Cancel = 2;
constexpr int16_t Abort = 3;
constexpr int16_t Retry = 4;
constexpr int16_t Ignore = 5;
constexpr int16_t Yes = 6;
constexpr int16_t No = 7;
}  // namespace msgbox

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box and returns the answer (msgbox::OK ...).
    virtual int16_t show(const std::string& prompt, int32_t buttons, const std::string& title) = 0;
    // The same, standing over owner (its parent window) rather than over whichever window
    // is active.
    virtual int16_t show_over(const Form& owner, const std::string& prompt, int32_t buttons,
                              const std::string& title) {
        (void)owner;
        return show(prompt, buttons, title);
    }
};

void set_message_box_service(MessageBoxService* service);
MessageBoxService* message_box_service();

// The title of boxes shown without one ("TavrixPro" unless the program sets another).
void set_application_title(const std::string& title);
const std::string& application_title();

// The answers a set of buttons offers, first to last (OKOnly: {OK}).
int16_t button_count(int32_t buttons);
int16_t answer_of_button(int32_t buttons, int16_t n);  // n from 0
// The answer of the default button.
int16_t default_answer(int32_t buttons);

// Shows a box through the installed service. With none installed (a program without a
// screen), the prompt goes to stderr and the default button's answer comes back.
int16_t MsgBox(const std::string& prompt, int32_t buttons = msgbox::OKOnly, const std::string& title = {});
// A box with owner as its parent window.
int16_t MsgBox(const Form& owner, const std::string& prompt, int32_t buttons = msgbox::OKOnly,
               const std::string& title = {});

}  // namespace platform::ui
