/*
 * Reads the source line by line and writes each entry straight into the tables. A line is checked
 * for its encoding, split at its tabs, and then its fields are checked and unescaped; the first
 * fault raises an error and ends the parse. The tables are not cleared beforehand: entries the
 * source does not list, the ControlPath of each record and the document table keep what they held.
 * A caller that wants the source alone must pass fresh tables.
 */
#include "localisation/loc_text_source.h"

#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "platform/basic/boolean.h"
#include "platform/basic/error.h"
#include "platform/records/ansi_code_page.h"

namespace localisation {

namespace {

using platform::basic::err::InvalidProcedureCall;

[[noreturn]] void bad_line(size_t line, const std::string& what) {
    platform::basic::raise(InvalidProcedureCall, "line " + std::to_string(line) + ": " + what);
}

// Cuts at most max_fields - 1 times, so the last field keeps any further tabs as part of its text.
// Too few tabs give fewer fields, which the callers catch by the count. The fields are views into
// the source, not copies.
std::vector<std::string_view> split_tabs(std::string_view s, size_t max_fields) {
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < max_fields) {
        const size_t tab = s.find('\t');
        if (tab == std::string_view::npos) break;
        fields.push_back(s.substr(0, tab));
        s.remove_prefix(tab + 1);
    }
    fields.push_back(s);
    return fields;
}

std::string unescape(std::string_view s, size_t line) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // Steps onto the character after the backslash, which is then used up: two backslashes and
        // a t give a backslash and a t, not a tab.
        if (++i == s.size()) bad_line(line, "a backslash ends the text");
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: bad_line(line, std::string("unknown escape \\") + s[i]);
        }
    }
    return out;
}

int32_t parse_index(std::string_view s, int32_t count, size_t line, const char* what) {
    int32_t n = -1;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // from_chars takes no leading space or plus sign, and the end check refuses a tail, as in 12x.
    // Leading zeros pass, so 007 is 7 and clashes with a line numbered 7.
    if (ec != std::errc() || end != s.data() + s.size() || n < 0 || n >= count) {
        bad_line(line, std::string(what) + " \"" + std::string(s) + "\" is not 0.." + std::to_string(count - 1));
    }
    return n;
}

// Only font, size and property pass through here; a text that is a lone dash stays a dash.
std::string optional_field(std::string_view s) { return s == "-" ? std::string() : std::string(s); }

}  // namespace

void parse_loc_source(std::string_view source, Ez2Mod& tables) {
    std::set<int32_t> seen_texts;
    std::set<int32_t> seen_headers;
    size_t line_no = 0;
    while (!source.empty()) {
        ++line_no;
        const size_t eol = source.find('\n');
        std::string_view line = source.substr(0, eol);
        source.remove_prefix(eol == std::string_view::npos ? source.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipped lines are already counted, so reported numbers match the file, and a comment may
        // hold characters the code page lacks.
        if (line.empty() || line.front() == '#') continue;
        // The file is UTF-8, and every text goes into the file in the ANSI code page.
        if (!platform::records::is_valid_utf8(line)) bad_line(line_no, "the line is not valid UTF-8");
        // A character the code page lacks does not come back the same from the round trip, which
        // gives it away.
        if (platform::records::from_ansi(platform::records::to_ansi(line)) != line)
            bad_line(line_no, "the line holds characters the " + platform::records::ansi_code_page() +
                                  " code page cannot carry");

        if (line.starts_with("header ")) {
            const auto f = split_tabs(line.substr(7), 2);
            if (f.size() != 2) bad_line(line_no, "a header line needs its number, a tab and its text");
            const int32_t n = parse_index(f[0], kLocHeaderCount, line_no, "header number");
            if (!seen_headers.insert(n).second) bad_line(line_no, "header " + std::to_string(n) + " is listed twice");
            tables.LocHeader[n] = unescape(f[1], line_no);
            continue;
        }

        const auto f = split_tabs(line, 6);
        if (f.size() != 6) bad_line(line_no, "a text line needs six tab-separated fields");
        const int32_t n = parse_index(f[0], kLocTextCount, line_no, "text number");
        if (!seen_texts.insert(n).second) bad_line(line_no, "text " + std::to_string(n) + " is listed twice");
        const std::string_view style = f[3];
        if (style != "-" && style != "B" && style != "I" && style != "BI") {
            bad_line(line_no, "style \"" + std::string(style) + "\" is not -, B, I or BI");
        }
        const std::string property = optional_field(f[4]);
        if (!property.empty() && property != "Caption" && property != "Text" && property != "ToolTipText") {
            bad_line(line_no, "property \"" + property + "\" is not Caption, Text, ToolTipText or -");
        }

        LocRecord& rec = tables.LocTable[n];
        rec.ShownText = unescape(f[5], line_no);
        rec.OrigText = rec.ShownText;
        rec.FontName = optional_field(f[1]);
        rec.FontSizeText = optional_field(f[2]);
        // Searching for each letter lets BI set both flags, while - sets neither.
        rec.FontBold = platform::basic::to_bool16(style.find('B') != std::string_view::npos);
        rec.FontItalic = platform::basic::to_bool16(style.find('I') != std::string_view::npos);
        rec.PropertyName = property;
    }
}

}  // namespace localisation
