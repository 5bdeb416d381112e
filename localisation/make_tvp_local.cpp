// Build-time tool: turns the plain text table into TVP_LOCAL.loc, and tells whether a table
// file reads whole, with the program's own reader (the install asks it).
//   make_tvp_local <source.txt> <output.loc>
//   make_tvp_local --check <table.loc>     exits 0 when it reads whole, else prints why and exits 1
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "localisation/loc_file.h"
#include "localisation/loc_text_source.h"
#include "platform/basic/error.h"

namespace {

int check(const char* path) {
    auto tables = std::make_unique<localisation::Ez2Mod>();
    const std::string failure = localisation::load_loc_file(path, *tables);
    if (failure.empty()) return 0;
    std::printf("%s\n", failure.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source.txt> <output.loc> | --check <table.loc>\n", argv[0]);
        return 2;
    }
    if (std::string(argv[1]) == "--check") return check(argv[2]);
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
