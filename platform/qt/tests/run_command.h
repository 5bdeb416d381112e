// Test helper: what a command (a PDF reading tool) prints on its standard output.
#pragma once

#include <cstdio>
#include <string>

namespace platform::qt::testing {

inline std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

}  // namespace platform::qt::testing
