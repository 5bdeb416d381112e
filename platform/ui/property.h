// A property of a control model. Reading gives the value; assigning runs the property's
// check (which may refuse with error 380 and then changes nothing), stores the value,
// tells the owner's watchers which property changed, then runs the property's after-set
// action (a button's Value runs Click, a timer's Interval restarts it).
#pragma once

#include <functional>
#include <type_traits>
#include <string>
#include <utility>

namespace platform::ui {

class PropertyOwner {
public:
    virtual ~PropertyOwner() = default;
    virtual void property_changed(const char* name) = 0;
};

template <class T>
class Prop {
public:
    using Check = std::function<void(T&)>;  // may normalise the value or raise
    using After = std::function<void()>;

    Prop(PropertyOwner& owner, const char* name, T initial) : owner_(owner), name_(name), value_(std::move(initial)) {}
    Prop(const Prop&) = delete;

    const T& operator()() const { return value_; }
    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const char* name() const { return name_; }

    Prop& operator=(const T& v) {
        set(v);
        return *this;
    }
    Prop& operator=(const Prop& other) {
        set(other.value_);
        return *this;
    }
    template <class U>
        requires std::is_convertible_v<U, T> && (!std::is_same_v<std::decay_t<U>, T>)
    Prop& operator=(U&& v) {
        set(T(std::forward<U>(v)));
        return *this;
    }

    void set(T v) {
        if (check_) check_(v);
        value_ = std::move(v);
        owner_.property_changed(name_);
        if (after_) after_();
    }
    // Stores without check, notice or action: for the owner's own bookkeeping.
    void store(T v) { value_ = std::move(v); }

    void on_check(Check c) { check_ = std::move(c); }
    void on_after(After a) { after_ = std::move(a); }

    friend bool operator==(const Prop& a, const T& b) { return a.value_ == b; }

private:
    PropertyOwner& owner_;
    const char* name_;
    T value_;
    Check check_;
    After after_;
};

}  // namespace platform::ui
