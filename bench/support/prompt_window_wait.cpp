#include "bench/support/prompt_window_wait.h"

#include <X11/Xlib.h>

#include <memory>
#include <thread>

namespace harvexa::bench {
namespace {

// A window that goes away between the listing and the look at it is an X error, which Xlib's
// own handler would answer by ending the process: such a window is simply not the one.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// The first viewable child of the root (a top-level window: the display has no window
// manager) whose WM_NAME is `title`; 0 when there is none.
Window FindTopLevel(Display* display, const std::string& title) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

std::optional<std::string> WaitForWindowPromptly(const test::XvfbDisplay& display, const std::string& title,
                                                 std::chrono::milliseconds bound) {
    XSetErrorHandler(&IgnoreError);
    const std::unique_ptr<Display, DisplayCloser> connection(XOpenDisplay(display.name().c_str()));
    if (!connection) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const Window window = FindTopLevel(connection.get(), title); window != 0) return std::to_string(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

}  // namespace harvexa::bench
