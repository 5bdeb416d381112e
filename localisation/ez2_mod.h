// The three process-wide tables of the localisation service: the file header, the numbered
// texts with their fonts, and the rich-text documents. They belong to the module, not to any
// component instance, so other code (the front panel) may read them directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace localisation {

inline constexpr int32_t kLocHeaderCount = 11;  // entries 0..10
inline constexpr int32_t kLocTextCount = 1001;  // texts 0..1000
inline constexpr int32_t kRtfCount = 21;        // documents 0..20

struct LocRecord {
    std::string OrigText;      // as the tool first gathered it; the tool's key
    std::string ShownText;     // what the look-ups hand out
    std::string FontName;      // empty: none stored
    std::string FontSizeText;  // empty means 8; above 100 it is in hundredths of a point
    int16_t FontBold = 0;      // -1 or 0
    int16_t FontItalic = 0;    // -1 or 0
    std::string ControlPath;   // "Form.Control" or "Form.Control(index)"
    std::string PropertyName;  // "Caption", "Text" or "ToolTipText"

    bool operator==(const LocRecord&) const = default;
};

struct RtfRecord {
    std::string RtfName;
    std::string RtfReserved;
    std::string RtfText;

    bool operator==(const RtfRecord&) const = default;
};

struct Ez2Mod {
    std::array<std::string, kLocHeaderCount> LocHeader;
    std::array<LocRecord, kLocTextCount> LocTable;
    std::array<RtfRecord, kRtfCount> RtfTable;

    // Every string empty and every boolean 0, as at process start.
    void reset();
};

// The one instance of the tables.
Ez2Mod& ez2_mod();

}  // namespace localisation
