// An X server of the test's own (Xvfb, no window manager) on a display number the server
// chooses itself among the free ones (-displayfd), as X does, so that tests running side by
// side never share one; and the few X clients the tests run against it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace app::test {

class XServer {
public:
    XServer() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            why_not_ = "no pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // The display number comes back on descriptor 3; nothing else is inherited.
            if (fds[1] == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(fds[1], 3);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // The server writes its number once it listens; it ends first when it cannot start.
        while (::poll(&p, 1, 60000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            why_not_ = "Xvfb did not start (is the package xvfb installed?)";
            stop();
            return;
        }
        display_ = ":" + number;
    }
    ~XServer() { stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& why_not() const { return why_not_; }
    const std::string& display() const { return display_; }

    // Runs an X client on this display and returns what it printed and whether it succeeded.
    std::pair<std::string, bool> run(std::vector<std::string> args) const {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env_text;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0) env_text.emplace_back(*e);
        env_text.push_back("DISPLAY=" + display_);
        std::vector<char*> envp;
        for (std::string& e : env_text) envp.push_back(e.data());
        envp.push_back(nullptr);
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return {"", false};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        pid_t pid = -1;
        const int started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
        ::close(out[0]);
        if (started != 0) return {text, false};
        int status = 0;
        ::waitpid(pid, &status, 0);
        return {text, WIFEXITED(status) && WEXITSTATUS(status) == 0};
    }

    // The X windows that are children of the root, the top one first (xwininfo's order).
    std::vector<std::string> stacking() const {
        std::vector<std::string> ids;
        const std::string text = run({"xwininfo", "-root", "-children"}).first;
        size_t at = text.find("children:");
        while (at != std::string::npos && (at = text.find("\n", at)) != std::string::npos) {
            ++at;
            const size_t id = text.find_first_not_of(' ', at);
            if (id == std::string::npos || text.compare(id, 2, "0x") != 0) break;
            ids.push_back(text.substr(id, text.find(' ', id) - id));
        }
        return ids;
    }

private:
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string why_not_;
};

}  // namespace app::test
