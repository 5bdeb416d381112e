// One of the front panel's three emblems, drawn in code: the product logo, a head and a
// folder. The panel only shows, hides and raises them.
#pragma once

#include <string>

#include "platform/ui/picture_box.h"

namespace display {

class Emblem : public platform::ui::PictureBox {
public:
    enum class Art { Logo, Head, Folder };

    Emblem(std::string name, Art art);
    Art art() const { return art_; }

private:
    void draw();
    Art art_;
};

}  // namespace display
