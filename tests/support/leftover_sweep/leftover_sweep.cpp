#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/kernel_objects/object_files.h"

namespace harvexa::kobj {
namespace {

// Tests kill peers that hold objects, which leaves those objects' files behind by design. At
// the end of the test process every peer is gone, so the files of its namespaces (its own and
// the "other-" ones it made up) are removed.
class LeftoverSweep : public testing::Environment {
public:
    void TearDown() override {
        const char* ns = std::getenv("HARVEXA_OBJECT_NAMESPACE");
        if (ns == nullptr || *ns == '\0') return;
        const std::string mark = EscapeForFileName(ns) + ".";
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(ObjectDirectoryPath(), ignored)) {
            if (entry.path().filename().string().find(mark) != std::string::npos) {
                std::filesystem::remove(entry.path(), ignored);
            }
        }
    }
};

[[maybe_unused]] testing::Environment* const kSweep = testing::AddGlobalTestEnvironment(new LeftoverSweep);

}  // namespace
}  // namespace harvexa::kobj
