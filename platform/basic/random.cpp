#include "platform/basic/random.h"

#include <cmath>
#include <mutex>
#include <random>

namespace platform::basic {

namespace {

struct State {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
    std::function<double()> source;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

float rnd() {
    State& s = state();
    std::function<double()> source;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.source) {
            // 24 random bits give every float in [0, 1) on an even grid, never 1.
            return static_cast<float>(s.engine() >> 8) / 16777216.0f;
        }
        source = s.source;
    }
    double v = source();
    if (!(v >= 0.0)) v = 0.0;
    float f = static_cast<float>(v);
    if (f >= 1.0f) f = std::nextafter(1.0f, 0.0f);
    return f;
}

void set_random_for_tests(std::function<double()> source) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.source = std::move(source);
}

void seed_random(uint32_t seed) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.engine.seed(seed);
}

}  // namespace platform::basic
