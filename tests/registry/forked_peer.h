#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace harvexa::test {

// One end of the line between a test and its forked peer: numbers, one at a time.
class PeerLine {
public:
    explicit PeerLine(int fd) : fd_(fd) {}

    bool Send(std::uint32_t number);
    // Nothing when the other end closed the line or said nothing within a few seconds.
    std::optional<std::uint32_t> Receive();

private:
    int fd_;
};

// A copy of the test process, made by fork, that runs `body` and exits with what it
// returns, without running the test process's exit handlers. The destructor waits for it
// and kills it if it has not ended, so no test leaves it behind, also when it fails.
class ForkedPeer {
public:
    explicit ForkedPeer(const std::function<int(PeerLine&)>& body);
    ~ForkedPeer();
    ForkedPeer(const ForkedPeer&) = delete;
    ForkedPeer& operator=(const ForkedPeer&) = delete;

    PeerLine& line() { return line_; }
    // Closes the line, then waits for the exit code (128 + signal number when killed); nothing
    // when the peer has not ended within a few seconds.
    std::optional<int> WaitForExit();

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    PeerLine line_{-1};
};

}  // namespace harvexa::test
