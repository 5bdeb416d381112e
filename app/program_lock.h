// One program per folder: the running program holds an advisory lock (flock) on
// TavrixPro.lock in its program folder for as long as it runs. The kernel lets go of it when
// the process ends in any way, so the file a crashed run leaves behind locks nothing.
// The file is made so that every user who may use the folder can open and lock it; taking
// the lock changes no file that is already there, but for opening up one of this user's own
// that an older run made for this user alone.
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
    // The user a lock file belongs to that this user may not open at all (an older run's,
    // made for its user alone); "" otherwise.
    const std::string& blocking_owner() const { return blocking_owner_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    std::string problem_;
    std::string blocking_owner_;
};

}  // namespace app
