/*
 * Checks the message that DisplayProblem() gives for combinations of QT_QPA_PLATFORM, DISPLAY and
 * WAYLAND_DISPLAY, where empty text means that nothing stands in the way. A socket opened by the
 * test plays the X server, so one display number answers without a real server. The variables are
 * set anew for each case and the check is then called without arguments.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "platform/shell/display_check.h"
#include "tests/support/test_main/scoped_variable.h"

namespace harvexa {
namespace {

using test::ScopedVariable;

// A listening socket where a local X server of display :number would listen, in the abstract
// namespace, so no file is left behind.
class FakeXServer {
public:
    explicit FakeXServer(int number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Writing starts at the second byte; the zero left in the first is what marks an abstract
        // name.
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Abstract names have no terminator and every byte within the length belongs to them.
        // Passing the size of the whole structure would add zeros and bind another name.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        listening_ = fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd_, 4) == 0;
    }
    ~FakeXServer() {
        if (fd_ >= 0) close(fd_);
    }
    // The constructor cannot return a failure, so a test has to ask here before relying on the
    // socket.
    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

TEST(DisplayCheckTest, TheWindowSystemQtWouldUseMustBeThere) {
    // A display number far above what X servers take, with this test's pid in it.
    const int number = 40000 + static_cast<int>(getpid() % 20000);
    const FakeXServer server(number);
    ASSERT_TRUE(server.listening());
    const std::string reachable = ":" + std::to_string(number);
    // The fake server does not listen on this number, so it stands for a display without a server.
    const std::string unreachable = ":" + std::to_string(number + 1);

    struct DisplayCase {
        const char* name;
        std::optional<std::string> platform, display, wayland;
        std::string problem;
    };
    // Empty variables count as unset. A forced platform narrows the check to its own variable:
    // "wayland" fails although the X display answers, and "xcb" fails although Wayland is named.
    const DisplayCase kCases[] = {
        {"nothing set", {}, {}, {}, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"empty values", "", "", "", "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"local X server listening", {}, reachable, {}, ""},
        {"local X server with a screen number", {}, "unix" + reachable + ".0", {}, ""},
        {"no X server on that display", {}, unreachable, {}, "no X server answers on display " + unreachable},
        {"a remote display is left to the X library", {}, "otherhost:10.0", {}, ""},
        {"not a display name", {}, "nonsense", {}, "DISPLAY=nonsense names no display"},
        {"Wayland only", {}, {}, "wayland-0", ""},
        {"Qt told to use X without DISPLAY", "xcb", {}, "wayland-0", "DISPLAY is not set"},
        {"Qt told to use Wayland without it", "wayland", reachable, {}, "WAYLAND_DISPLAY is not set"},
        {"a platform without a display", "offscreen", {}, {}, ""},
    };
    for (const DisplayCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable platform("QT_QPA_PLATFORM", c.platform);
        const ScopedVariable display("DISPLAY", c.display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(c.problem, DisplayProblem());
    }
}

}  // namespace
}  // namespace harvexa
