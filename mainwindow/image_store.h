// Formb, the hidden image store: the source pictures IMGinp(0) microphone and IMGinp(1)
// phone, and the mode pictures ImgMOD(0) RISK and ImgMOD(1) LOVE, read from the picture
// files installed beside the program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/image.h"

namespace mainwindow {

class ImageStore : public platform::ui::Form {
public:
    // The picture files, in the folder the program is installed in.
    static constexpr const char* kSourceFiles[2] = {"mic.xpm", "phone.xpm"};
    static constexpr const char* kModeFiles[2] = {"risk.xpm", "love.xpm"};

    ImageStore();

    // Gives every picture its file from folder; the names of missing files are returned
    // (their pictures stay empty).
    std::vector<std::string> load_pictures(const std::filesystem::path& folder);

    platform::ui::ControlArray<platform::ui::Image> IMGinp{*this, "IMGinp"};
    platform::ui::ControlArray<platform::ui::Image> ImgMOD{*this, "ImgMOD"};
};

}  // namespace mainwindow
