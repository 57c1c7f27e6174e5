#pragma once

#include <string>
#include <vector>

namespace harvexa::test {

struct ProgramRun {
    int exit_code = -1;  // -1 when it did not exit by itself (killed at the bound, or a signal)
    std::string out;
    std::string err;
};

// Runs `argv` to its end with `input` as its whole standard input and returns its exit code,
// standard output and standard error apart. The process is always ended and reaped before
// this returns (SIGKILL after 60 seconds).
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input = "");

}  // namespace harvexa::test
