#include "controls/duowav/duo_wav_messages.h"

#include "platform/ui/message_box.h"
#include "programstate/user_note.h"

namespace controls::duowav {

namespace {
MessageBoxFn& handler() {
    static MessageBoxFn fn;
    return fn;
}
}  // namespace

void set_message_box(MessageBoxFn show) { handler() = std::move(show); }

void show_message(const std::string& text, const std::string& title) {
    const auto note = programstate::UserNote::in_own_box(text, platform::ui::msgbox::OKOnly, title);
    // A copy: the box may pump messages, and a nested call may replace the handler.
    if (MessageBoxFn fn = handler()) {
        programstate::log_note(note);
        fn(text, title);
        return;
    }
    programstate::tell_user(note);
}

void tell_log(const std::string& text) { programstate::log_note({text}); }

}  // namespace controls::duowav
