/*
 * Creates a shell script that saves its arguments to a file, and waits for that file to read them
 * back. The script writes under a ".part" name and renames it, so once the record exists it is
 * complete.
 */
#include "tests/support/peers/recording_program.h"

#include <sstream>
#include <thread>

#include "tests/support/peers/text_file.h"

namespace harvexa::test {

// The record path is put between single quotes in the script, so it must not contain one itself.
RecordingProgram::RecordingProgram(std::filesystem::path path, std::filesystem::path record)
    : record_(std::move(record)) {
    // Absolute tools: a test may run it with a PATH of nothing but the stand-in's folder.
    WriteTextFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record_.string() + ".part' && /bin/mv '" +
                            record_.string() + ".part' '" + record_.string() + "'\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

std::optional<std::vector<std::string>> RecordingProgram::Arguments(std::chrono::milliseconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!std::filesystem::exists(record_)) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::istringstream lines(ReadTextFile(record_));
    std::vector<std::string> arguments;
    // An argument with a newline comes back as several entries, and a run without arguments as one
    // empty string.
    for (std::string line; std::getline(lines, line);) arguments.push_back(line);
    return arguments;
}

}  // namespace harvexa::test
