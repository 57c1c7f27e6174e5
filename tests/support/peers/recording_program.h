#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace harvexa::test {

// A stand-in program at `path` (a shell script) that writes the arguments it was started
// with, one per line, into `record`, whole or not at all.
class RecordingProgram {
public:
    RecordingProgram(std::filesystem::path path, std::filesystem::path record);

    // Its arguments once it has run, or nothing when it has not run within the bound.
    std::optional<std::vector<std::string>> Arguments(
        std::chrono::milliseconds bound = std::chrono::seconds(10)) const;

private:
    std::filesystem::path record_;
};

}  // namespace harvexa::test
