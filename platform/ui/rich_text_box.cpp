/*
 * Holds the text as a row of characters that each carry a format; a paragraph's alignment sits on
 * the LF that ends it, or in last_align for the final paragraph. Edits change doc_, then store a
 * selection that fits it, then notify, so handlers find the two in step. typing_ keeps a format
 * chosen at a bare caret until the caret moves or the text is replaced. Printing lays the same
 * characters out again on a Printer, measuring and wrapping them itself.
 */
#include "platform/ui/rich_text_box.h"

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/records/ansi_code_page.h"
#include "platform/records/file_replace.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/printer.h"

namespace platform::ui {

namespace {
using platform::basic::raise;
constexpr int32_t kBadValue = platform::basic::err::InvalidPropertyValue;

bool is_break(char32_t c) { return c == U'\r' || c == U'\n'; }

// Text with its line ends made CR LF.
std::u32string normalise_breaks(std::string_view utf8) {
    const std::u32string in = utf8_to_u32(utf8);
    std::u32string out;
    out.reserve(in.size());
    // A CR LF pair counts as one break, so "a\r\nb\nc" becomes "a\r\nb\r\nc". Each break then
    // takes two positions in SelStart and SelLength.
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == U'\r') {
            if (i + 1 < in.size() && in[i + 1] == U'\n') ++i;
            out += U"\r\n";
        } else if (in[i] == U'\n') {
            out += U"\r\n";
        } else {
            out.push_back(in[i]);
        }
    }
    return out;
}

}  // namespace

RichTextBox::RichTextBox(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      SelStart(*this, "SelStart", 0),
      SelLength(*this, "SelLength", 0),
      Locked(*this, "Locked", false),
      MultiLine(*this, "MultiLine", true),
      ScrollBars(*this, "ScrollBars", 2),
      BorderStyle(*this, "BorderStyle", 1) {
    BackColor.store(syscolour::WindowBackground);
    ForeColor.store(syscolour::WindowText);
    Width = 2400.0f;
    Height = 1800.0f;
    SelStart.on_check([this](int32_t& v) {
        if (v < 0) raise(kBadValue);
        // A start past the end is pulled back, not refused: 50 in a text of 10 characters becomes
        // 10.
        v = std::min(v, length());
        // Emptied before the new start is told, so a view never sees the new start with
        // the old length (a caret at 0 after a whole selection would scroll to the end).
        SelLength.store(0);
    });
    SelStart.on_after([this] {
        // An empty box has no character to take a format from: it keeps the one it holds.
        if (!doc_.chars.empty()) typing_.reset();
        SelChange();
    });
    SelLength.on_check([this](int32_t& v) {
        if (v < 0) raise(kBadValue);
        // SelStart is within the text, so the limit is never negative: with 10 characters and a
        // start of 7, a length of 9 becomes 3.
        v = std::min(v, length() - SelStart());
    });
    SelLength.on_after([this] {
        if (!doc_.chars.empty()) typing_.reset();
        SelChange();
    });
}

CharFormat RichTextBox::box_format() const {
    CharFormat f;
    f.font = FontName();
    f.size = FontSize();
    f.bold = FontBold();
    f.italic = FontItalic();
    f.underline = FontUnderline();
    f.colour = platform::basic::resolve_colour(ForeColor()) & 0xFFFFFF;
    return f;
}

// Gives the selection as a half-open range of indexes into doc_.chars, cut to its size; a bare
// caret gives two equal ends.
std::pair<std::size_t, std::size_t> RichTextBox::sel_range() const {
    const auto len = doc_.chars.size();
    const std::size_t a = std::min(std::size_t(SelStart()), len);
    const std::size_t b = std::min(a + std::size_t(SelLength()), len);
    return {a, b};
}

// A pending typing format wins. Otherwise the character before the selection start decides, so
// typing at the end of a bold word goes on in bold; at position 0 the first character is used.
CharFormat RichTextBox::insertion_format() const {
    if (typing_) return *typing_;
    const auto [a, b] = sel_range();
    (void)b;
    if (doc_.chars.empty()) return box_format();
    if (a > 0) return doc_.chars[a - 1].format;
    return doc_.chars[0].format;
}

// Watchers hear of the new text before the Change handlers run.
void RichTextBox::changed() {
    property_changed("Text");
    Change();
}

std::string RichTextBox::Text() const { return doc_.plain_text(); }

void RichTextBox::replace_doc(RichDocument doc) {
    doc_ = std::move(doc);
    typing_.reset();
    // Stored before the notices go out, since the old selection may lie beyond the end of a
    // shorter document. No SelChange is raised on this path.
    SelStart.store(0);
    SelLength.store(0);
    changed();
    property_changed("SelStart");
}

void RichTextBox::SetText(const std::string& text) {
    // The new text takes the format of the first character it replaces, as typing over a
    // selection does; an empty box gives what its insertion point holds. So formatting the
    // whole content and then setting Text keeps that format.
    const CharFormat f = doc_.chars.empty() ? insertion_format() : doc_.chars.front().format;
    RichDocument doc;
    for (char32_t c : normalise_breaks(text)) doc.chars.push_back(RichChar{c, f, rtfalign::Left});
    replace_doc(std::move(doc));
    // replace_doc has just cleared typing_. Without putting the format back, emptying a bold text
    // and typing again would fall back to the box's own font.
    if (doc_.chars.empty()) typing_ = f;
}

std::string RichTextBox::TextRTF() const { return write_rtf(doc_, box_format()); }

void RichTextBox::SetTextRTF(const std::string& rtf) {
    // Anything that does not look like RTF is set as plain text instead of raising an error.
    if (!looks_like_rtf(rtf)) {
        SetText(rtf);
        return;
    }
    replace_doc(read_rtf(rtf, box_format()));
}

std::string RichTextBox::SelText() const {
    const auto [a, b] = sel_range();
    std::u32string s;
    for (std::size_t i = a; i < b; ++i) s.push_back(doc_.chars[i].ch);
    return u32_to_utf8(s);
}

std::string RichTextBox::SelRTF() const {
    const auto [a, b] = sel_range();
    RichDocument part;
    part.chars.assign(doc_.chars.begin() + std::ptrdiff_t(a), doc_.chars.begin() + std::ptrdiff_t(b));
    // A selection may stop in mid-paragraph, where its own copy has no closing LF. The search runs
    // on past the selection to find the alignment that paragraph has in the whole document.
    std::size_t end = b;
    while (end < doc_.chars.size() && doc_.chars[end].ch != U'\n') ++end;
    part.last_align = end < doc_.chars.size() ? doc_.chars[end].align : doc_.last_align;
    return write_rtf(part, box_format());
}

void RichTextBox::SetSelText(const std::string& text) {
    const auto [a, b] = sel_range();
    // Read before the erase below, as it depends on the characters around the selection and on
    // typing_.
    const CharFormat f = insertion_format();
    // The paragraph that ends the selection keeps its mark; new marks take its alignment.
    std::size_t end = b;
    while (end < doc_.chars.size() && doc_.chars[end].ch != U'\n') ++end;
    const int16_t align = end < doc_.chars.size() ? doc_.chars[end].align : doc_.last_align;
    std::vector<RichChar> ins;
    for (char32_t c : normalise_breaks(text)) ins.push_back(RichChar{c, f, c == U'\n' ? align : rtfalign::Left});
    doc_.chars.erase(doc_.chars.begin() + std::ptrdiff_t(a), doc_.chars.begin() + std::ptrdiff_t(b));
    doc_.chars.insert(doc_.chars.begin() + std::ptrdiff_t(a), ins.begin(), ins.end());
    typing_.reset();
    // The caret lands behind the inserted text, counted after the line ends were normalised:
    // inserting "x\n" at 3 puts it at 6.
    SelStart.store(int32_t(a + ins.size()));
    SelLength.store(0);
    changed();
    property_changed("SelStart");
}

// Gives the value shared by the whole selection, or nothing when it is mixed. Breaks are passed
// over, so two bold lines with a plain CR LF between them still count as bold. A selection of
// breaks alone answers with the format of its first character.
template <class T, class Get>
std::optional<T> RichTextBox::common(Get get) const {
    const auto [a, b] = sel_range();
    if (a == b) return get(insertion_format());
    std::optional<T> seen;
    for (std::size_t i = a; i < b; ++i) {
        if (is_break(doc_.chars[i].ch)) continue;
        T v = get(doc_.chars[i].format);
        if (!seen) {
            seen = v;
        } else if (!(*seen == v)) {
            return std::nullopt;
        }
    }
    return seen ? seen : std::optional<T>(get(doc_.chars[a].format));
}

std::optional<bool> RichTextBox::SelBold() const { return common<bool>([](const CharFormat& f) { return f.bold; }); }
std::optional<bool> RichTextBox::SelItalic() const {
    return common<bool>([](const CharFormat& f) { return f.italic; });
}
std::optional<bool> RichTextBox::SelUnderline() const {
    return common<bool>([](const CharFormat& f) { return f.underline; });
}
std::optional<Colour> RichTextBox::SelColor() const {
    return common<Colour>([](const CharFormat& f) { return f.colour; });
}
std::optional<std::string> RichTextBox::SelFontName() const {
    return common<std::string>([](const CharFormat& f) { return f.font; });
}
std::optional<float> RichTextBox::SelFontSize() const {
    return common<float>([](const CharFormat& f) { return f.size; });
}

std::optional<int16_t> RichTextBox::SelAlignment() const {
    const auto [a, b] = sel_range();
    std::optional<int16_t> seen;
    std::size_t i = a;
    // The last selected character, not the position after it: with "ab\r\ncd" and the first four
    // characters selected, the walk stops at the LF and the second paragraph is left out.
    const std::size_t last = b > a ? b - 1 : a;
    while (true) {
        std::size_t end = i;
        while (end < doc_.chars.size() && doc_.chars[end].ch != U'\n') ++end;
        const int16_t al = end < doc_.chars.size() ? doc_.chars[end].align : doc_.last_align;
        if (seen && *seen != al) return std::nullopt;
        seen = al;
        if (end >= last || end >= doc_.chars.size()) break;
        i = end + 1;
    }
    return seen;
}

template <class Set>
void RichTextBox::format_selection(Set set) {
    const auto [a, b] = sel_range();
    if (a == b) {
        // Starts from the format in force at the caret, so setting bold and then italic there
        // gives both.
        CharFormat f = insertion_format();
        set(f);
        typing_ = f;
        property_changed("TypingFormat");  // a view types in it from now on
        return;
    }
    // Selected breaks take the format too, which matters for the height of an empty line in print.
    for (std::size_t i = a; i < b; ++i) set(doc_.chars[i].format);
    property_changed("Text");  // a new look, not new text: no Change
}

void RichTextBox::SetSelBold(bool on) {
    format_selection([on](CharFormat& f) { f.bold = on; });
}
void RichTextBox::SetSelItalic(bool on) {
    format_selection([on](CharFormat& f) { f.italic = on; });
}
void RichTextBox::SetSelUnderline(bool on) {
    format_selection([on](CharFormat& f) { f.underline = on; });
}
void RichTextBox::SetSelColor(Colour colour) {
    // Brought to the same 24-bit form that box_format uses, so that equal colours compare equal
    // when formats are matched.
    const Colour c = platform::basic::resolve_colour(colour) & 0xFFFFFF;
    format_selection([c](CharFormat& f) { f.colour = c; });
}
void RichTextBox::SetSelFontName(const std::string& name) {
    if (name.empty()) raise(kBadValue);
    format_selection([&name](CharFormat& f) { f.font = name; });
}
void RichTextBox::SetSelFontSize(float size) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(size > 0) || size > 1638) raise(kBadValue);
    format_selection([size](CharFormat& f) { f.size = size; });
}

void RichTextBox::SetSelAlignment(int16_t alignment) {
    if (alignment < rtfalign::Left || alignment > rtfalign::Center) raise(kBadValue);
    const auto [a, b] = sel_range();
    // The start may lie in mid-paragraph. Only the closing LF holds the alignment, so searching
    // forward is enough, and a bare caret changes the whole paragraph it stands in.
    std::size_t i = a;
    const std::size_t last = b > a ? b - 1 : a;
    while (true) {
        std::size_t end = i;
        while (end < doc_.chars.size() && doc_.chars[end].ch != U'\n') ++end;
        if (end < doc_.chars.size()) {
            doc_.chars[end].align = alignment;
        } else {
            doc_.last_align = alignment;
        }
        if (end >= last || end >= doc_.chars.size()) break;
        i = end + 1;
    }
    property_changed("Text");
}

void RichTextBox::SaveFile(const std::filesystem::path& path, int16_t type) const {
    if (type != rtffile::RTF && type != rtffile::Text) raise(kBadValue);
    // A text save goes out in the ANSI code page and leaves formats and alignment behind.
    const std::string bytes = type == rtffile::RTF ? TextRTF() : platform::records::to_ansi(Text());
    platform::records::replace_file(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void RichTextBox::LoadFile(const std::filesystem::path& path, int16_t type) {
    if (type != rtffile::RTF && type != rtffile::Text) raise(kBadValue);
    const auto bytes = platform::records::read_whole_file(path);
    const std::string text(bytes.begin(), bytes.end());
    // Both conditions count: a file that is not RTF is read as text even when RTF was asked for,
    // and type Text shows RTF source as plain characters.
    if (type == rtffile::RTF && looks_like_rtf(text)) {
        SetTextRTF(text);
    } else {
        // Only strictly valid UTF-8 is read as such: text in the ANSI code page (what the
        // box's own text save writes) rarely passes, and is read in the code page.
        SetText(platform::records::is_valid_utf8(text) ? text : platform::records::from_ansi(text));
    }
}

void RichTextBox::user_edit(const RichDocument& doc, int32_t sel_start, int32_t sel_length) {
    // Locked stops edits only; user_select does not test it, so text in a locked box can still be
    // selected.
    if (!accepts_input() || Locked()) return;
    run_guarded(where("Change"), [&] {
        // The document goes in first because length() must measure the new text, and SelStart
        // before SelLength because the second limit is what remains after the start.
        doc_ = doc;
        typing_.reset();
        SelStart.store(std::clamp(sel_start, 0, length()));
        SelLength.store(std::clamp(sel_length, 0, length() - SelStart()));
        changed();
    });
}

void RichTextBox::user_select(int32_t sel_start, int32_t sel_length) {
    if (!accepts_input()) return;
    run_guarded(where("SelChange"), [&] {
        // Stored without a property notice: watchers are not told of a selection the user made,
        // only SelChange is raised.
        SelStart.store(std::clamp(sel_start, 0, length()));
        SelLength.store(std::clamp(sel_length, 0, length() - SelStart()));
        typing_.reset();
        SelChange();
    });
}

}  // namespace platform::ui

// ---------------------------------------------------------------- printing

namespace platform::ui {

namespace {
// Used before measuring and again before printing, so that a piece is drawn in the very font its
// width was taken in. The printer keeps the last format afterwards.
void use_format(Printer& p, const CharFormat& f) {
    p.FontName = f.font;
    p.FontSize = f.size;
    p.FontBold = f.bold;
    p.FontItalic = f.italic;
    p.FontUnderline = f.underline;
    p.ForeColor = f.colour;
}

// A run of text in one format, with the size measured for it on the printer.
struct Piece {
    std::string text;
    CharFormat format;
    float width = 0;
    float height = 0;
};

// Prints one paragraph, wrapped at words to the printable width and aligned.
void print_paragraph(Printer& p, const std::vector<RichChar>& chars, std::size_t from, std::size_t to, int16_t align,
                     const CharFormat& empty_format) {
    // Words with the blanks after them, each split where the format changes.
    std::vector<std::vector<Piece>> words;
    std::vector<Piece> word;
    bool in_blanks = false;
    for (std::size_t i = from; i < to; ++i) {
        const RichChar& c = chars[i];
        const bool blank = c.ch == U' ' || c.ch == U'\t';
        // A word ends where the next one begins, so its blanks stay with it: "one  two" splits
        // into "one  " and "two".
        if (!blank && in_blanks) {
            words.push_back(std::move(word));
            word.clear();
        }
        in_blanks = blank;
        // A tab is printed as a single blank, not moved to a tab stop.
        const std::string ch = u32_to_utf8(std::u32string(1, c.ch == U'\t' ? U' ' : c.ch));
        if (word.empty() || !(word.back().format == c.format)) word.push_back(Piece{"", c.format});
        word.back().text += ch;
    }
    if (!word.empty()) words.push_back(std::move(word));
    // Measured before anything is printed, since wrapping and alignment both need the widths
    // first.
    for (auto& w : words)
        for (auto& piece : w) {
            use_format(p, piece.format);
            piece.width = p.TextWidth(piece.text);
            piece.height = p.TextHeight(piece.text);
        }

    auto flush = [&](const std::vector<Piece>& line, float width, float height) {
        float x = p.ScaleLeft();
        // The lower limit of 0 keeps a line wider than the page at the left edge instead of
        // starting it off the page.
        if (align == rtfalign::Right) x += std::max(0.0f, p.ScaleWidth() - width);
        if (align == rtfalign::Center) x += std::max(0.0f, (p.ScaleWidth() - width) / 2);
        // Printing an empty string moves down by one line, in the height of the format given for
        // the empty paragraph.
        if (line.empty()) {
            use_format(p, empty_format);
            p.Print("");
            return;
        }
        const float top = p.CurrentY();
        // Tested with the tallest piece, before any is printed, so that the whole line moves to
        // the new page together.
        if (top + height > p.ScaleTop() + p.ScaleHeight()) p.NewPage();
        // Read again because NewPage may have moved the position.
        const float y = p.CurrentY();
        p.CurrentX = x;
        for (const auto& piece : line) {
            use_format(p, piece.format);
            // Set for each piece so that all of them start at the same height, whatever their font
            // size.
            p.CurrentY = y;
            p.Print(piece.text, PrintEnd::Stay);
        }
        p.CurrentX = p.ScaleLeft();
        p.CurrentY = y + height;
    };

    std::vector<Piece> line;
    float width = 0, height = 0;
    for (const auto& w : words) {
        float ww = 0, wh = 0;
        for (const auto& piece : w) {
            ww += piece.width;
            wh = std::max(wh, piece.height);
        }
        // The test for an empty line lets a word wider than the page stand on a line of its own;
        // words are not split. With a width of 1000, a line of 700 and a word of 350, blanks
        // included, the line goes out first.
        if (!line.empty() && width + ww > p.ScaleWidth()) {
            flush(line, width, height);
            line.clear();
            width = height = 0;
        }
        for (const auto& piece : w) {
            // Neighbouring words in one format are joined and printed in a single call.
            if (!line.empty() && line.back().format == piece.format) {
                line.back().text += piece.text;
                line.back().width += piece.width;
            } else {
                line.push_back(piece);
            }
        }
        width += ww;
        height = std::max(height, wh);
    }
    // Prints what is left over, and is also the path by which a paragraph without characters gives
    // its blank line.
    flush(line, width, height);
}
}  // namespace

void RichTextBox::SelPrint(Printer& p) const {
    auto [a, b] = sel_range();
    // With nothing selected the whole text is printed.
    if (a == b) {
        a = 0;
        b = doc_.chars.size();
    }
    std::size_t i = a;
    while (true) {
        std::size_t end = i;
        while (end < b && !is_break(doc_.chars[end].ch)) ++end;
        // Looks past the selection's end if need be, so a partly selected paragraph is still
        // printed with its own alignment.
        std::size_t mark = end;
        while (mark < doc_.chars.size() && doc_.chars[mark].ch != U'\n') ++mark;
        const int16_t align = mark < doc_.chars.size() ? doc_.chars[mark].align : doc_.last_align;
        // Used only for an empty paragraph: its break supplies the line height, or the last
        // character when the text ends there.
        const CharFormat f = end < doc_.chars.size() ? doc_.chars[end].format
                             : doc_.chars.empty()    ? box_format()
                                                     : doc_.chars.back().format;
        print_paragraph(p, doc_.chars, i, end, align, f);
        if (end >= b) break;
        i = end;
        while (i < b && is_break(doc_.chars[i].ch) && doc_.chars[i].ch != U'\n') ++i;
        // Exactly one LF is passed, so "a\r\n\r\nb" prints an empty line between the two.
        if (i < b && doc_.chars[i].ch == U'\n') ++i;
        // A break at the very end of the range does not add an empty line after it.
        if (i >= b) break;
    }
    // Sends the printer's whole document, including pages or drawing recorded on it before this
    // call.
    p.EndDoc();
}

}  // namespace platform::ui
