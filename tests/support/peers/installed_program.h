#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace harvexa::test {

// Success when a program a test needs is installed; the failure says how to get it.
testing::AssertionResult RequireInstalledProgram(const std::filesystem::path& program, const std::string& package);

}  // namespace harvexa::test
