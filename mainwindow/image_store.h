// Formb, the hidden image store: the source pictures IMGinp(0) microphone and IMGinp(1)
// phone, and the mode pictures ImgMOD(0) RISK and ImgMOD(1) LOVE, read from the picture
// files installed beside the program; and the files of the notes toolbar's and the database
// tree's image lists.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/image.h"
#include "platform/ui/image_list.h"

namespace mainwindow {

class ImageStore : public platform::ui::Form {
public:
    // The picture files, in the folder the program is installed in.
    static constexpr const char* kSourceFiles[2] = {"mic.xpm", "phone.xpm"};
    static constexpr const char* kModeFiles[2] = {"risk.xpm", "love.xpm"};
    // A picture of an image list by its key.
    struct KeyedPicture {
        const char* key;
        const char* file;
    };
    // The notes toolbar's pictures by the keys of its buttons.
    static constexpr KeyedPicture kToolbarFiles[11] = {
        {"Bold", "bold.xpm"},         {"Italic", "italic.xpm"},          {"Underline", "underline.xpm"},
        {"Pencil07", "pencil07.xpm"}, {"Pencil08", "pencil08.xpm"},      {"Pencil10", "pencil10.xpm"},
        {"Pencil09", "pencil09.xpm"}, {"Align Left", "align_left.xpm"}, {"Align Right", "align_right.xpm"},
        {"Save", "save.xpm"},         {"Print", "print.xpm"}};
    // The database tree's pictures: case, saved test and recording nodes.
    static constexpr KeyedPicture kTreeFiles[3] = {
        {"Case", "case.xpm"}, {"Test", "test.xpm"}, {"recordings", "recording.xpm"}};

    ImageStore();

    // Gives every picture its file from folder; the names of missing files are returned
    // (their pictures stay empty).
    std::vector<std::string> load_pictures(const std::filesystem::path& folder);
    // Refills a toolbar's image list with the toolbar pictures from folder, in the order and
    // under the keys above; a missing file leaves a plain tile and is named in the result.
    static std::vector<std::string> load_toolbar_pictures(platform::ui::ImageList& list,
                                                          const std::filesystem::path& folder);
    // The same for the database tree's image list.
    static std::vector<std::string> load_tree_pictures(platform::ui::ImageList& list,
                                                       const std::filesystem::path& folder);

    platform::ui::ControlArray<platform::ui::Image> IMGinp{*this, "IMGinp"};
    platform::ui::ControlArray<platform::ui::Image> ImgMOD{*this, "ImgMOD"};
};

}  // namespace mainwindow
