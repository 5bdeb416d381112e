// The running program's window brought forward by a second start in the same folder: the
// program that holds the folder's lock listens on the local socket TavrixPro.sock there
// (only its own user may connect), and a second start asks it once and waits briefly for
// its answer. Plain POSIX; the caller watches the listening socket in its event loop.
#pragma once

#include <filesystem>
#include <string>

namespace app {

class ForwardListener {
public:
    static constexpr const char* kSocketName = "TavrixPro.sock";

    // Listens in folder. Call only while holding the folder's lock: a socket file left by a
    // run that crashed is taken away first. A failure leaves the listener closed (problem()).
    explicit ForwardListener(const std::filesystem::path& folder);
    // Stops listening and takes the socket file away.
    ~ForwardListener();
    ForwardListener(const ForwardListener&) = delete;
    ForwardListener& operator=(const ForwardListener&) = delete;

    // The listening socket, -1 when not listening.
    int fd() const { return fd_; }
    const std::string& problem() const { return problem_; }

    // Takes one waiting request (the socket is readable). Returns true for a request of the
    // program's own user; bring_forward then runs, and the asker learns whether the window
    // came forward (what it returns).
    template <class F>
    bool serve_one(F&& bring_forward) {
        const int peer = accept_own_user();
        if (peer < 0) return false;
        answer_and_close(peer, bring_forward());
        return true;
    }

private:
    int accept_own_user();
    static void answer_and_close(int peer, bool came_forward);

    std::filesystem::path path_;
    int fd_ = -1;
    std::string problem_;
};

// A second start's request: true when the running program in folder answered that it came
// forward within timeout_ms.
bool ask_running_program_forward(const std::filesystem::path& folder, int timeout_ms = 3000);

}  // namespace app
