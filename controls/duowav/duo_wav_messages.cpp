#include "controls/duowav/duo_wav_messages.h"

#include "platform/ui/message_box.h"

namespace controls::duowav {

namespace {
MessageBoxFn& handler() {
    static MessageBoxFn fn;
    return fn;
}
}  // namespace

void set_message_box(MessageBoxFn show) { handler() = std::move(show); }

void show_message(const std::string& text, const std::string& title) {
    // A copy: the box may pump messages, and a nested call may replace the handler.
    if (MessageBoxFn fn = handler()) {
        fn(text, title);
        return;
    }
    platform::ui::MsgBox(text, platform::ui::msgbox::OKOnly, title);
}

}  // namespace controls::duowav
