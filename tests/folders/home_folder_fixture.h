#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/test_main/temp_dir.h"

namespace harvexa::test {

// Points HOME and XDG_CONFIG_HOME into a temp folder for one test, so the documents folder
// and the user-dirs file are the test's own.
class HomeFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Remember("HOME", saved_home_);
        Remember("XDG_CONFIG_HOME", saved_config_);
        setenv("HOME", home_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_.path() / ".config").c_str(), 1);
    }

    void TearDown() override
    {
        Restore("HOME", saved_home_);
        Restore("XDG_CONFIG_HOME", saved_config_);
    }

    std::string Home() const { return home_.path().string(); }

private:
    static void Remember(const char* name, std::optional<std::string>& saved)
    {
        if (const char* value = std::getenv(name)) {
            saved = value;
        }
    }

    static void Restore(const char* name, const std::optional<std::string>& saved)
    {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    TempDir home_;
    std::optional<std::string> saved_home_;
    std::optional<std::string> saved_config_;
};

}  // namespace harvexa::test
