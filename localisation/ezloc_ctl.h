// EZloc_CTL, the localisation component: looks texts up by number and loads and saves the
// text table file. It also carries the developer panel that gathers a window's texts (the
// tool), which the program never shows.
#pragma once

#include <cstdint>
#include <string>

#include "localisation/ez2_mod.h"
#include "localisation/loc_tool.h"

namespace localisation {

class EZloc_CTL {
public:
    EZloc_CTL() = default;
    EZloc_CTL(const EZloc_CTL&) = delete;
    EZloc_CTL& operator=(const EZloc_CTL&) = delete;

    // Rich-text document RTFid (0..20), or "" for another number.
    std::string GETrtf(int32_t RTFid);
    // Text LOCID (0..1000) with its font. For another number all outputs keep what the caller
    // passed and the result is the LText passed in. Never raises.
    std::string Find(int32_t LOCID, std::string& Fname, bool& Fbold, bool& Fitalic, float& Fsize,
                     std::string& LText);
    // Text LOCID alone; error 9 for a number outside 0..1000.
    std::string SFind(int32_t LOCID);
    // "" on success, otherwise the description of the last failure.
    std::string LoadLocalFile(const std::string& FileName);
    // An empty FileName is replaced, in the caller's variable too, by the panel's file name.
    // "" on success, otherwise the description of the failure; nothing is written then.
    std::string SaveLocalFile(std::string& FileName);

    // The font size of a size text: empty gives 8, otherwise its leading number, divided by
    // 100 when above 100 (a text of 825 is 8.25 points).
    static float font_size_of(const std::string& size_text);

    // --- the developer panel ---
    std::string Label2 = "Current Text: N/A";  // status
    std::string Text1;                         // file name for Load File and Save File

private:
    LocTool tool_;
};

}  // namespace localisation
