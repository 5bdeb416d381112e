// LocalizeForm: gives the main window's controls, menus and front-panel captions their texts
// and fonts from the text table, in one fixed sequence of look-ups. Each step fetches one
// numbered text and applies it, with its font, to one control or a few; a step that fails
// on a control is skipped and the sequence goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mainform/main_form.h"

namespace mainwindow {

namespace ui = platform::ui;

// How a looked-up text is applied to its target.
enum class Apply {
    FC,  // labels and command buttons: font name, bold, italic, size, then Caption
    FT,  // text boxes and the combo box: font, then Text
    TT,  // images and picture boxes: ToolTipText; the font is not used
    MC,  // menus: Caption
    RT,  // rich-text boxes: select all, selection font, then Text replaces the content
    GF,  // grids: font, then FormatString
};

struct LocalizeTarget {
    const char* name;
    int16_t index = ui::kNoIndex;
};

struct LocalizeStep {
    int32_t text;
    Apply apply;
    std::vector<LocalizeTarget> targets;
};

// The look-ups after the first two (text 219 on Label1, then text 1's font name given to
// every control), in order.
const std::vector<LocalizeStep>& localize_steps();

// The front panel's captions: each set with SetVariable and the text of its number.
struct PanelCaption {
    int32_t text;
    const char* variable;
};
const std::vector<PanelCaption>& panel_captions();

// Runs the whole sequence on the window.
void LocalizeForm(mainform::MainForm& form);

}  // namespace mainwindow
