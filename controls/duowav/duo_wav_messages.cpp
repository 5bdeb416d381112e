#include "controls/duowav/duo_wav_messages.h"

#include <cstdio>

namespace controls::duowav {

namespace {
MessageBoxFn& installed() {
    static MessageBoxFn fn;
    return fn;
}
}  // namespace

void set_message_box(MessageBoxFn show) { installed() = std::move(show); }

void show_message(const std::string& text, const std::string& title) {
    // A copy: the box may pump messages, and a nested call may replace the handler.
    MessageBoxFn fn = installed();
    if (fn) {
        fn(text, title);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace controls::duowav
