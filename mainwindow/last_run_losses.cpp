#include "mainwindow/last_run_losses.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "localisation/fr_ezloc.h"
#include "mainwindow/main_window.h"

namespace mainwindow {

namespace {

std::string text(int32_t n) { return localisation::text_or_empty(n); }

}  // namespace

std::string keep_for_next_start(const std::filesystem::path& folder, UnattendedEnd how, const std::string& lost) {
    const std::filesystem::path file = folder / kLastRunLossesFileName;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text(how == UnattendedEnd::AskedToEnd ? lastruntext::AskedToEnd : lastruntext::DisplayGone) << "\n\n"
        << lost << '\n';
    out.close();
    if (out) return {};
    std::error_code ec;
    std::filesystem::remove(file, ec);  // a part written would be told as the whole
    return file.string() + " could not be written";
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
