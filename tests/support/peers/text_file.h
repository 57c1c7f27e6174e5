#pragma once

#include <filesystem>
#include <string>

namespace harvexa::test {

// The whole content of a file, empty when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

// Creates or truncates the file with exactly these bytes; throws when that fails.
void WriteTextFile(const std::filesystem::path& path, const std::string& contents);

}  // namespace harvexa::test
