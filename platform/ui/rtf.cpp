/*
 * Turns a RichDocument into RTF and RTF back into a RichDocument, with the UTF-8 conversions both
 * directions need. Writing makes two passes over the characters: the first gathers the font and
 * colour tables, the second emits text and only the format words that differ from the character
 * before. Reading is one pass over the bytes with a stack of groups: braces push and pop the
 * current format, control words change the top of the stack, and characters are appended with the
 * format found there. Both directions keep a paragraph as CR LF with its alignment on the LF.
 */
#include "platform/ui/rtf.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/basic/error.h"
#include "platform/records/ansi_code_page.h"

namespace platform::ui {

// ---------------------------------------------------------------- UTF-8

std::u32string utf8_to_u32(std::string_view s) {
    // Malformed input never stops the decoding. A bad lead byte, a sequence cut off by the end or
    // a wrong continuation byte gives one U+FFFD and moves on a single byte, so the bytes after it
    // are looked at afresh: C3 41 gives U+FFFD and then "A".
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The length test comes before the continuation bytes are read, which keeps the loop below
        // inside the string. A final E2 82 gives two U+FFFD, one for each byte.
        if (len == 0 || i + std::size_t(len) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The lead byte gives its low 7, 5, 4 or 3 bits, and each continuation byte adds six more.
        // E2 82 AC becomes 2, then 0x82, then 0x20AC.
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += std::size_t(len);
    }
    return out;
}

std::string u32_to_utf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The CR LF pairs are ordinary entries in chars, so no line ends have to be added here.
std::string RichDocument::plain_text() const {
    std::u32string s;
    s.reserve(chars.size());
    for (const auto& c : chars) s.push_back(c.ch);
    return u32_to_utf8(s);
}

// ---------------------------------------------------------------- writing

namespace {

// RTF gives sizes in whole half points. 12 becomes 24, while 8.25 doubles to 16.5 and rounds to
// 17, which reads back as 8.5. The floor of 1 keeps a tiny size from being written as 0, which the
// reader ignores.
int half_points(float size) { return std::max(1, int(std::lround(size * 2.0f))); }

// Appends RTF to a string it does not own, so the string must outlive the writer. It holds back
// the space that ends a control word until it knows whether text follows: "b" then "i" gives \b\i,
// but "b" then the letter x gives "\b x", since \bx would be another word.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    void word(std::string_view w) {
        out_ += '\\';
        out_ += w;
        pending_space_ = true;
    }
    // For text that ends a control word by itself, such as a line break or a brace, so the
    // held-back space is dropped.
    void raw(std::string_view s) {
        out_ += s;
        pending_space_ = false;
    }
    void text(char32_t c) {
        if (c == U'\t') {
            word("tab");
            return;
        }
        // Other control characters are left out. Paragraph ends do not come through here, as
        // write_rtf writes them as \par.
        if (c < 0x20) return;
        if (c == U'\\' || c == U'{' || c == U'}') {
            sep();
            out_ += '\\';
            out_ += char(c);
            return;
        }
        if (c < 0x80) {
            sep();
            out_ += char(c);
            return;
        }
        // Beyond ASCII: a Unicode escape with "?" for readers that know none.
        auto unicode = [&](uint32_t unit) {
            // The number is written as a signed 16-bit value, so units from 0x8000 up come out
            // negative. No space is needed before the backslash, and the "?" ends the number, so
            // none is needed after it either.
            out_ += "\\u" + std::to_string(int16_t(uint16_t(unit))) + "?";
            pending_space_ = false;
        };
        if (c >= 0x10000) {
            const uint32_t v = uint32_t(c) - 0x10000;
            unicode(0xD800 + (v >> 10));
            unicode(0xDC00 + (v & 0x3FF));
        } else {
            unicode(uint32_t(c));
        }
    }

private:
    void sep() {
        if (pending_space_) out_ += ' ';
        pending_space_ = false;
    }
    std::string& out_;
    bool pending_space_ = false;
};

const char* align_word(int16_t a) {
    switch (a) {
    case rtfalign::Right: return "qr";
    case rtfalign::Center: return "qc";
    default: return "ql";
    }
}

// A font name in the font table: the characters that end or open a group or an entry are
// left out, and those above 127 are written as escapes of their ANSI bytes.
std::string font_name_text(const std::string& name) {
    std::string s;
    for (char32_t c : utf8_to_u32(name)) {
        if (c == U';' || c == U'{' || c == U'}' || c == U'\\' || c < 0x20) continue;
        if (c < 0x80) {
            s += char(c);
            continue;
        }
        static const char* hex = "0123456789abcdef";
        for (unsigned char b : platform::records::to_ansi(u32_to_utf8(std::u32string(1, c)))) {
            s += "\\'";
            s += hex[b >> 4];
            s += hex[b & 15];
        }
    }
    return s;
}

}  // namespace

// The tables stand before the text in RTF, so the whole document is scanned for fonts and colours
// first. By the time the body is written, font_index and colour_index only look up entries that
// are already there.
std::string write_rtf(const RichDocument& doc, const CharFormat& defaults) {
    std::vector<std::string> fonts;
    std::vector<Colour> colours;
    auto font_index = [&](const std::string& f) {
        auto it = std::find(fonts.begin(), fonts.end(), f);
        if (it != fonts.end()) return int(it - fonts.begin());
        fonts.push_back(f);
        return int(fonts.size() - 1);
    };
    auto colour_index = [&](Colour c) {
        // System colours are resolved and the value cut to 24 bits before the search, so two
        // values that come to the same RGB share one entry.
        c = platform::basic::resolve_colour(c) & 0xFFFFFF;
        auto it = std::find(colours.begin(), colours.end(), c);
        // Numbers start at 1 because entry 0 of the written table is the empty one before the
        // first ";".
        if (it != colours.end()) return int(it - colours.begin()) + 1;
        colours.push_back(c);
        return int(colours.size());
    };
    // The defaults go in first, which makes their font number 0, as \deff0 in the header says, and
    // their colour number 1.
    font_index(defaults.font);
    colour_index(defaults.colour);
    for (const auto& c : doc.chars) {
        font_index(c.format.font);
        colour_index(c.format.colour);
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 " + font_name_text(fonts[i]) + ";}";
    out += "}\r\n{\\colortbl ;";
    for (Colour c : colours)
        out += "\\red" + std::to_string(red_of(c)) + "\\green" + std::to_string(green_of(c)) + "\\blue" +
               std::to_string(blue_of(c)) + ";";
    out += "}\r\n";

    Writer w(out);
    // Alignment of each paragraph, first to last.
    std::vector<int16_t> aligns;
    // The document has a paragraph's alignment on its closing LF, but RTF wants it before the
    // paragraph's text, so the alignments are collected ahead. With n LFs there are n + 1 entries,
    // counting the last paragraph, so aligns[para] stays in range in the loop below.
    for (const auto& c : doc.chars)
        if (c.ch == U'\n') aligns.push_back(c.align);
    aligns.push_back(doc.last_align);

    // The format the words written so far have put in force. It must match the words written just
    // below, because the loop writes only differences from it.
    CharFormat cur = defaults;
    w.word("viewkind4");
    w.word("uc1");
    w.word("pard");
    if (aligns[0] != rtfalign::Left) w.word(align_word(aligns[0]));
    w.word("f" + std::to_string(font_index(cur.font)));
    w.word("fs" + std::to_string(half_points(cur.size)));
    w.word("cf" + std::to_string(colour_index(cur.colour)));
    if (cur.bold) w.word("b");
    if (cur.italic) w.word("i");
    if (cur.underline) w.word("ul");

    std::size_t para = 0;
    for (const auto& c : doc.chars) {
        if (c.ch == U'\n') {
            w.word("par");
            // The line break ends the word \par and is no part of the text, as the reader passes
            // over bare line breaks.
            w.raw("\r\n");
            ++para;
            // \pard returns the paragraph to left alignment, so only other alignments need a word.
            // It leaves the character format alone, which is why cur carries over from one
            // paragraph to the next.
            w.word("pard");
            if (aligns[para] != rtfalign::Left) w.word(align_word(aligns[para]));
            continue;
        }
        const CharFormat& f = c.format;
        if (f.font != cur.font) w.word("f" + std::to_string(font_index(f.font)));
        // Compared as written, not as stored: 8.25 and 8.5 both give 17, so going from one to the
        // other writes nothing.
        if (half_points(f.size) != half_points(cur.size)) w.word("fs" + std::to_string(half_points(f.size)));
        if (colour_index(f.colour) != colour_index(cur.colour)) w.word("cf" + std::to_string(colour_index(f.colour)));
        if (f.bold != cur.bold) w.word(f.bold ? "b" : "b0");
        if (f.italic != cur.italic) w.word(f.italic ? "i" : "i0");
        if (f.underline != cur.underline) w.word(f.underline ? "ul" : "ulnone");
        cur = f;
        // A CR carries the paragraph mark's format: the \par that follows takes it.
        if (c.ch != U'\r') w.text(c.ch);
    }
    w.raw("\r\n}\r\n");
    return out;
}

// ---------------------------------------------------------------- reading

namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where the characters of a group go: into the document, into the font or colour table, or
// nowhere.
enum class Dest { Text, FontTable, ColourTable, Skip };

struct Group {
    CharFormat format;
    int16_t align = rtfalign::Left;
    int uc = 1;
    Dest dest = Dest::Text;
};

// Words that open a group with nothing for the box's text. apply() sets the group to Skip on
// meeting one, even without a \* before it.
const std::set<std::string>& skipped_destinations() {
    static const std::set<std::string> names = {
        "stylesheet", "info",     "pict",        "header",     "headerl",    "headerr",    "headerf",
        "footer",     "footerl",  "footerr",     "footerf",    "footnote",   "object",     "fldinst",
        "listtable",  "listoverridetable",       "rsidtbl",    "xmlnstbl",   "themedata",  "colorschememapping",
        "latentstyles", "datastore", "pgdsctbl", "falt",       "panose",     "generator",  "filetbl",
        "revtbl",     "bkmkstart", "bkmkend",    "annotation", "atnid",      "atnauthor",  "comment",
        "mmathPr",    "wgrffmtfilter", "pnseclvl", "pntext",   "pntxtb",     "pntxta",     "shp",
        "shpinst",    "nonshppict", "blipuid",   "template",   "userprops",  "docvar",     "fchars",
        "lchars",     "password", "passwordhash", "protusertbl", "ftnsep",  "ftnsepc",    "ftncn",
        "aftnsep",    "aftnsepc", "aftncn",      "objdata",    "result"};
    return names;
}

// Reads one document and hands it over by moving it out, so each Reader is run once. control()
// splits off control words, apply() carries them out, and characters from the different sources
// meet in plain_char(), which sends them where the current group's Dest says.
class Reader {
public:
    Reader(std::string_view src, const CharFormat& defaults) : src_(src), defaults_(defaults) {}

    RichDocument run() {
        const auto start = src_.find("{\\rtf");
        if (start == std::string_view::npos) platform::basic::raise(platform::basic::err::InvalidProcedureCall, "Not an RTF document");
        pos_ = start;
        Group base;
        base.format = defaults_;
        // Text before the first \fs is 12 points, the RTF default, whatever size the box's
        // defaults have.
        base.format.size = 12.0f;
        stack_.push_back(base);
        // The base group stays at the bottom of the stack. The first character read is the
        // document's opening brace, so the depth is 2 inside it, and falling back to 1 ends the
        // reading before the stack can run empty. Input that ends early keeps what was read so
        // far.
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            if (c == '{') {
                ++pos_;
                skip_ = 0;
                // A group inside a font entry ({\*\falt ...}) leaves the name read so far.
                stack_.push_back(stack_.back());
            } else if (c == '}') {
                ++pos_;
                skip_ = 0;
                // Stores a font entry that was closed without a ";". After a ";" the entry is
                // already stored and this call does nothing.
                if (stack_.back().dest == Dest::FontTable) finish_font();
                stack_.pop_back();
                if (stack_.size() <= 1) break;  // the document's closing brace
            } else if (c == '\\') {
                ++pos_;
                control();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ++pos_;
                byte_char(static_cast<unsigned char>(c));
            }
        }
        doc_.last_align = last_align_;
        return std::move(doc_);
    }

private:
    Group& g() { return stack_.back(); }

    void control() {
        if (pos_ >= src_.size()) return;
        const char c = src_[pos_];
        if (!is_letter(c)) {
            ++pos_;
            switch (c) {
            case '\\':
            case '{':
            case '}': plain_char(char32_t(c)); break;
            case '\'': {
                if (pos_ + 2 <= src_.size()) {
                    // Both characters are consumed even when they are not hex digits; the byte is
                    // used only if the number takes up both of them.
                    const std::string hex(src_.substr(pos_, 2));
                    pos_ += 2;
                    char* end = nullptr;
                    const long v = std::strtol(hex.c_str(), &end, 16);
                    if (end == hex.c_str() + 2) ansi_byte(static_cast<unsigned char>(v));
                }
                break;
            }
            case '~': plain_char(U'\u00A0'); break;
            case '_': plain_char(U'\u2011'); break;
            case '*': g().dest = Dest::Skip; break;
            case '\r':
            case '\n': paragraph(); break;  // "\" before a line end is a paragraph mark
            default: break;  // \- optional hyphen, \| and the like
            }
            return;
        }
        std::string word;
        while (pos_ < src_.size() && is_letter(src_[pos_])) word += src_[pos_++];
        bool has_param = false;
        bool negative = false;
        long param = 0;
        // A minus belongs to the word only when a digit follows. Otherwise it stays in the input
        // and is read as text.
        if (pos_ < src_.size() && src_[pos_] == '-' && pos_ + 1 < src_.size() && is_digit(src_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < src_.size() && is_digit(src_[pos_])) {
            has_param = true;
            // Held at 100000000 on each digit, so the next step is at most 1000000009, which fits
            // a 32-bit long however many digits come.
            param = std::min(param * 10 + (src_[pos_++] - '0'), 100000000L);
        }
        if (negative) param = -param;
        // One space ends the word and is not text; a second one is.
        if (pos_ < src_.size() && src_[pos_] == ' ') ++pos_;
        apply(word, has_param, param);
    }

    void apply(const std::string& w, bool has, long p) {
        if (g().dest == Dest::Skip) {
            // The raw bytes after \bin may hold braces or backslashes, so they are stepped over
            // even in a skipped group; read as RTF they would upset the nesting.
            if (w == "bin" && has) pos_ = std::min(src_.size(), pos_ + std::size_t(std::max(0L, p)));
            return;
        }
        if (skip_ > 0 && w != "u") {
            // A control word stands for one fallback character of the last \u.
            --skip_;
            // \par and \tab stand for content, so they are carried out even within a fallback, and
            // they end it.
            if (w != "par" && w != "tab") return;
            skip_ = 0;
        }
        if (skipped_destinations().count(w)) {
            g().dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") {
            g().dest = Dest::FontTable;
            font_name_.clear();
            return;
        }
        if (w == "colortbl") {
            g().dest = Dest::ColourTable;
            red_ = green_ = blue_ = -1;
            return;
        }
        if (g().dest == Dest::FontTable) {
            if (w == "f" && has) {
                // A table may list its fonts without a group for each, so a new \f first stores
                // the entry before it.
                finish_font();
                font_num_ = int(p);
                font_name_.clear();
            }
            return;
        }
        if (g().dest == Dest::ColourTable) {
            if (w == "red") red_ = int(p);
            if (w == "green") green_ = int(p);
            if (w == "blue") blue_ = int(p);
            return;
        }
        CharFormat& f = g().format;
        // A switch without a number, or with one other than 0, turns on: \b and \b1 are bold, \b0
        // is not.
        const bool on = !has || p != 0;
        if (w == "deff" && has) {
            // Only the number is kept, since the font table usually comes after \deff; \plain
            // looks the name up.
            default_font_ = int(p);
        } else if (w == "par" || w == "line" || w == "sect" || w == "page") {
            paragraph();
        } else if (w == "tab") {
            plain_char(U'\t');
        } else if (w == "b") {
            f.bold = on;
        } else if (w == "i") {
            f.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "uldash" || w == "ulw" || w == "ulth" ||
                   w == "ulwave" || w == "uldashd" || w == "uldashdd") {
            f.underline = on;
        } else if (w == "ulnone") {
            f.underline = false;
        } else if (w == "plain") {
            const std::string font = font_of(default_font_);
            f = defaults_;
            f.size = 12.0f;
            if (!font.empty()) f.font = font;
        } else if (w == "pard" || w == "ql" || w == "qj" || w == "qd") {
            // Justified and distributed text is taken as left-aligned. last_align_ is set along
            // with the group so that a last paragraph without any characters still gets its
            // alignment.
            g().align = last_align_ = rtfalign::Left;
        } else if (w == "qr") {
            g().align = last_align_ = rtfalign::Right;
        } else if (w == "qc") {
            g().align = last_align_ = rtfalign::Center;
        } else if (w == "fs" && has && p > 0) {
            f.size = std::min(float(p) / 2.0f, 1638.0f);
        } else if (w == "f" && has) {
            const std::string font = font_of(int(p));
            // A number that is not in the font table leaves the font as it was.
            if (!font.empty()) f.font = font;
        } else if (w == "cf" && has) {
            f.colour = (p >= 0 && std::size_t(p) < colours_.size()) ? colours_[std::size_t(p)] : 0;
        } else if (w == "uc" && has) {
            g().uc = int(std::max(0L, p));
        } else if (w == "u" && has) {
            // A 16-bit unit, signed or not; anything wider is damage and is dropped.
            if (p >= -32768 && p <= 65535) unicode(p < 0 ? p + 65536 : p);
            // Set after the character is added, and also when the unit was dropped, because its
            // fallback stands in the input either way.
            skip_ = g().uc;
        } else if (w == "bin" && has) {
            pos_ = std::min(src_.size(), pos_ + std::size_t(std::max(0L, p)));
        } else if (w == "emdash") {
            plain_char(U'\u2014');
        } else if (w == "endash") {
            plain_char(U'\u2013');
        } else if (w == "bullet") {
            plain_char(U'\u2022');
        } else if (w == "lquote") {
            plain_char(U'\u2018');
        } else if (w == "rquote") {
            plain_char(U'\u2019');
        } else if (w == "ldblquote") {
            plain_char(U'\u201C');
        } else if (w == "rdblquote") {
            plain_char(U'\u201D');
        }
    }

    std::string font_of(int n) const {
        auto it = fonts_.find(n);
        return it == fonts_.end() ? std::string() : it->second;
    }

    // Closes the open font entry, if there is one. The first name given for a number stays, and a
    // name that is empty after trimming is not stored.
    void finish_font() {
        if (font_num_ < 0) return;
        std::string name = font_name_;
        while (!name.empty() && (name.back() == ' ' || name.back() == ';')) name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        if (!name.empty() && !fonts_.count(font_num_)) fonts_[font_num_] = name;
        font_num_ = -1;
        font_name_.clear();
    }

    // Joins surrogate pairs. The high unit is held until the low one comes: D83D and DE00 give
    // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A low unit with no high one held is dropped.
    void unicode(long v) {
        const auto u = char32_t(v);
        if (u >= 0xD800 && u <= 0xDBFF) {
            high_surrogate_ = u;
            return;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) {
            if (high_surrogate_) plain_char(0x10000 + ((high_surrogate_ - 0xD800) << 10) + (u - 0xDC00), true);
            high_surrogate_ = 0;
            return;
        }
        plain_char(u, true);
    }

    void ansi_byte(unsigned char b) {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        const std::string one(1, char(b));
        for (char32_t c : utf8_to_u32(platform::records::from_ansi(one))) plain_char(c, true);
    }

    void byte_char(unsigned char b) {
        if (b < 0x80) {
            plain_char(char32_t(b));
        } else {
            ansi_byte(b);
        }
    }

    void plain_char(char32_t c, bool decoded = false) {
        if (!decoded && skip_ > 0) {
            --skip_;
            return;
        }
        Group& gr = g();
        if (gr.dest == Dest::Skip) return;
        if (gr.dest == Dest::FontTable) {
            if (c == U';') {
                finish_font();
            } else {
                font_name_ += u32_to_utf8(std::u32string(1, c));
            }
            return;
        }
        if (gr.dest == Dest::ColourTable) {
            // Components given before the ";" make the entry, and a missing one counts as 0:
            // \red255; is pure red. Other characters in the table are ignored.
            if (c == U';') {
                // An entry without components is the automatic colour: black here.
                colours_.push_back(red_ < 0 && green_ < 0 && blue_ < 0
                                       ? Colour(0)
                                       : RGB(std::max(0, red_), std::max(0, green_), std::max(0, blue_)));
                red_ = green_ = blue_ = -1;
            }
            return;
        }
        // The character's own align stays Left, because only the LF carries it. last_align_
        // follows the group the text is in, for the case that no paragraph mark comes after it.
        doc_.chars.push_back(RichChar{c, gr.format, rtfalign::Left});
        last_align_ = gr.align;
    }

    // Adds the CR LF pair, with the group's alignment on the LF. The alignment also carries over
    // to the next paragraph until a word changes it, and a mark inside a table or a skipped group
    // adds nothing.
    void paragraph() {
        if (g().dest != Dest::Text) return;
        doc_.chars.push_back(RichChar{U'\r', g().format, rtfalign::Left});
        doc_.chars.push_back(RichChar{U'\n', g().format, g().align});
        last_align_ = g().align;
    }

    // A view, not a copy: the source text must stay alive until run() returns.
    std::string_view src_;
    CharFormat defaults_;
    std::size_t pos_ = 0;
    std::vector<Group> stack_;
    RichDocument doc_;
    int16_t last_align_ = rtfalign::Left;
    int skip_ = 0;
    // 0 when no high surrogate is waiting for its other half.
    char32_t high_surrogate_ = 0;
    std::map<int, std::string> fonts_;
    // -1 while no font entry is open; finish_font() then has nothing to store.
    int font_num_ = -1;
    int default_font_ = 0;
    std::string font_name_;
    std::vector<Colour> colours_;
    // -1 means the component was not given, which tells an empty entry from a black one spelled
    // out.
    int red_ = -1, green_ = -1, blue_ = -1;
};

}  // namespace

// Allows only blanks and line ends before the header. This is stricter than read_rtf, which looks
// for the header anywhere in the text, so plain text that merely mentions it further on is not
// taken for RTF here.
bool looks_like_rtf(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\t')) ++i;
    return text.substr(i, 5) == "{\\rtf";
}

RichDocument read_rtf(std::string_view rtf, const CharFormat& defaults) { return Reader(rtf, defaults).run(); }

}  // namespace platform::ui
