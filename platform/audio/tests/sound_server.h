// A sound server of a test's own: a PulseAudio daemon in a scratch folder (its runtime
// folder, home and state), with one null sink paced in real time like a card, reached
// through ALSA's pulse plugin. Starting it points this process's pulse clients at it (and
// at nothing else: no autospawn, no cookie in the user's home); it ends with the object.
// Works as root and as a user.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/tests/temp_dir.h"

extern char** environ;

namespace platform::audio::test {

class SoundServer {
public:
    // A null sink named `sink` at this rate and channel count; its monitor is the capture source.
    explicit SoundServer(std::string sink = "callsink", unsigned rate = 11025, unsigned channels = 2)
        : sink_(std::move(sink)), rate_(rate), channels_(channels) {
        std::filesystem::create_directories(dir_.path() / "run");
        std::filesystem::create_directories(dir_.path() / "home");
        // The clients' cookie is the daemon's, not one in the user's home that every test's
        // clients would share.
        std::ofstream(dir_.path() / "client.conf")
            << "autospawn = no\ncookie-file = " << (dir_.path() / "home" / ".config" / "pulse" / "cookie").string() << "\n";
        ::setenv("PULSE_SERVER", ("unix:" + socket()).c_str(), 1);
        ::setenv("PULSE_CLIENTCONFIG", (dir_.path() / "client.conf").c_str(), 1);
        ::setenv("PULSE_SINK", sink_.c_str(), 1);
        ::setenv("PULSE_SOURCE", (sink_ + ".monitor").c_str(), 1);
        start();
    }
    ~SoundServer() { stop(); }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the daemon (again) and waits, bounded, until it answers.
    bool start() {
        if (pid_ > 0) return true;
        const std::string run = (dir_.path() / "run").string();
        std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + run, "HOME=" + (dir_.path() / "home").string(),
                                        "PULSE_RUNTIME_PATH=" + run + "/pulse",
                                        "PULSE_STATE_PATH=" + (dir_.path() / "home" / "state").string(),
                                        "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
        const std::string sink = "module-null-sink sink_name=" + sink_ + " rate=" + std::to_string(rate_) +
                                 " channels=" + std::to_string(channels_);
        std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                         "--use-pid-file=no", "--no-cpu-limit=yes", "--disable-shm=yes",
                                         "--realtime=no", "--high-priority=no", "--log-target=stderr",
                                         "-L", "module-native-protocol-unix socket=" + socket(),
                                         "-L", sink};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (dir_.path() / "daemon.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        const int rc = ::posix_spawnp(&pid, "pulseaudio", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            why_ = "pulseaudio cannot be started (is it installed?)";
            return false;
        }
        pid_ = pid;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                why_ = "pulseaudio ended at once: " + log();
                return false;
            }
            if (run_command("pactl info >/dev/null 2>&1") == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        why_ = "pulseaudio does not answer: " + log();
        stop();
        return false;
    }
    // Ends the daemon in order and waits for it.
    void stop() { end(SIGTERM); }
    // Ends it at once, as a crash would.
    void kill_now() { end(SIGKILL); }

    bool running() const { return pid_ > 0; }
    const std::string& why_not() const { return why_; }
    const std::string& sink() const { return sink_; }
    std::string monitor() const { return sink_ + ".monitor"; }
    const std::filesystem::path& folder() const { return dir_.path(); }
    std::string log() const {
        std::ifstream in(dir_.path() / "daemon.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A shell command's standard output, run with this server as the pulse server.
    static std::string output_of(const std::string& command) {
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return {};
        std::string out;
        char buf[512];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
        return out;
    }
    static int run_command(const std::string& command) {
        const int rc = std::system(command.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    // The sink's (or the monitor's) volume of its first channel in percent, and its mute.
    int sink_volume_percent() const { return percent_of(output_of("pactl get-sink-volume " + sink_)); }
    bool sink_muted() const { return output_of("pactl get-sink-mute " + sink_).find("yes") != std::string::npos; }
    int source_volume_percent() const { return percent_of(output_of("pactl get-source-volume " + monitor())); }
    bool source_muted() const { return output_of("pactl get-source-mute " + monitor()).find("yes") != std::string::npos; }
    // How many capture streams the server feeds now (connected and not corked).
    int running_captures() const {
        const std::string list = output_of("LC_ALL=C pactl list source-outputs");
        int n = 0;
        for (size_t at = list.find("Corked: no"); at != std::string::npos; at = list.find("Corked: no", at + 1)) ++n;
        return n;
    }

private:
    static int percent_of(const std::string& text) {
        const size_t pc = text.find('%');
        if (pc == std::string::npos) return -1;
        size_t at = pc;
        while (at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]))) --at;
        return at == pc ? -1 : std::stoi(text.substr(at, pc - at));
    }
    std::string socket() const { return (dir_.path() / "run" / "native").string(); }
    void end(int sig) {
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
    }

    TempDir dir_{"qv_pulse_"};
    std::string sink_;
    unsigned rate_;
    unsigned channels_;
    pid_t pid_ = -1;
    std::string why_;
};

}  // namespace platform::audio::test
