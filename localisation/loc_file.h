// TVP_LOCAL.loc: three blocks of binary records with no magic number, version or count.
//   block 1: the 11 header strings;
//   block 2: the 1001 text records (four strings, bold, italic, two strings);
//   block 3: the 21 document records (three strings).
// A file whose strings are all empty is 22 + 1001 * 16 + 21 * 6 = 16,164 bytes.
#pragma once

#include <filesystem>
#include <string>

#include "localisation/ez2_mod.h"
#include "platform/records/record_reader.h"
#include "platform/records/record_writer.h"

namespace localisation {

inline constexpr size_t kEmptyLocFileBytes = 16164;

// The whole file as bytes. A string that does not fit its 16-bit length raises error 6
// naming the entry, before any file is touched.
platform::records::Bytes encode_loc_file(const Ez2Mod& tables);

// How far a load got: whether the file could be read at all, and how many entries of each
// block, counted from the first, it read whole. The entries after those are the ones that a
// file ending early does not reach.
struct LocFileReach {
    bool opened = false;
    bool header = false;    // all 11 header strings
    int32_t texts = 0;      // text records 0 .. texts - 1
    int32_t documents = 0;  // document records 0 .. documents - 1
};

// Reads the three blocks into the tables, as the service's load does: the header is taken
// only when all 11 strings were read (otherwise it keeps what it held); the text and document
// tables are cleared and then filled entry by entry, each entry only once it was read whole.
// After the first failure nothing more is read. Returns "" or the description of the failure,
// which names the file by its whole path; `reach`, when given, says how far it got.
// Bytes after block 3 are ignored.
std::string load_loc_file(const std::filesystem::path& path, Ez2Mod& tables, LocFileReach* reach = nullptr);

// Replaces the file whole and atomically. Returns "" or the description of the failure; on
// failure the old file is left as it was.
std::string save_loc_file(const std::filesystem::path& path, const Ez2Mod& tables);

}  // namespace localisation
