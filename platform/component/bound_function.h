// A function of a shared library bound by name, as the program declares them:
//   BoundFunction<int32_t(double*, int32_t)> onlineInit("qv_online", "onlineInit");
// Nothing is loaded or looked up until the first call. That call raises error 53 when the
// library is missing and 453 when it lacks the function; a later call tries again.
#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "platform/component/shared_library.h"

namespace platform::component {

template <class Sig>
class BoundFunction;

template <class R, class... A>
class BoundFunction<R(A...)> {
public:
    using Pointer = R (*)(A...);

    BoundFunction(std::string library, std::string function)
        : library_(std::move(library)), function_(std::move(function)) {}
    BoundFunction(const BoundFunction&) = delete;
    BoundFunction& operator=(const BoundFunction&) = delete;

    R operator()(A... args) const { return pointer()(std::forward<A>(args)...); }

    // Binds now if not yet bound; errors as for a call.
    Pointer pointer() const {
        Pointer p = bound_.load(std::memory_order_acquire);
        if (!p) {
            p = reinterpret_cast<Pointer>(
                find_function(load_library_by_name(library_), function_, library_));
            bound_.store(p, std::memory_order_release);
        }
        return p;
    }
    bool is_bound() const { return bound_.load(std::memory_order_acquire) != nullptr; }
    const std::string& library() const { return library_; }
    const std::string& function() const { return function_; }

private:
    std::string library_;
    std::string function_;
    mutable std::atomic<Pointer> bound_{nullptr};
};

}  // namespace platform::component
