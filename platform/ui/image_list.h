// Image list: numbered (from 1) and keyed pictures that trees and toolbars show. A picture
// is a file; an empty or unreadable file is drawn by the view as a plain tile in the
// image's colour, so a list works without picture files.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/colour.h"
#include "platform/ui/control.h"

namespace platform::ui {

namespace err {
constexpr int32_t IndexOutOfBounds = 35600;
constexpr int32_t ElementNotFound = 35601;
}  // namespace err

// Where Add puts a new member of a keyed collection of count members: at index (1-based,
// -1 the end). A key already taken raises 35602, a place outside 1..count + 1 raises 35600.
int32_t add_position(bool key_taken, int32_t index, int32_t count);

struct ListImage {
    int32_t Index = 0;  // 1-based
    std::string Key;
    std::string Picture;  // file; "" none
    Colour Tile = 0x808080;
};

class ImageList : public Control {
public:
    explicit ImageList(std::string name = "ImageList1", int16_t index = kNoIndex);
    const char* kind() const override { return "ImageList"; }

    Prop<int32_t> ImageWidth;   // pixels
    Prop<int32_t> ImageHeight;

    // Adds at the end, or before the 1-based index; a key already in the list raises 35602.
    ListImage Add(const std::string& key = {}, const std::string& picture = {}, Colour tile = 0x808080,
                     int32_t index = -1);
    void Remove(int32_t index);
    void Clear();
    int32_t Count() const { return int32_t(images_.size()); }
    // 1-based index (35600 outside) or key (35601 unknown).
    const ListImage& Item(int32_t index) const;
    const ListImage& Item(const std::string& key) const;
    // The image an index or key names, nullptr when none: what a view draws.
    const ListImage* find(int32_t index) const;
    const ListImage* find(const std::string& key) const;

private:
    void renumber();
    std::vector<ListImage> images_;
};

}  // namespace platform::ui
