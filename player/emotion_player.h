// EmotionPlayer, the component on the main window's database panel that opens the player
// window: a fixed picture in a small bordered frame, no state, no events.
#pragma once

#include <string>

#include "platform/basic/variant.h"
#include "platform/ui/picture_box.h"

namespace player {

class EmotionPlayer : public platform::ui::PictureBox {
public:
    explicit EmotionPlayer(std::string name = "EmotionPlayer1");

    // Loads the player window when it is not loaded, shows it and loads the recording into
    // it. The loader's code is not passed on; the window shows it.
    platform::basic::Variant PlayFile(std::string& FileName);
    // Unloads the player window, which closes and deletes its temporary file.
    platform::basic::Variant ClosePlayer();
};

}  // namespace player
