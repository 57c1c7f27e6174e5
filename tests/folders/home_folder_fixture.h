#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/test_main/scoped_variable.h"
#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// Points HOME and XDG_CONFIG_HOME into a temp folder for one test, so the documents folder
// and the user-dirs file are the test's own.
class HomeFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_variable_.emplace("HOME", home_.path().c_str());
        config_variable_.emplace("XDG_CONFIG_HOME", (home_.path() / ".config").c_str());
    }

    void TearDown() override
    {
        config_variable_.reset();
        home_variable_.reset();
    }

    std::string Home() const { return home_.path().string(); }

private:
    TempDir home_;
    std::optional<ScopedVariable> home_variable_;
    std::optional<ScopedVariable> config_variable_;
};

}  // namespace harvexa::test
