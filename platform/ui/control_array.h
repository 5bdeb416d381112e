// A control array: elements of one name, indexed as the system indexes them (gaps allowed).
// The elements live in their containers; the array finds them by index.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/basic/error.h"
#include "platform/ui/visual_control.h"

namespace platform::ui {

template <class T>
class ControlArray {
public:
    ControlArray(Control& container, std::string name) : container_(container), name_(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ~ControlArray() {
        for (auto& [i, e] : elements_) e->Destroying.disconnect(watch_[i]);
    }

    // An element built with the window (as designed): visible.
    T& add(int16_t index) { return add(index, container_); }
    T& add(int16_t index, Control& container) {
        if (index < 0) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
        if (elements_.count(index)) platform::basic::raise(err::ObjectAlreadyLoaded, "Object already loaded");
        T& e = container.add<T>(name_, index);
        elements_[index] = &e;
        watch_[index] = e.Destroying.connect([this, index] {
            elements_.erase(index);
            watch_.erase(index);
        });
        for (auto& w : wiring_) w(e);
        return e;
    }
    // Load at run time: the new element starts hidden.
    T& Load(int16_t index) {
        T& e = add(index);
        if constexpr (std::is_base_of_v<VisualControl, T>) e.Visible = false;
        return e;
    }
    void Unload(int16_t index) {
        T& e = (*this)(index);
        if (Control* c = e.Container()) c->remove(e);
    }

    // Raises 340 for an index that has no element.
    T& operator()(int16_t index) const {
        auto it = elements_.find(index);
        if (it == elements_.end())
            platform::basic::raise(err::ControlArrayElementMissing,
                                   "Control array element '" + std::to_string(index) + "' doesn't exist");
        return *it->second;
    }
    T& operator[](int16_t index) const { return (*this)(index); }
    bool exists(int16_t index) const { return elements_.count(index) != 0; }

    int16_t LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int16_t UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
    int16_t Count() const { return int16_t(elements_.size()); }
    const std::string& Name() const { return name_; }

    // Runs fn on every element now and on every element added later: one handler for all.
    void each(std::function<void(T&)> fn) {
        for (auto& [i, e] : elements_) fn(*e);
        wiring_.push_back(std::move(fn));
    }

    std::vector<T*> elements() const {
        std::vector<T*> v;
        for (auto& [i, e] : elements_) v.push_back(e);
        return v;
    }

private:
    Control& container_;
    std::string name_;
    std::map<int16_t, T*> elements_;
    std::map<int16_t, ConnectionId> watch_;
    std::vector<std::function<void(T&)>> wiring_;
};

}  // namespace platform::ui
