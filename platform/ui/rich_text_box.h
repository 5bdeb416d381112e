// Rich-text box: text with bold, italic, underline, colour, font and size per character and
// alignment per paragraph. Text gives the plain text with CR LF between paragraphs; TextRTF
// the whole as RTF. Positions (SelStart, SelLength) count characters of Text, so a CR LF
// counts two. The Sel* members read the selection's format (nothing when it is mixed) and
// set it; with nothing selected they set the format of what is typed next.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/rtf.h"
#include "platform/ui/visual_control.h"

namespace platform::ui {

class Printer;

namespace rtffile {
constexpr int16_t RTF = 0;
constexpr int16_t Text = 1;
}  // namespace rtffile

class RichTextBox : public VisualControl {
public:
    explicit RichTextBox(std::string name = "RichTextBox1", int16_t index = kNoIndex);
    const char* kind() const override { return "RichTextBox"; }

    Prop<int32_t> SelStart;   // clamped to the text; setting it empties the selection
    Prop<int32_t> SelLength;  // clamped to the text after SelStart; negative raises 380
    Prop<bool> Locked;
    Prop<bool> MultiLine;
    Prop<int16_t> ScrollBars;
    Prop<int16_t> BorderStyle;

    std::string Text() const;
    // New text in the format of the first character it replaces (an empty box: the format of
    // its insertion point); the caret goes to the start.
    void SetText(const std::string& text);
    std::string TextRTF() const;
    // RTF replaces the content; text that is not RTF is taken as plain text.
    void SetTextRTF(const std::string& rtf);
    int32_t length() const { return int32_t(doc_.chars.size()); }

    std::string SelText() const;
    // Replaces the selection in the format of the insertion point; the caret goes after it.
    void SetSelText(const std::string& text);
    std::string SelRTF() const;

    std::optional<bool> SelBold() const;
    std::optional<bool> SelItalic() const;
    std::optional<bool> SelUnderline() const;
    std::optional<Colour> SelColor() const;
    std::optional<std::string> SelFontName() const;
    std::optional<float> SelFontSize() const;
    std::optional<int16_t> SelAlignment() const;  // rtfalign::Left, Right, Center
    void SetSelBold(bool on);
    void SetSelItalic(bool on);
    void SetSelUnderline(bool on);
    void SetSelColor(Colour colour);
    void SetSelFontName(const std::string& name);
    void SetSelFontSize(float size);  // > 0, else 380
    void SetSelAlignment(int16_t alignment);  // 0..2, else 380

    // Writes the content, RTF or plain text, replacing the file whole; raises on failure.
    void SaveFile(const std::filesystem::path& path, int16_t type = rtffile::RTF) const;
    // Reads a file; an RTF file keeps its formatting, any other is read as plain text.
    void LoadFile(const std::filesystem::path& path, int16_t type = rtffile::RTF);

    // Prints the selection, or everything when nothing is selected, as one document.
    void SelPrint(Printer& printer) const;

    Event<> Change;     // the text changed (a change of format alone raises nothing)
    Event<> SelChange;

    const RichDocument& document() const { return doc_; }
    // The format of what is typed next where no character gives it: set by a Sel* member
    // with nothing selected (told as "TypingFormat") or kept by an empty box; it lasts until
    // the caret moves or the text changes. Nothing otherwise.
    const std::optional<CharFormat>& typing_format() const { return typing_; }
    // The view replaces the content after the user edited it (and then the selection).
    void user_edit(const RichDocument& doc, int32_t sel_start, int32_t sel_length);
    void user_select(int32_t sel_start, int32_t sel_length);

private:
    CharFormat box_format() const;
    CharFormat insertion_format() const;
    std::pair<std::size_t, std::size_t> sel_range() const;
    template <class T, class Get>
    std::optional<T> common(Get get) const;
    template <class Set>
    void format_selection(Set set);
    void replace_doc(RichDocument doc);
    void changed();

    RichDocument doc_;
    std::optional<CharFormat> typing_;  // format set with nothing selected
};

}  // namespace platform::ui
