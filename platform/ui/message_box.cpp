/*
 * Answers MsgBox calls through an installed service, or without one by writing to stderr and
 * choosing the default button. Both overloads meet in show_box, which settles the title and checks
 * the button set first. The buttons argument packs several choices into one number: the low three
 * bits select the set, and bits 8 and 9 the default button.
 */
#include "platform/ui/message_box.h"

#include <atomic>
#include <cstdio>

#include "platform/basic/error.h"

namespace platform::ui {

namespace {
std::atomic<MessageBoxService*> service{nullptr};
// A static inside the function is built on first use, so the title can be read or set even while
// other files' globals are being initialised.
std::string& title_store() {
    static std::string t = "TavrixPro";
    return t;
}
}  // namespace

// Only the pointer is kept: the caller owns the service and must keep it alive while it is
// installed. Null brings back the stderr path.
void set_message_box_service(MessageBoxService* s) { service.store(s); }
MessageBoxService* message_box_service() { return service.load(); }

void set_application_title(const std::string& title) { title_store() = title; }
const std::string& application_title() { return title_store(); }

int16_t button_count(int32_t buttons) {
    // Icon and default-button values start at 16 and leave these bits alone: YesNo + Question +
    // DefaultButton2 is 292, and 292 & 7 is 4, YesNo. The values 6 and 7 name no set and raise.
    switch (buttons & 7) {
    case msgbox::OKOnly: return 1;
    case msgbox::OKCancel: return 2;
    case msgbox::AbortRetryIgnore: return 3;
    case msgbox::YesNoCancel: return 3;
    case msgbox::YesNo: return 2;
    case msgbox::RetryCancel: return 2;
    default: platform::basic::raise(platform::basic::err::InvalidProcedureCall);
    }
}

int16_t answer_of_button(int32_t buttons, int16_t n) {
    static constexpr int16_t table[6][3] = {
        {msgbox::OK, 0, 0},
        {msgbox::OK, msgbox::Cancel, 0},
        {msgbox::Abort, msgbox::Retry, msgbox::Ignore},
        {msgbox::Yes, msgbox::No, msgbox::Cancel},
        {msgbox::Yes, msgbox::No, 0},
        {msgbox::Retry, msgbox::Cancel, 0},
    };
    // Must come before the table is read: it refuses sets 6 and 7, which have no row, and the
    // range test on n keeps the padding zeros from being returned.
    const int16_t count = button_count(buttons);
    if (n < 0 || n >= count) platform::basic::raise(platform::basic::err::InvalidProcedureCall);
    return table[buttons & 7][n];
}

int16_t default_answer(int32_t buttons) {
    int16_t n = int16_t((buttons >> 8) & 3);
    // A default beyond the set falls back to the first button. YesNo + DefaultButton2 gives n = 1,
    // No; YesNo + DefaultButton3 gives n = 2 of two buttons, hence 0, Yes.
    if (n >= button_count(buttons)) n = 0;
    return answer_of_button(buttons, n);
}

namespace {
int16_t show_box(const Form* owner, const std::string& prompt, int32_t buttons, const std::string& title) {
    const std::string& shown_title = title.empty() ? application_title() : title;
    button_count(buttons);  // refuses an unknown set of buttons before anything shows
    // The pointer is loaded once, so the service tested is the one called even if another is
    // installed meanwhile.
    if (MessageBoxService* s = service.load())
        return owner ? s->show_over(*owner, prompt, buttons, shown_title) : s->show(prompt, buttons, shown_title);
    std::fprintf(stderr, "%s: %s\n", shown_title.c_str(), prompt.c_str());
    return default_answer(buttons);
}
}  // namespace

int16_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) {
    return show_box(nullptr, prompt, buttons, title);
}

int16_t MsgBox(const Form& owner, const std::string& prompt, int32_t buttons, const std::string& title) {
    return show_box(&owner, prompt, buttons, title);
}

}  // namespace platform::ui
