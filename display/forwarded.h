// A property of a user control whose value lives in one of its parts: reading asks the
// part, setting runs the control's own setter (which writes the parts and tells the host).
// It reads and assigns like a control property: strip.Caption = "x"; strip.Caption().
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace display {

template <class T>
class Forwarded {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Forwarded(Getter get, Setter set) : get_(std::move(get)), set_(std::move(set)) {}
    Forwarded(const Forwarded&) = delete;

    T operator()() const { return get_(); }
    T get() const { return get_(); }
    operator T() const { return get_(); }

    void set(const T& v) { set_(v); }
    Forwarded& operator=(const T& v) {
        set_(v);
        return *this;
    }
    Forwarded& operator=(const Forwarded& other) {
        set_(other.get());
        return *this;
    }
    template <class U>
        requires std::is_convertible_v<U, T> && (!std::is_same_v<std::decay_t<U>, T>)
    Forwarded& operator=(U&& v) {
        set_(T(std::forward<U>(v)));
        return *this;
    }

private:
    Getter get_;
    Setter set_;
};

}  // namespace display
