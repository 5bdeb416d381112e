// The decision thresholds live in a small text file of their own in the program's folder,
// "TVXthr.ini", one "name=value" line each. TVX.INI keeps its fixed binary layout.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "programstate/thresholds.h"

namespace programstate {

inline constexpr const char* kThresholdsFileName = "TVXthr.ini";

struct ThresholdsLoad {
    bool created = false;               // the file was missing and has been written with defaults
    std::vector<std::string> problems;  // lines that were ignored, or a failed write, for the status line
};

// Reads folder/TVXthr.ini into state().thresholds. A missing file is written with the
// defaults. A bad or missing entry keeps its default and is listed in problems; an
// existing file is never rewritten, so nothing the user wrote is lost.
ThresholdsLoad load_thresholds(const std::filesystem::path& folder);

// The file text for a set of thresholds, as load_thresholds writes it.
std::string thresholds_file_text(const Thresholds& t);

}  // namespace programstate
