// Synchronous multicast event. Handlers run in connection order, to their end, before the
// raiser goes on; arguments declared as references reach every handler as references, so a
// handler may change what the raiser passed. A handler may connect or disconnect handlers
// (itself included) while the event is being raised: one disconnected during a raise is not
// called after that, one connected during a raise is first called by the next raise.
// An exception from a handler passes to the raiser; the handlers after it are not called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::component {

using ConnectionId = uint64_t;

namespace detail {

class EventStateBase {
public:
    virtual ~EventStateBase() = default;
    virtual void disconnect(ConnectionId id) = 0;
};

}  // namespace detail

// Disconnects its handler when it goes out of scope; harmless after the event is gone.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<detail::EventStateBase> state, ConnectionId id)
        : state_(std::move(state)), id_(id) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            reset();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { reset(); }

    void reset() {
        if (auto state = state_.lock(); state && id_ != 0) state->disconnect(id_);
        state_.reset();
        id_ = 0;
    }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    ConnectionId id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ConnectionId connect(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++state_->last_id;
        slot->handler = std::move(handler);
        state_->slots.push_back(slot);
        return slot->id;
    }
    ScopedConnection connect_scoped(Handler handler) {
        const ConnectionId id = connect(std::move(handler));
        return ScopedConnection(state_, id);
    }
    void disconnect(ConnectionId id) { state_->disconnect(id); }
    void disconnect_all() {
        for (auto& slot : state_->slots) slot->active = false;
        state_->slots.clear();
    }
    bool connected() const { return !state_->slots.empty(); }

    // Raises the event.
    void operator()(Args... args) const {
        if (state_->slots.empty()) return;
        // The copy keeps every slot, and so every running handler, alive through the raise.
        const std::vector<std::shared_ptr<Slot>> snapshot = state_->slots;
        for (const auto& slot : snapshot) {
            if (slot->active) slot->handler(args...);
        }
    }

private:
    struct Slot {
        ConnectionId id = 0;
        Handler handler;
        bool active = true;
    };
    struct State : detail::EventStateBase {
        std::vector<std::shared_ptr<Slot>> slots;
        ConnectionId last_id = 0;
        void disconnect(ConnectionId id) override {
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->active = false;
                    slots.erase(it);
                    return;
                }
            }
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform::component
