/*
 * Keeps the source and mode pictures on a form and fills image lists for the toolbar and the tree
 * from a folder. Each loader carries on past a file it cannot find, leaves that picture empty and
 * returns the missing names, so the caller can report them.
 */
#include "mainwindow/image_store.h"

namespace mainwindow {

ImageStore::ImageStore() : Form("Formb") {
    Caption = "Formb";
    for (int16_t i = 0; i < 2; ++i) {
        IMGinp.add(i).Move(120 + 600 * i, 120, 480, 480);
        ImgMOD.add(i).Move(120 + 600 * i, 720, 480, 480);
    }
}

std::vector<std::string> ImageStore::load_pictures(const std::filesystem::path& folder) {
    std::vector<std::string> missing;
    auto give = [&](platform::ui::Image& image, const char* file) {
        const auto path = folder / file;
        // With an error code, a failed file check counts as missing instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            image.Picture = path.string();
        } else {
            image.Picture = std::string();
            missing.push_back(file);
        }
    };
    for (int16_t i = 0; i < 2; ++i) {
        give(IMGinp(i), kSourceFiles[i]);
        give(ImgMOD(i), kModeFiles[i]);
    }
    return missing;
}

namespace {

// N comes from the table itself, so a new row needs no count changed here.
template <size_t N>
std::vector<std::string> fill_list(platform::ui::ImageList& list, const std::filesystem::path& folder,
                                   const ImageStore::KeyedPicture (&pictures)[N]) {
    std::vector<std::string> missing;
    // Emptied first, so a second fill does not add the same keys again.
    list.Clear();
    for (const ImageStore::KeyedPicture& p : pictures) {
        const auto path = folder / p.file;
        std::error_code ec;
        const bool there = std::filesystem::is_regular_file(path, ec);
        if (!there) missing.push_back(p.file);
        // A missing file still gets its key, so the list keeps one entry per row in table order.
        list.Add(p.key, there ? path.string() : std::string());
    }
    return missing;
}

}  // namespace

std::vector<std::string> ImageStore::load_toolbar_pictures(platform::ui::ImageList& list,
                                                           const std::filesystem::path& folder) {
    return fill_list(list, folder, kToolbarFiles);
}

std::vector<std::string> ImageStore::load_tree_pictures(platform::ui::ImageList& list,
                                                        const std::filesystem::path& folder) {
    return fill_list(list, folder, kTreeFiles);
}

}  // namespace mainwindow
