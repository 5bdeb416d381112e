/*
 * Checks the event's promises about handler order, shared reference arguments, changes to the
 * handler list during a raise, exceptions and connection lifetime. Most tests let handlers append
 * to a list or raise a counter and then compare it with the expected calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/component/event.h"

namespace platform::component {
namespace {

TEST(Event, HandlersRunInOrderAndShareByReferenceArguments) {
    Event<int16_t&, const std::string&> segment;
    std::vector<std::string> calls;
    segment.connect([&](int16_t& code, const std::string& who) {
        calls.push_back("first " + who + " " + std::to_string(code));
        // Writes through to the raiser's variable: it starts at 3, becomes 7 here, and the next
        // handler sees 7 and leaves 8.
        code = 7;
    });
    segment.connect([&](int16_t& code, const std::string&) {
        calls.push_back("second " + std::to_string(code));
        code += 1;
    });
    int16_t code = 3;
    segment(code, "LineMon1");
    EXPECT_EQ(calls, (std::vector<std::string>{"first LineMon1 3", "second 7"}));
    EXPECT_EQ(code, 8);  // the raiser goes on with what the handlers left
}

TEST(Event, HandlersMayConnectAndDisconnectDuringARaise) {
    Event<> tick;
    std::vector<std::string> calls;
    ConnectionId second = 0;
    ConnectionId self = 0;
    self = tick.connect([&] {
        calls.push_back("self");
        tick.disconnect(self);  // its own closure stays alive to the end of this call
        calls.push_back("self still running");
    });
    tick.connect([&] {
        calls.push_back("remover");
        // This handler's slot is already in the raise's snapshot, so removing it from the list
        // would not be enough; the cleared active flag makes the loop skip it.
        tick.disconnect(second);
        tick.connect([&] { calls.push_back("late"); });
    });
    second = tick.connect([&] { calls.push_back("removed"); });

    tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "self still running", "remover"}));
    calls.clear();
    // The first raise left the remover and one "late" handler. The remover now connects another
    // "late", which is not in this raise's snapshot, so the word appears once.
    tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "late"}));
}

TEST(Event, AnExceptionPassesToTheRaiserAndStopsTheRest) {
    Event<int32_t> e;
    int reached = 0;
    e.connect([](int32_t) { throw std::runtime_error("handler failed"); });
    e.connect([&](int32_t) { ++reached; });
    EXPECT_THROW(e(1), std::runtime_error);
    EXPECT_EQ(reached, 0);
}

TEST(Event, ScopedConnectionEndsWithItsScopeAndOutlivesTheEvent) {
    int calls = 0;
    ScopedConnection survivor;
    {
        Event<> e;
        {
            ScopedConnection c = e.connect_scoped([&] { ++calls; });
            e();
        }
        e();
        EXPECT_FALSE(e.connected());
        survivor = e.connect_scoped([&] { ++calls; });
    }
    // The connection holds only a weak pointer to the event's state, which died with the inner
    // block, so locking it gives null.
    survivor.reset();  // the event is gone: nothing to do, nothing to crash
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform::component
