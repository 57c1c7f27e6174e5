#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace harvexa::test {

// The peer's end of a scripted peer: appends lines to its log file (flushed at once, so the
// test sees them) from any thread.
class PeerLog {
public:
    explicit PeerLog(std::string path) : path_(std::move(path)) {}
    void Write(const std::string& line);

private:
    std::mutex mutex_;
    std::string path_;
};

// Runs `handle` for every line the test sends through the FIFO at `fifoPath`, until the
// test closes its end or `handle` returns false.
void RunScript(const std::string& fifoPath, const std::function<bool(const std::string& line)>& handle);

}  // namespace harvexa::test
