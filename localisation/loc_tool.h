// The logic of the localisation tool: the table of gathered texts, clearing one of them,
// and putting them into the text table while writing the window's localisation routine.
// The panel of EZloc_CTL drives it; this class knows no control.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "localisation/ez2_mod.h"

namespace localisation {

class LocTool {
public:
    static constexpr int32_t kScanCapacity = 1001;  // entries 0..1000

    // Appends a gathered entry at ScanCount. Returns false, changing nothing, when the table
    // already holds kScanCapacity entries.
    bool gather(const LocRecord& entry);

    // Clears entry `index` (the double-click on its line): every string empty, size "0",
    // bold and italic 0. Returns false, changing nothing, for an index that names no
    // gathered entry.
    bool clear_entry(int32_t index);

    struct AddResult {
        std::string routine;              // the routine's source, CR LF after every line
        std::vector<std::string> no_slot;  // original texts that found no slot 1..1000
    };
    // Puts entries 0..ScanCount-1 into the text table and writes the routine. An entry with
    // an empty OrigText is skipped. Its slot is the lowest number 1..1000 whose entry has the
    // same OrigText or an empty one; an empty slot (no font or no text) takes the whole
    // gathered entry, an occupied one keeps its translation and font. An entry that finds no
    // slot is left out of the table and the routine and is named in no_slot. The routine
    // sets a control's font unless the slot holds a tool tip or the control had no font.
    AddResult add_to_localizer(Ez2Mod& tables, const std::string& text_file_name) const;

    const std::array<LocRecord, kScanCapacity>& ScanTable() const { return scan_table_; }
    int32_t ScanCount() const { return scan_count_; }

private:
    std::array<LocRecord, kScanCapacity> scan_table_{};
    int32_t scan_count_ = 0;
};

}  // namespace localisation
