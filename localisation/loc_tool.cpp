/*
 * Collects texts gathered from a form's controls, then gives them numbers in the text table and
 * writes the source of a routine that looks them up. Clearing blanks an entry in place, so the
 * other indexes stay valid and the blank is passed over later. The entries are then handled in
 * order, and a slot filled for one is seen by the next, so two controls with the same original
 * text share one number.
 */
#include "localisation/loc_tool.h"

namespace localisation {

namespace {

constexpr const char* kCrLf = "\r\n";

// A text as a C++ string literal, for the comment lines and nothing else.
std::string quoted(const std::string& s) {
    // Line breaks must be escaped: the result follows // in the generated source, and a raw one
    // would push the rest of the text out of the comment into the code.
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// "Form.Control(3)" -> "Control(3)": the routine is a member of the form and names its
// controls directly.
std::string member_path(const std::string& control_path) {
    const size_t dot = control_path.find('.');
    return dot == std::string::npos ? control_path : control_path.substr(dot + 1);
}

int32_t find_slot(const Ez2Mod& tables, const std::string& orig_text) {
    // Slot 0 is never handed out. An empty slot ends the search even if the text stands further
    // on: with "OK" in 1, nothing in 2 and "Exit" in 3, "Exit" gets 2.
    for (int32_t n = 1; n < kLocTextCount; ++n) {
        const std::string& stored = tables.LocTable[n].OrigText;
        if (stored.empty() || stored == orig_text) return n;
    }
    return -1;
}

}  // namespace

bool LocTool::gather(const LocRecord& entry) {
    if (scan_count_ >= kScanCapacity) return false;
    scan_table_[scan_count_] = entry;
    ++scan_count_;
    return true;
}

bool LocTool::clear_entry(int32_t index) {
    if (index < 0 || index >= scan_count_) return false;
    LocRecord cleared;
    cleared.FontSizeText = "0";
    scan_table_[index] = cleared;
    return true;
}

LocTool::AddResult LocTool::add_to_localizer(Ez2Mod& tables, const std::string& text_file_name) const {
    AddResult result;
    std::string& r = result.routine;
    auto line = [&r](const std::string& s) { r += s + kCrLf; };

    line("// " + text_file_name);
    line("void LocalizeForm() {");
    line("    platform::basic::ResumeNext rn;");
    line("    std::string Fname;");
    line("    bool Fbold = false;");
    line("    bool Fitalic = false;");
    line("    float Fsize = 0;");
    line("    std::string LText;");

    for (int32_t i = 0; i < scan_count_; ++i) {
        const LocRecord& entry = scan_table_[i];
        if (entry.OrigText.empty()) continue;
        const int32_t slot = find_slot(tables, entry.OrigText);
        if (slot < 0) {
            result.no_slot.push_back(entry.OrigText);
            // The loop goes on, since even with a full table a later entry may match a stored
            // text.
            continue;
        }
        LocRecord& stored = tables.LocTable[slot];
        // A matching slot without a font is overwritten whole, its ShownText included.
        if (stored.FontName.empty() || stored.OrigText.empty()) stored = entry;

        const std::string target = member_path(entry.ControlPath);
        const bool tool_tip = stored.PropertyName == "ToolTipText";
        // A control gathered without a font (a menu) has no font to assign.
        const bool has_font = !entry.FontName.empty();
        line("");
        line("    // " + entry.ControlPath + " " + quoted(entry.OrigText));
        line("    rn.step([&] { localisation::FR_EZLOC().EZloc1.Find(" + std::to_string(slot) +
             ", Fname, Fbold, Fitalic, Fsize, LText); });");
        // has_font comes from the gathered entry, not the slot: a menu that shares its slot with a
        // label gets no font lines, though the slot holds a font.
        if (!tool_tip && has_font) {
            line("    rn.step([&] { " + target + ".FontName = Fname; });");
            line("    rn.step([&] { " + target + ".FontBold = Fbold; });");
            line("    rn.step([&] { " + target + ".FontItalic = Fitalic; });");
            line("    rn.step([&] { " + target + ".FontSize = Fsize; });");
        }
        line("    rn.step([&] { " + target + "." + entry.PropertyName + " = LText; });" +
             (tool_tip ? "  // tool tip" : ""));
    }
    line("}");
    return result;
}

}  // namespace localisation
