// A scratch program folder for one benchmark run, the program's folder while it lives and
// removed with it, with the wave control registered from the benchmark's own folder (where
// the analysis libraries are found too).
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/basic/program_folder.h"
#include "platform/component/class_registry.h"
#include "platform/component/shared_library.h"

namespace bench {

class BenchProgramFolder {
public:
    explicit BenchProgramFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return;
        }
        path_ = pattern;
        platform::basic::set_program_folder(path_);
        platform::component::class_registry().register_library(platform::component::executable_folder() /
                                                               "libduowav.so");
    }
    ~BenchProgramFolder() {
        if (path_.empty()) return;
        platform::basic::set_program_folder({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchProgramFolder(const BenchProgramFolder&) = delete;
    BenchProgramFolder& operator=(const BenchProgramFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace bench
