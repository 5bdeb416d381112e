/*
 * Keeps a label's size and its Change event in step with its caption, through handlers the
 * constructor attaches. Setting the caption, AutoSize or a font property calls fit_caption while
 * AutoSize is on.
 */
#include "platform/ui/label.h"

namespace platform::ui {

Label::Label(std::string name, int16_t index)
    : VisualControl(name, index),
      Caption(*this, "Caption", name),
      Alignment(*this, "Alignment", alignment::Left),
      AutoSize(*this, "AutoSize", false),
      BackStyle(*this, "BackStyle", backstyle::Opaque),
      BorderStyle(*this, "BorderStyle", 0),
      WordWrap(*this, "WordWrap", false) {
    Alignment.on_check(range_check(0, 2));
    BackStyle.on_check(range_check(0, 1));
    BorderStyle.on_check(range_check(0, 1));
    std::string last = Caption();
    // The fit comes before Change, so a handler finds the new size. Assigning the same caption
    // again raises nothing, and last is updated first so that a caption set inside the handler is
    // compared with the present one.
    Caption.on_after([this, last]() mutable {
        if (AutoSize()) fit_caption();
        if (Caption() == last) return;
        last = Caption();
        Change();
    });
    AutoSize.on_after([this] {
        if (AutoSize()) fit_caption();
    });
    auto refit = [this] {
        if (AutoSize()) fit_caption();
    };
    FontName.on_after(refit);
    FontSize.on_after(refit);
    FontBold.on_after(refit);
}

void Label::fit_caption() {
    const TextExtent e = measure_text(font(), Caption());
    const float border = BorderStyle() == 1 ? 2 * kTwipsPerPixel : 0.0f;
    // With WordWrap set the width is left alone and only the height follows the text.
    if (!WordWrap()) Width = container_units_x(e.width + border);
    Height = container_units_y(e.height + border);
}

}  // namespace platform::ui
