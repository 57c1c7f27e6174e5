/*
 * Starts a peer process, feeds it script lines through a FIFO and reads its answers back from its
 * log file. The constructor returns only once the peer has opened its end, so Send can follow at
 * once. The waits poll the whole log every 5 ms, so a line logged before the wait began counts
 * too.
 */
#include "tests/progress_channel/scripted_peer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/peers/text_file.h"

namespace harvexa::test {

ScriptedPeer::ScriptedPeer(const std::string& program, const std::filesystem::path& dir, const std::string& name)
    : fifo_(dir / (name + ".fifo")), log_(dir / (name + ".log")) {
    // A peer the test killed must not take the test down with it on the next Send.
    signal(SIGPIPE, SIG_IGN);
    // The FIFO must exist before the peer starts, because the peer opens it by path.
    if (mkfifo(fifo_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + fifo_.string());
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{program, fifo_.string(), log_.string()},
                                              dir / (name + ".out"));
    // Opening for writing without blocking succeeds once the peer has opened its end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((fifo_fd_ = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        // ENXIO means that no reader has opened the FIFO yet, so the loop tries again. Another
        // error, a peer that has ended or 20 seconds without success gives up.
        if (errno != ENXIO || std::chrono::steady_clock::now() > deadline || !process_->Running()) {
            throw std::runtime_error("peer " + name + " did not open its script");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ScriptedPeer::~ScriptedPeer() {
    // Closing the write end gives the peer end of file, which can end its script before Stop has
    // to act.
    if (fifo_fd_ >= 0) close(fifo_fd_);
    process_->Stop(std::chrono::seconds(2));
}

void ScriptedPeer::Send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(fifo_fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("could not send to peer: " + line);
    }
}

std::vector<std::string> ScriptedPeer::LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadTextFile(log_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool ScriptedPeer::WaitForLine(const std::string& line, int count, std::chrono::milliseconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    do {
        const std::vector<std::string> lines = LogLines();
        if (std::count(lines.begin(), lines.end(), line) >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::vector<std::string> ScriptedPeer::WaitForLines(std::size_t count, std::chrono::milliseconds bound) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::vector<std::string> lines = LogLines();
    // On timeout the result may hold fewer lines than asked for, so callers must check its size.
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lines = LogLines();
    }
    return lines;
}

void ScriptedPeer::Kill() {
    // SIGKILL cannot be caught, so the peer gets no chance to release what it holds.
    kill(process_->pid(), SIGKILL);
    process_->WaitForExit(std::chrono::seconds(5));
}

}  // namespace harvexa::test
