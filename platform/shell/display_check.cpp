/*
 * Judges from environment variables, and for a local X display from a trial connection, whether a
 * window can be shown. DisplayProblem chooses the window system, XDisplayProblem turns the display
 * text into a socket name, and Connects tries it. The answer is the reason for failure, or an
 * empty string when none was found.
 */
#include "platform/shell/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace harvexa {
namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

bool Connects(const std::string& socket_path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // The >= leaves room for the NUL that ends a file path.
    if (socket_path.size() + offset >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path + offset, socket_path.data(), socket_path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // An abstract name begins with a NUL and ends where the length says, so the length must count
    // exactly that byte and the name. The zeroed address supplies the NUL.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + socket_path.size());
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return connected;
}

// "" when the X display named by `display` is reachable or cannot be checked from here
// (a remote host, as ssh -X gives "localhost:10.0", is left to the X library).
std::string XDisplayProblem(std::string_view display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) return "DISPLAY=" + std::string(display) + " names no display";
    const std::string_view host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return "";
    std::string_view number = display.substr(colon + 1);
    // The screen part is dropped: ":1.0" leads to the socket X1.
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
        return "DISPLAY=" + std::string(display) + " names no display";
    }
    const std::string socket_path = "/tmp/.X11-unix/X" + std::string(number);
    // A server may listen on either kind of socket, so one answer is enough.
    if (Connects(socket_path, true) || Connects(socket_path, false)) return "";
    return "no X server answers on display " + std::string(display);
}

}  // namespace

std::string DisplayProblem() {
    const std::string_view platform = Variable("QT_QPA_PLATFORM");
    const std::string_view x_display = Variable("DISPLAY");
    const std::string_view wayland = Variable("WAYLAND_DISPLAY");
    const bool wants_x = platform.starts_with("xcb");
    const bool wants_wayland = platform.starts_with("wayland");
    if (!platform.empty() && !wants_x && !wants_wayland) return "";
    if (wants_wayland) return wayland.empty() ? "WAYLAND_DISPLAY is not set" : "";
    // With no platform named, a set WAYLAND_DISPLAY is accepted without trying a connection, and
    // DISPLAY is not looked at.
    if (!wants_x && !wayland.empty()) return "";
    if (x_display.empty()) return wants_x ? "DISPLAY is not set" : "DISPLAY and WAYLAND_DISPLAY are not set";
    return XDisplayProblem(x_display);
}

}  // namespace harvexa
