/*
 * Keeps a text box's text, caret and selection consistent, whether code or the user changes them.
 * Positions count characters while the text is UTF-8 bytes, so two helpers convert between them.
 * The constructor attaches the rules to the properties: checks refuse or clamp a value, and
 * follow-up steps adjust the selection and raise Change.
 */
#include "platform/ui/text_box.h"

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

namespace {
// Byte offset of the n-th UTF-8 character (clamped to the end).
std::size_t byte_of(const std::string& s, int32_t chars) {
    std::size_t i = 0;
    int32_t n = 0;
    while (i < s.size() && n < chars) {
        // Steps over the lead byte and then its continuation bytes, so the offset never falls
        // inside a character.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++n;
    }
    return i;
}
// Counts the bytes that are not continuation bytes (10xxxxxx), so C3 A9 counts as one character.
int32_t char_count(const std::string& s) {
    int32_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
void not_negative(int32_t& v) {
    if (v < 0) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
}
}  // namespace

TextBox::TextBox(std::string name, int16_t index)
    : VisualControl(name, index),
      Text(*this, "Text", name),
      MaxLength(*this, "MaxLength", 0),
      MultiLine(*this, "MultiLine", false),
      Locked(*this, "Locked", false),
      PasswordChar(*this, "PasswordChar", std::string()),
      Alignment(*this, "Alignment", 0),
      ScrollBars(*this, "ScrollBars", 0),
      BorderStyle(*this, "BorderStyle", 1),
      SelStart(*this, "SelStart", 0),
      SelLength(*this, "SelLength", 0) {
    BackColor.store(syscolour::WindowBackground);
    ForeColor.store(syscolour::WindowText);
    MaxLength.on_check(not_negative);
    SelLength.on_check(not_negative);
    SelStart.on_check([this](int32_t& v) {
        // Must come before the clamp, because std::min would let a negative value through.
        not_negative(v);
        v = std::min(v, char_count(Text()));
    });
    // A new start drops the selection, so callers set SelStart before SelLength.
    SelStart.on_after([this] { SelLength.store(0); });
    std::string last = Text();
    // The lambda keeps its own copy of the last text between calls; assigning an equal text raises
    // no Change.
    Text.on_after([this, last]() mutable {
        if (Text() == last) return;
        last = Text();
        // Done before Change, so its handlers see a caret that lies within the new text.
        SelStart.store(std::min(SelStart(), char_count(Text())));
        SelLength.store(0);
        Change();
    });
}

std::string TextBox::SelText() const {
    const std::string& t = Text();
    const std::size_t a = byte_of(t, SelStart());
    // The end may lie past the text; byte_of clamps it.
    const std::size_t b = byte_of(t, SelStart() + SelLength());
    return t.substr(a, b - a);
}

void TextBox::SetSelText(const std::string& text) {
    const std::string& t = Text();
    const std::size_t a = byte_of(t, SelStart());
    const std::size_t b = byte_of(t, SelStart() + SelLength());
    // Worked out before the assignment, which can move SelStart. Replacing "b" in "abc" with "xy"
    // gives 1 + 2 = 3.
    const int32_t caret = SelStart() + char_count(text);
    Text = t.substr(0, a) + text + t.substr(b);
    // Change has already run inside the assignment, so its handlers do not see this caret yet.
    SelStart.store(caret);
    SelLength.store(0);
}

void TextBox::user_edit(const std::string& text) {
    if (!accepts_input() || Locked()) return;
    // Change handlers run inside this assignment, so the guard encloses it.
    run_guarded(where("Change"), [&] { Text = text; });
}

// Locked is not checked, so text in a locked box can still be selected.
void TextBox::user_select(int32_t sel_start, int32_t sel_length) {
    if (!accepts_input()) return;
    const int32_t n = char_count(Text());
    SelStart.store(std::clamp(sel_start, 0, n));
    // Uses the start just stored: with 5 characters and start 3, a length of 9 becomes 2.
    SelLength.store(std::clamp(sel_length, 0, n - SelStart()));
}

}  // namespace platform::ui
