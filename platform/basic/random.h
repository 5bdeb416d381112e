// Uniform random numbers in [0, 1), with a hook for tests to script the draws.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::basic {

// A fresh uniform draw in [0, 1) as a 32-bit float.
float rnd();
// Installs a source of draws for tests (values are clamped into [0, 1)); empty restores
// the generator.
void set_random_for_tests(std::function<double()> source);
// Seeds the generator (tests that want a repeatable stream without scripting it).
void seed_random(uint32_t seed);

}  // namespace platform::basic
