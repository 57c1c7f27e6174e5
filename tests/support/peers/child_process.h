#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace harvexa::test {

// A program started by a test: stdin from /dev/null, stdout and stderr appended to one file.
// The destructor stops it, so a failing test leaves no process behind; the child also gets
// SIGKILL if the thread that started it dies, which covers a crashed test process.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output_path);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool Running();

    // The exit code (128 + signal number when killed by a signal), or nothing if the
    // process is still running when the bound has passed.
    std::optional<int> WaitForExit(std::chrono::milliseconds bound);

    // SIGTERM, then SIGKILL when it has not ended within the grace period; always reaped.
    void Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

private:
    bool Reap(int options);

    pid_t pid_ = -1;
    std::optional<int> exit_code_;
};

struct ToolResult {
    int exit_code = -1;
    std::string output;
};

// Runs a short-lived tool to its end (bounded) and returns its exit code and its
// stdout and stderr together; the output passes through a file in scratch_dir.
ToolResult RunTool(const std::vector<std::string>& argv, const std::filesystem::path& scratch_dir,
                   std::chrono::milliseconds bound = std::chrono::seconds(60));

}  // namespace harvexa::test
