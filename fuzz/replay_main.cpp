// Without libFuzzer (the g++ builds): runs a target once over every file of the
// folders and files named on the command line, so that the test command replays
// the seed corpora and the saved reproducers in every build. Of libFuzzer's options
// it keeps -rss_limit_mb: an input after which the process's peak memory is past
// it fails the replay, as it would under libFuzzer.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// The process's peak memory so far, in megabytes.
long peak_mb() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss / 1024;
}

void run_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty input is still given a valid pointer, as libFuzzer does.
    static const uint8_t empty = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &empty : reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kRssLimit = "-rss_limit_mb=";
    long rss_limit_mb = 0;  // none
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kRssLimit, std::strlen(kRssLimit)) == 0)
            rss_limit_mb = std::atol(argv[i] + std::strlen(kRssLimit));
    size_t inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg = argv[i];
        if (!arg.empty() && arg.native().front() == '-') continue;  // libFuzzer's options
        std::vector<fs::path> files;
        if (fs::is_directory(arg)) {
            for (const auto& e : fs::directory_iterator(arg))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
        } else if (fs::is_regular_file(arg)) {
            files.push_back(arg);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
        for (const auto& f : files) {
            run_file(f);
            ++inputs;
            if (rss_limit_mb > 0 && peak_mb() > rss_limit_mb) {
                std::fprintf(stderr, "%s: the peak memory is %ld MB, past the limit of %ld MB\n", f.c_str(), peak_mb(),
                             rss_limit_mb);
                return 1;
            }
        }
    }
    std::printf("replayed %zu inputs\n", inputs);
    return 0;
}
