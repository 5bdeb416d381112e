// An X server of the test's own (Xvfb, no window manager) on a display number the server
// chooses itself among the free ones (-displayfd), as X does, so that tests running side by
// side never share one; the few X clients the tests run against it; a window manager on it
// for the tests that need one; and the environment that shows the program's runs there.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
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

    // Ends the server, as a session that ends takes its display away.
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string why_not_;
};

// openbox on the server, as a desktop's window manager frames the windows and closes one
// (Alt+F4, its close) by asking the program to close it.
class WindowManager {
public:
    explicit WindowManager(const XServer& x) {
        // Polled until it says on the root window that it runs: it takes the screen a moment
        // after it starts. One that ended first (now and then it finds the new server not yet
        // answering) is started again.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(up_ = up(x)) && std::chrono::steady_clock::now() < until) {
            if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
            if (pid_ <= 0 && !start(x)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return up_; }

private:
    bool start(const XServer& x) {
        std::vector<std::string> env_text{"DISPLAY=" + x.display()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0) env_text.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env_text) envp.push_back(e.data());
        envp.push_back(nullptr);
        char openbox[] = "openbox", sm_disable[] = "--sm-disable";
        char* argv[] = {openbox, sm_disable, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid_ > 0;
    }
    static bool up(const XServer& x) {
        const auto [text, ok] = x.run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
        return ok && text.find("window id") != std::string::npos;
    }

    pid_t pid_ = -1;
    bool up_ = false;
};

// The environment a run of the program takes over, set for the runs made in its life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The runs made in its life show their windows on the X server.
class OnXServer {
public:
    explicit OnXServer(const XServer& x) : platform_("QT_QPA_PLATFORM", "xcb"), display_("DISPLAY", x.display()) {}

private:
    ScopedEnv platform_;
    ScopedEnv display_;
#ifdef __SANITIZE_ADDRESS__
    // The toolkit's keyboard library copies each X atom name with strndup and its exact
    // length (names are not terminated in the server's reply); strict string checks measure
    // such a copy with strlen and stop the program for it. Every other check stays on.
    ScopedEnv asan_options_{"ASAN_OPTIONS", [] {
                                const char* asan = std::getenv("ASAN_OPTIONS");
                                return std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                                       "strict_string_checks=0";
                            }()};
    // The software OpenGL driver the toolkit loads on X keeps its option strings past its
    // unloading, where no suppression can name it; the boxes and the menu need no OpenGL.
    ScopedEnv no_gl_{"QT_XCB_GL_INTEGRATION", "none"};
#endif
};

}  // namespace app::test
