/*
 * Keeps an ordered list of pictures, reached by a position counted from 1 or by key. Adding and
 * removing renumber the images before the change is announced, so Index matches the position by
 * then. The find methods return null for a miss, and the Item methods turn that into an error.
 */
#include "platform/ui/image_list.h"

#include "platform/basic/error.h"

namespace platform::ui {

using platform::basic::raise;

// With 3 images, -1 becomes 4, positions 1 to 4 are accepted and 5 raises. A taken key is reported
// before a bad position.
int32_t add_position(bool key_taken, int32_t index, int32_t count) {
    if (key_taken) raise(platform::basic::err::KeyNotUnique, "Key is not unique in collection");
    if (index == -1) index = count + 1;
    if (index < 1 || index > count + 1) raise(err::IndexOutOfBounds, "Index out of bounds");
    return index;
}

ImageList::ImageList(std::string name, int16_t index)
    : Control(std::move(name), index), ImageWidth(*this, "ImageWidth", 16), ImageHeight(*this, "ImageHeight", 16) {}

ListImage ImageList::Add(const std::string& key, const std::string& picture, Colour tile, int32_t index) {
    index = add_position(!key.empty() && find(key), index, Count());
    ListImage img;
    img.Key = key;
    img.Picture = picture;
    img.Tile = tile;
    auto it = images_.insert(images_.begin() + (index - 1), std::move(img));
    renumber();
    property_changed("ListImages");
    // The caller gets a copy, made after the renumbering so that its Index is right.
    return *it;
}

void ImageList::Remove(int32_t index) {
    // Called only for its error: a bad position raises before erase could be given an invalid
    // iterator.
    Item(index);
    images_.erase(images_.begin() + (index - 1));
    renumber();
    property_changed("ListImages");
}

void ImageList::Clear() {
    images_.clear();
    property_changed("ListImages");
}

const ListImage& ImageList::Item(int32_t index) const {
    const ListImage* img = find(index);
    if (!img) raise(err::IndexOutOfBounds, "Index out of bounds");
    return *img;
}

const ListImage& ImageList::Item(const std::string& key) const {
    const ListImage* img = find(key);
    if (!img) raise(err::ElementNotFound, "Element not found");
    return *img;
}

const ListImage* ImageList::find(int32_t index) const {
    if (index < 1 || index > Count()) return nullptr;
    // Points into images_, so it holds only until the list next changes.
    return &images_[std::size_t(index - 1)];
}

const ListImage* ImageList::find(const std::string& key) const {
    // An empty key means no key: several images may have one, and none is found by it.
    if (key.empty()) return nullptr;
    for (const auto& img : images_)
        if (img.Key == key) return &img;
    return nullptr;
}

void ImageList::renumber() {
    for (std::size_t i = 0; i < images_.size(); ++i) images_[i].Index = int32_t(i + 1);
}

}  // namespace platform::ui
