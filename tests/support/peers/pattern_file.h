#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace harvexa::test {

// A deterministic byte pattern without short period: a body cut, shifted or appended at the
// wrong offset does not match it by chance. Files of any size are written and checked in
// chunks, never held in memory as a whole.
std::uint8_t PatternByte(std::uint64_t offset);
std::string PatternBytes(std::uint64_t offset, std::size_t count);

// Creates or truncates path and fills it with the first size bytes of the pattern.
void WritePatternFile(const std::filesystem::path& path, std::uint64_t size);

// Success when the file is exactly size bytes long and holds the pattern from offset 0;
// the failure names the first differing offset.
testing::AssertionResult FileHoldsPattern(const std::filesystem::path& path, std::uint64_t size);

}  // namespace harvexa::test
