// A dynamic array as the record files hold it: any number of dimensions, each with its own
// element count and lower bound, elements stored with the first index varying fastest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/variant.h"

namespace platform::records {

// Lower bound and element count of one dimension, as the runtime's arrays have them.
using Dimension = basic::ArrayBound;

template <class T>
class DynamicArray {
public:
    // An array that has no dimensions yet.
    DynamicArray() = default;
    // Every element value-initialised (0, empty string).
    explicit DynamicArray(std::vector<Dimension> dims) : dims_(std::move(dims)) {
        size_t n = dims_.empty() ? 0 : 1;
        for (const Dimension& d : dims_) {
            if (d.count < 0) basic::raise(basic::err::SubscriptOutOfRange);
            n *= static_cast<size_t>(d.count);
        }
        data_.resize(n);
    }
    // Shorthand for the usual (lower To upper, ...) bounds.
    static DynamicArray bounds(std::initializer_list<std::array<int32_t, 2>> lower_upper) {
        std::vector<Dimension> dims;
        for (const auto& lu : lower_upper) {
            dims.push_back({lu[0], static_cast<int32_t>(int64_t{lu[1]} - lu[0] + 1)});
        }
        return DynamicArray(std::move(dims));
    }

    const std::vector<Dimension>& dims() const { return dims_; }
    size_t dimension_count() const { return dims_.size(); }
    size_t size() const { return data_.size(); }
    std::vector<T>& elements() { return data_; }
    const std::vector<T>& elements() const { return data_; }

    // Element by its indices, one per dimension; a wrong index or count raises error 9.
    template <class... I>
    T& operator()(I... index) {
        return data_[offset({static_cast<int64_t>(index)...})];
    }
    template <class... I>
    const T& operator()(I... index) const {
        return data_[offset({static_cast<int64_t>(index)...})];
    }

    bool operator==(const DynamicArray& other) const {
        if (dims_.size() != other.dims_.size()) return false;
        for (size_t i = 0; i < dims_.size(); ++i) {
            if (dims_[i].lower != other.dims_[i].lower || dims_[i].count != other.dims_[i].count) return false;
        }
        return data_ == other.data_;
    }

private:
    size_t offset(std::initializer_list<int64_t> index) const {
        if (index.size() != dims_.size()) basic::raise(basic::err::SubscriptOutOfRange);
        size_t pos = 0;
        size_t stride = 1;
        auto d = dims_.begin();
        for (int64_t i : index) {
            const int64_t rel = i - d->lower;
            if (rel < 0 || rel >= d->count) basic::raise(basic::err::SubscriptOutOfRange);
            pos += static_cast<size_t>(rel) * stride;
            stride *= static_cast<size_t>(d->count);
            ++d;
        }
        return pos;
    }

    std::vector<Dimension> dims_;
    std::vector<T> data_;
};

}  // namespace platform::records
