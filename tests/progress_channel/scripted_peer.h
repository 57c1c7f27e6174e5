#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/peers/child_process.h"

namespace harvexa::test {

// A peer process that the test drives line by line through a FIFO and that answers in its
// log file, one line per event. Stopped (SIGTERM, then SIGKILL) when destroyed.
class ScriptedPeer {
public:
    ScriptedPeer(const std::string& program, const std::filesystem::path& dir, const std::string& name);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    void Send(const std::string& line);
    std::vector<std::string> LogLines() const;
    // Waits until the log holds `line` at least `count` times.
    bool WaitForLine(const std::string& line, int count = 1,
                     std::chrono::milliseconds bound = std::chrono::seconds(20)) const;
    // Waits until the log holds at least `count` lines; the lines.
    std::vector<std::string> WaitForLines(std::size_t count,
                                          std::chrono::milliseconds bound = std::chrono::seconds(20)) const;
    void Kill();
    ChildProcess& Process() { return *process_; }

private:
    std::filesystem::path fifo_;
    std::filesystem::path log_;
    std::unique_ptr<ChildProcess> process_;
    int fifo_fd_ = -1;
};

}  // namespace harvexa::test
