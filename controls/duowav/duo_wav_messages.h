// Where the control's message boxes go. The host installs the program's modal
// message box; tests install a recorder. With none installed, texts go to stderr.
#pragma once

#include <functional>
#include <string>

namespace controls::duowav {

using MessageBoxFn = std::function<void(const std::string& text, const std::string& title)>;

void set_message_box(MessageBoxFn show);
void show_message(const std::string& text, const std::string& title = "DuoWav");

}  // namespace controls::duowav
