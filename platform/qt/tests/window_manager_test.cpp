// The window placement tests and the one of a window without a title bar again, on an X
// server of the test's own (Xvfb, 1280 x 1024) with a window manager (openbox) that frames the
// windows and places those the program does not: this binary runs itself there for them, so
// that each window's real frame is measured.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform::qt {
namespace {

constexpr const char* kChildMark = "QV_PLACEMENT_ON_WINDOW_MANAGER";

// A child process with its output on a pipe and environment variables of its own added.
class Child {
public:
    Child(std::vector<std::string> args, std::vector<std::string> env, bool display_on_fd3 = false) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            for (std::string& e : env) ::putenv(e.data());
            const int to = display_on_fd3 ? 3 : 1;
            if (out[1] == to)
                ::fcntl(to, F_SETFD, 0);  // kept across the exec
            else
                ::dup2(out[1], to);
            if (display_on_fd3) {
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, 1);
            }
            ::dup2(1, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads up to the first line break (the X server's display number), waiting at most 60 s.
    std::string line() {
        std::string text;
        pollfd p{out_, POLLIN, 0};
        while (::poll(&p, 1, 60000) > 0) {
            char c;
            if (::read(out_, &c, 1) != 1 || c == '\n') break;
            text += c;
        }
        return text;
    }
    // Whether it has ended already (its status is then taken).
    bool ended() {
        if (pid_ <= 0 || ::waitpid(pid_, nullptr, WNOHANG) != pid_) return pid_ <= 0;
        pid_ = -1;
        return true;
    }
    // Everything it prints until it ends, and its exit status.
    std::pair<std::string, int> finish() {
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = ::read(out_, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return {text, WIFEXITED(status) ? WEXITSTATUS(status) : 128};
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// Whether a window manager has said on the root window that it runs.
bool window_manager_up(const std::string& display) {
    Child xprop({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {"DISPLAY=" + display});
    const auto [text, status] = xprop.finish();
    return status == 0 && text.find("window id") != std::string::npos;
}

TEST(WindowPlacementOnAWindowManager, PlacedWindowsAreWholeWithTheirFrames) {
    if (std::getenv(kChildMark)) GTEST_SKIP() << "the run on the window manager itself";
    Child x({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {}, true);
    const std::string number = x.line();
    if (number.empty()) GTEST_SKIP() << "Xvfb did not start (is the package xvfb installed?)";
    const std::string display = ":" + number;
    // Polled until it answers: openbox takes the screen a moment after it starts. One that
    // ended first (now and then it finds the new server not yet answering) is started again.
    std::unique_ptr<Child> wm;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!window_manager_up(display) && std::chrono::steady_clock::now() < until) {
        if (!wm || wm->ended()) wm = std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"},
                                                             std::vector<std::string>{"DISPLAY=" + display});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!window_manager_up(display)) GTEST_SKIP() << "openbox did not start (is the package openbox installed?)";

    std::vector<std::string> env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", std::string(kChildMark) + "=1"};
#ifdef __SANITIZE_ADDRESS__
    // As in the whole-program tests on X: the keyboard library's exact-length atom copies, and
    // no software OpenGL, which the windows here do not need.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                  "strict_string_checks=0");
    env.push_back("QT_XCB_GL_INTEGRATION=none");
#endif
    Child run({"/proc/self/exe", "--gtest_filter=FormViewTest.AWindowPlacedAtTheScreensCorner*:FormViewTest."
                                 "APlacedWindowStaysWhole*:FormViewTest.AWindowWithNoCaptionAndNoControlBox*"},
              env);
    const auto [said, status] = run.finish();
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("[  PASSED  ] 3 tests."), std::string::npos) << said;
}

}  // namespace
}  // namespace platform::qt
