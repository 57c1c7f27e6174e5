#include "tests/support/peers/local_port.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace harvexa::test {

namespace {

sockaddr_in LoopbackAddress(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

class Socket {
public:
    Socket() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "socket");
    }
    ~Socket() { close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::uint16_t PickFreePort() {
    Socket probe;
    sockaddr_in address = LoopbackAddress(0);
    // Binding to port 0 makes the kernel choose; the socket never listens, and the port is
    // released on return.
    if (bind(probe.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::system_error(errno, std::generic_category(), "bind to a free port");
    socklen_t length = sizeof address;
    if (getsockname(probe.fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::system_error(errno, std::generic_category(), "getsockname");
    return ntohs(address.sin_port);
}

bool PortTaken(std::uint16_t port) {
    Socket probe;
    const int on = 1;
    setsockopt(probe.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = LoopbackAddress(port);
    // Other bind errors, such as a port that needs privileges, do not count as taken.
    return bind(probe.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == EADDRINUSE;
}

bool WaitUntilAccepting(std::uint16_t port, std::chrono::milliseconds bound,
                        const std::function<bool()>& keep_waiting) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const sockaddr_in address = LoopbackAddress(port);
    // Asked before each attempt, so a caller can end the wait early, for example when the server
    // process has exited.
    while (keep_waiting()) {
        // A new socket each time, since one whose connect failed is not portably usable again.
        Socket client;
        if (connect(client.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
        // Checked after the attempt, so even a bound of zero gets one try.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace harvexa::test
