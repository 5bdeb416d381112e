// Text box: editable text. Change is raised whenever Text changes, by code or by typing.
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

class TextBox : public VisualControl {
public:
    explicit TextBox(std::string name = "Text1", int16_t index = kNoIndex);
    const char* kind() const override { return "TextBox"; }

    Prop<std::string> Text;
    Prop<int32_t> MaxLength;  // characters the user may type; 0 no limit
    Prop<bool> MultiLine;
    Prop<bool> Locked;        // the user cannot change the text
    Prop<std::string> PasswordChar;
    Prop<int16_t> Alignment;
    Prop<int16_t> ScrollBars;  // 0 none, 1 horizontal, 2 vertical, 3 both
    Prop<int16_t> BorderStyle;
    Prop<int32_t> SelStart;   // characters from the start
    Prop<int32_t> SelLength;

    std::string SelText() const;
    // Replaces the selection and puts the caret after the new text.
    void SetSelText(const std::string& text);

    Event<> Change;

    // The view's widget text changed by the user's editing.
    void user_edit(const std::string& text);
    // The user moved the caret or changed the selection (clamped to the text).
    void user_select(int32_t sel_start, int32_t sel_length);
};

}  // namespace platform::ui
