// The control's message boxes: modal, with an OK button, told as the program's notes
// (the box, and its text on the error stream and the debug trace; a box pumps messages
// while it is up). A handler set with set_message_box takes the boxes instead (tests of
// hosts use it); their texts still go to the error stream and the trace.
#pragma once

#include <functional>
#include <string>

namespace controls::duowav {

inline constexpr const char* kMessageTitle = "DuoWav";

using MessageBoxFn = std::function<void(const std::string& text, const std::string& title)>;
void set_message_box(MessageBoxFn show);  // an empty function restores the service

void show_message(const std::string& text, const std::string& title = kMessageTitle);
// A note with no box: the error stream and the debug trace only.
void tell_log(const std::string& text);

}  // namespace controls::duowav
