#include "localisation/fr_ezloc.h"

#include <memory>

#include "localisation/builtin_table.h"
#include "localisation/ez2_mod.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/ui/message_box.h"
#include "programstate/user_note.h"

namespace localisation {

namespace {
std::unique_ptr<FrEzloc>& instance() {
    static std::unique_ptr<FrEzloc> window;
    return window;
}
// Follows the failure in the last box: no table could be read at all, or one ended early.
constexpr const char* kBuiltinTextsNote = "\r\nThe program shows its built-in English texts instead.";
constexpr const char* kBuiltinRestNote =
    "\r\nThe program keeps the texts the file holds and shows its built-in English texts for the rest.";

void tell_error(const std::string& failure) {
    programstate::tell_user(programstate::UserNote::in_own_box("ERROR:" + failure, platform::ui::msgbox::OKOnly));
}
}  // namespace

FrEzloc::FrEzloc()
    : Form("FR_EZLOC"), EZloc1(add<EZloc_CTL>("EZloc1")), Text1(add<platform::ui::TextBox>("Text1")) {
    Caption = "Localization Form";
    Text1.Text = "<localization File>";
    Load.connect([this] { Form_Load(); });
}

std::filesystem::path FrEzloc::table_path(const std::filesystem::path& program_folder,
                                          const std::filesystem::path& executable_folder) {
    const std::filesystem::path own = program_folder / "TVP_LOCAL.loc";
    const std::filesystem::path installed = executable_folder / "TVP_LOCAL.loc";
    std::error_code ec;
    if (!std::filesystem::exists(own, ec) && std::filesystem::exists(installed, ec)) return installed;
    return own;
}

std::filesystem::path& installed_folder_override() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path installed_table_folder() {
    if (!installed_folder_override().empty()) return installed_folder_override();
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

void set_installed_table_folder(const std::filesystem::path& folder) { installed_folder_override() = folder; }

void FrEzloc::Form_Load() {
    const std::filesystem::path installed = installed_table_folder() / "TVP_LOCAL.loc";
    std::filesystem::path path = installed;
    std::string failure;
    LocFileReach reach;
    try {
        path = table_path(platform::basic::program_folder(), installed_table_folder());
        failure = EZloc1.LoadLocalFile(path.string(), &reach);
    } catch (const platform::basic::Error& e) {
        // No program folder at all: the same report as an unreadable file.
        failure = e.what();
    }
    if (failure.empty()) return;
    // Each failure is told the program's one way: at start-up the load runs hidden behind the
    // splash, and a box shown from here would be covered by the main window once it shows.
    // The program folder's table could not be read at all: the default table beside the
    // program instead.
    std::error_code ec;
    if (!reach.opened && path != installed && std::filesystem::exists(installed, ec)) {
        tell_error(failure);
        failure = EZloc1.LoadLocalFile(installed.string(), &reach);
        if (failure.empty()) return;
    }
    // A table that ends early keeps the entries it holds, so a translation cut short keeps
    // its words up to the cut; the texts built into the program give every entry it does not
    // reach (all of them when no table could be read), so every window keeps its commands.
    fill_unreached_from_builtin(ez2_mod(), reach);
    tell_error(failure + (reach.header ? kBuiltinRestNote : kBuiltinTextsNote));
}

std::string text_or_empty(int32_t number) {
    try {
        return FR_EZLOC().EZloc1.SFind(number);
    } catch (const platform::basic::Error&) {
        return {};
    }
}

FrEzloc& FR_EZLOC() {
    std::unique_ptr<FrEzloc>& w = instance();
    if (!w) {
        w = std::make_unique<FrEzloc>();
        w->Hide();  // loads the window without showing it
    }
    return *w;
}

void reset_fr_ezloc() {
    std::unique_ptr<FrEzloc>& w = instance();
    if (w) w->unload();
    w.reset();
}

}  // namespace localisation
