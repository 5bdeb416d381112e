// The pixmap of an image-list entry: its picture file, or a tile in its colour when the
// file is missing or unreadable.
#pragma once

#include <QIcon>

#include "platform/ui/image_list.h"

namespace platform::qt {

QIcon icon_of(const platform::ui::ListImage* image, int width, int height);
// A picture file, or a small drawn mark of the program in the given colour.
QIcon icon_or_mark(const std::string& file, QColor colour, int size);

}  // namespace platform::qt
