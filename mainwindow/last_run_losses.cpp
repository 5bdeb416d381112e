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
    // An account this run's start found and nobody has answered yet goes on before this one.
    std::string kept;
    try {
        if (const auto earlier = platform::records::read_file_if_exists(file); earlier && !earlier->empty())
            kept.assign(earlier->begin(), earlier->end()) += '\n';
    } catch (const platform::basic::Error&) {
    }
    kept += text(how == UnattendedEnd::AskedToEnd ? lastruntext::AskedToEnd : lastruntext::DisplayGone) + "\n\n" + lost + '\n';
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
    StartupNote note{lastruntext::Strip, text(lastruntext::Head) + "\n" + kept, {}, programstate::UserNote::Box::Problem};
    // Gone once the user has read it: a run that ends before its box is answered keeps it for
    // the start after.
    note.answered = [file] {
        std::error_code ec;
        if (!std::filesystem::remove(file, ec) && ec)
            programstate::log_note({text(lastruntext::NotRemoved) + file.string() + " (" + ec.message() + ")."});
    };
    return note;
}

}  // namespace mainwindow
