/*
 * Forks the test process and gives each side one end of a socket pair, over which the two pass
 * 32-bit numbers to take turns. Receiving and waiting for the exit are bounded in time, so a stuck
 * peer fails a test instead of hanging it. The line is of no use after `WaitForExit`, which closes
 * it.
 */
#include "tests/registry/forked_peer.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

namespace harvexa::test {
namespace {

// Holds for one `Receive` or one `WaitForExit`, not for a whole test.
constexpr auto kBound = std::chrono::seconds(20);

}  // namespace

bool PeerLine::Send(std::uint32_t number) {
    for (;;) {
        // Without MSG_NOSIGNAL, sending to a peer that has gone would raise SIGPIPE and could end
        // the test process.
        const ssize_t sent = send(fd_, &number, sizeof number, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        return sent == static_cast<ssize_t>(sizeof number);
    }
}

std::optional<std::uint32_t> PeerLine::Receive() {
    std::uint32_t number = 0;
    auto* bytes = reinterpret_cast<char*>(&number);
    std::size_t got = 0;
    // Set once, so interruptions and partial reads don't extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (got < sizeof number) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd ready{fd_, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return std::nullopt;
        // A stream may deliver the 4 bytes in pieces: after 1 byte this asks for the other 3.
        const ssize_t read = recv(fd_, bytes + got, sizeof number - got, 0);
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return std::nullopt;
        got += static_cast<std::size_t>(read);
    }
    return number;
}

ForkedPeer::ForkedPeer(const std::function<int(PeerLine&)>& body) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    // Output still buffered would otherwise be written twice, once by each process.
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the child kept the parent's end open, its own `Receive` would not notice the parent
        // closing the line.
        close(ends[0]);
        PeerLine line(ends[1]);
        _exit(body(line));
    }
    close(ends[1]);
    fd_ = ends[0];
    line_ = PeerLine(fd_);
}

ForkedPeer::~ForkedPeer() {
    WaitForExit();
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

std::optional<int> ForkedPeer::WaitForExit() {
    // A peer waiting for its next number ends when the line closes.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    line_ = PeerLine(-1);
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            // Once reaped, the number may be given to another process, so the destructor must not
            // send a signal to it.
            pid_ = -1;
            // A peer killed by SIGKILL, signal 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (ended < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace harvexa::test
