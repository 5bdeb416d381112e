// One program per folder: the running program holds an advisory lock (flock) on
// TavrixPro.lock in its program folder for as long as it runs. The kernel lets go of it when
// the process ends in any way, so the file a crashed run leaves behind locks nothing.
// Taking the lock changes no file that is already there.
#pragma once

#include <filesystem>
#include <string>

namespace app {

class ProgramLock {
public:
    static constexpr const char* kFileName = "TavrixPro.lock";

    enum class Outcome {
        Held,     // this process holds the folder
        Running,  // another process holds it
        Failed,   // the lock file could not be opened or locked (problem() says why): another
                  // program may be running in the folder all the same
    };

    // Tries once, without waiting.
    explicit ProgramLock(const std::filesystem::path& folder);
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    Outcome outcome() const { return outcome_; }
    const std::string& problem() const { return problem_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    std::string problem_;
};

}  // namespace app
