// The window the program shows until the main window takes its place: a form with the
// program's caption, built from the control models.
#pragma once

#include "platform/ui/command_button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace app {

class FirstWindow {
public:
    FirstWindow();

    platform::ui::Form form{"FR_First"};
    platform::ui::PictureBox& Picture1;
    platform::ui::Label& Label1;
    platform::ui::CommandButton& Command1;
};

}  // namespace app
