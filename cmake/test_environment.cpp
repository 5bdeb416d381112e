// Linked into every test binary: gives the tests their environment whether ctest or a
// developer starts them (values already set by the caller win).
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("QV_SOURCE_DIR", QV_ENV_SOURCE_DIR, 0);
        setenv("QV_BIN_DIR", QV_ENV_BIN_DIR, 0);
    }
} const test_environment;
}  // namespace
