#include "localisation/fr_ezloc.h"

#include <memory>

#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/ui/message_box.h"

namespace localisation {

namespace {
std::unique_ptr<FrEzloc>& instance() {
    static std::unique_ptr<FrEzloc> window;
    return window;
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

void FrEzloc::Form_Load() {
    std::string failure;
    try {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        failure = EZloc1.LoadLocalFile(table_path(platform::basic::program_folder(), exe).string());
    } catch (const platform::basic::Error& e) {
        // No program folder at all: the same report as an unreadable file.
        failure = e.what();
    }
    if (!failure.empty()) platform::ui::MsgBox("ERROR:" + failure, platform::ui::msgbox::OKOnly);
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
