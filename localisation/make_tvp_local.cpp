// Build-time tool: turns the plain text table into TVP_LOCAL.loc.
//   make_tvp_local <source.txt> <output.loc>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "localisation/loc_file.h"
#include "localisation/loc_text_source.h"
#include "platform/basic/error.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source.txt> <output.loc>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tables = std::make_unique<localisation::Ez2Mod>();
    try {
        localisation::parse_loc_source(source, *tables);
    } catch (const platform::basic::Error& e) {
        std::fprintf(stderr, "%s:%s\n", argv[1], e.what());
        return 1;
    }
    const std::string failure = localisation::save_loc_file(argv[2], *tables);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.c_str());
        return 1;
    }
    return 0;
}
