// A locale built for one test from a tiny source, in force on the calling thread while the
// object lives. Desktops run the program in their own locale (the toolkit applies it to the
// whole process), so tests use one to show that nothing depends on it. Needs only localedef;
// the object is false when the machine cannot build the locale.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::basic::testing {

class TestLocale {
public:
    // name selects message translations ("es_ES"); source holds the categories in
    // localedef's form, written with commas, points, digits and letters only.
    TestLocale(const std::string& name, const std::string& source) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("qv_locale_" + std::to_string(::getpid()) + "_" + name);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "locale.src") << source;
        std::ofstream(dir_ / "ascii.cm") << "<code_set_name> ANSI_X3.4-1968\n<mb_cur_min> 1\n<mb_cur_max> 1\n"
                                            "CHARMAP\n<U002C> /x2c COMMA\n<U002E> /x2e FULL STOP\nEND CHARMAP\n";
        const std::string src = (dir_ / "locale.src").string(), cm = (dir_ / "ascii.cm").string(),
                          out = (dir_ / name).string();
        const char* argv[] = {"localedef", "-c", "-i", src.c_str(), "-f", cm.c_str(), out.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "localedef", &quiet, nullptr, const_cast<char**>(argv), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);  // warnings give a non-zero status; the locale is what counts
        }
        posix_spawn_file_actions_destroy(&quiet);

        const char* old = std::getenv("LOCPATH");
        const std::string saved = old ? old : "";
        ::setenv("LOCPATH", dir_.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // the C library keeps the search path of a loaded locale for good
#endif
        locale_ = ::newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        if (old) ::setenv("LOCPATH", saved.c_str(), 1);
        else ::unsetenv("LOCPATH");
        if (locale_) previous_ = ::uselocale(locale_);
    }
    ~TestLocale() {
        if (locale_) {
            ::uselocale(previous_);
            ::freelocale(locale_);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TestLocale(const TestLocale&) = delete;
    TestLocale& operator=(const TestLocale&) = delete;

    explicit operator bool() const { return locale_ != static_cast<locale_t>(0); }

private:
    std::filesystem::path dir_;
    locale_t locale_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace platform::basic::testing
