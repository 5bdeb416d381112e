// The control's message boxes: modal, with an OK button, through the program's
// message box service (a box pumps messages while it is up). A handler set with
// set_message_box takes them instead (tests of hosts use it).
#pragma once

#include <functional>
#include <string>

namespace controls::duowav {

inline constexpr const char* kMessageTitle = "DuoWav";

using MessageBoxFn = std::function<void(const std::string& text, const std::string& title)>;
void set_message_box(MessageBoxFn show);  // an empty function restores the service

void show_message(const std::string& text, const std::string& title = kMessageTitle);

}  // namespace controls::duowav
