#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>

#include "tests/support/peers/child_process.h"

namespace harvexa::test {

// A server program that listens on ports of 127.0.0.1 chosen here. The ports are free ones on
// the first start (new ones when another process took one first) and the same on later starts,
// so a test can stop a server and bring it back where the client expects it.
class ServerProcess {
public:
    // Writes the configuration for the given ports and returns the command line.
    using Prepare = std::function<std::vector<std::string>(const std::vector<std::uint16_t>& ports)>;

    ServerProcess(std::size_t port_count, std::filesystem::path output_path);

    // Starts the program and waits (bounded) until every port accepts connections. A failure
    // carries the program's output and what this start added to diagnostics_path (its own log).
    testing::AssertionResult Start(const Prepare& prepare, const std::filesystem::path& diagnostics_path);
    void Stop();
    bool Running();

    // The pid of the running or last started process; -1 before the first start.
    pid_t pid() const { return process_ ? process_->pid() : -1; }
    const std::vector<std::uint16_t>& ports() const { return ports_; }

private:
    testing::AssertionResult StartOnce(const Prepare& prepare, const std::filesystem::path& diagnostics_path,
                                       bool& lost_port_race);

    std::filesystem::path output_path_;
    std::vector<std::uint16_t> ports_;
    bool ports_settled_ = false;
    std::unique_ptr<ChildProcess> process_;
};

}  // namespace harvexa::test
