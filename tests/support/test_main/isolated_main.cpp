#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tests/support/test_main/temp_dir.h"

// Each test process gets its own registry file, named-object namespace and runtime folder,
// unless the caller already chose them (a cross-process test hands its own to the children
// it starts).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    harvexa::test::TempDir store_dir;
    setenv("HARVEXA_REGISTRY", store_dir.File("registry.sqlite").c_str(), 0);
    const std::string ns = "test-" + std::to_string(getpid()) + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    setenv("HARVEXA_OBJECT_NAMESPACE", ns.c_str(), 0);
    // Without a runtime folder Qt makes /tmp/runtime-<user>, which would outlive the test.
    setenv("XDG_RUNTIME_DIR", store_dir.path().c_str(), 0);
    return RUN_ALL_TESTS();
}
