// Synchronous multicast event: handlers run in connection order before the raiser goes on.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform::ui {

using ConnectionId = int;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ConnectionId connect(Handler h) {
        const ConnectionId id = ++last_id_;
        handlers_.push_back({id, std::move(h)});
        return id;
    }
    void disconnect(ConnectionId id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
        }
    }
    void disconnect_all() { handlers_.clear(); }
    bool connected() const { return !handlers_.empty(); }

    // A handler may connect or disconnect others while it runs: the raise works on a copy.
    void operator()(Args... args) const {
        if (handlers_.empty()) return;
        const auto copy = handlers_;
        for (const auto& h : copy) h.second(args...);
    }

private:
    std::vector<std::pair<ConnectionId, Handler>> handlers_;
    ConnectionId last_id_ = 0;
};

}  // namespace platform::ui
