// TVX.INI, the settings record as one binary record: TestMode (32-bit), RevPolarity,
// a reserved integer, ActorSet, five reserved strings, VornOn and a reserved string. The
// reserved fields are written 0 and empty whatever was read; a record of empty strings is
// 24 bytes. RevPolarity and VornOn are taken as Booleans at read (any stored value other than
// 0 is -1), so the menus, the line monitor and the next save all see -1 or 0.
#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "programstate/sys_set_record.h"

namespace mainwindow {

inline constexpr const char* kSysSetFileName = "TVX.INI";

struct SysSetRead {
    enum class Outcome { Missing, Read, Damaged };
    Outcome outcome = Outcome::Missing;
    programstate::SysSetRecord record;  // the zero record unless the file was read whole
    std::string problem;                // what was wrong with a damaged file
};

// Reads folder/TVX.INI. The record is taken only when it was read whole: a missing file, a
// short one or one whose string lengths run past its end leaves the zero record.
SysSetRead read_sys_set(const std::filesystem::path& folder);

// The record's bytes as the file holds them.
std::vector<uint8_t> sys_set_bytes(const programstate::SysSetRecord& record);

// Replaces folder/TVX.INI whole with the record (never half a file); raises the records
// layer's error on failure.
void write_sys_set(const std::filesystem::path& folder, const programstate::SysSetRecord& record);

}  // namespace mainwindow
