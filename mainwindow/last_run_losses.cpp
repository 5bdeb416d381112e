#include "mainwindow/last_run_losses.h"

#include <fstream>
#include <span>
#include <iterator>
#include <system_error>

#include "localisation/fr_ezloc.h"
#include "mainwindow/main_window.h"
#include "platform/basic/error.h"
#include "platform/records/file_replace.h"

namespace mainwindow {

namespace {

std::string text(int32_t n) { return localisation::text_or_empty(n); }

}  // namespace

std::string keep_for_next_start(const std::filesystem::path& folder, UnattendedEnd how, const std::string& lost) {
    const std::filesystem::path file = folder / kLastRunLossesFileName;
    const std::string kept =
        text(how == UnattendedEnd::AskedToEnd ? lastruntext::AskedToEnd : lastruntext::DisplayGone) + "\n\n" + lost + '\n';
    try {
        // Whole or not at all, and made as the folder's other files are, for its other users.
        platform::records::replace_file(file, std::span(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()));
    } catch (const platform::basic::Error& e) {
        return file.string() + " could not be written (" + e.what() + ")";
    }
    return {};
}

StartupNote last_run_losses_note(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kLastRunLossesFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
    std::string told = text(lastruntext::Head) + "\n" + kept;
    std::error_code ec;
    if (!std::filesystem::remove(file, ec) && ec)
        told += "\n\n" + text(lastruntext::NotRemoved) + file.string() + " (" + ec.message() + ").";
    return {lastruntext::Strip, told, {}, programstate::UserNote::Box::Problem};
}

}  // namespace mainwindow
