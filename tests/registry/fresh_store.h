#pragma once

#include <string>

#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// Points this process's registry store at a new, empty file for as long as it lives, so
// every test starts on a fresh user's store even when a test binary runs all tests at once.
class FreshStore {
public:
    FreshStore();
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    const std::string& path() const { return path_; }

private:
    TempDir dir_;
    std::string path_;
    ScopedVariable variable_;
};

}  // namespace harvexa::test
