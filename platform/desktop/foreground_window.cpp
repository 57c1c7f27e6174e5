/*
 * Opens a connection to the X server for each call, picks the foreground window and climbs from it
 * towards the root until a window names a process id. X errors are ignored during the search, so a
 * window that vanishes shows up as a failed query.
 */
#include "platform/desktop/foreground_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace harvexa {
namespace {

// A window can vanish while it is looked at; Xlib's own handler would end the program.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// One CARDINAL or WINDOW sized value of `property` on `window`, if it has one.
bool ReadLong(Display* display, Window window, const char* property, Atom type, unsigned long& value)
{
    // True looks up an existing atom without creating one; a name the server does not know cannot
    // be a property of any window.
    const Atom name = XInternAtom(display, property, True);
    if (name == None) {
        return false;
    }
    Atom actual_type = None;
    int actual_format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, name, 0, 1, False, type, &actual_type, &actual_format,
                                          &count, &remaining, &data);
    const bool found = status == Success && actual_type == type && actual_format == 32 && count == 1;
    if (found) {
        // Xlib returns format 32 items as longs, even where a long has 64 bits.
        value = *reinterpret_cast<unsigned long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

Window ForegroundWindow(Display* display)
{
    unsigned long active = 0;
    // A zero value means no active window, so the input focus is asked instead.
    if (ReadLong(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW, active) && active != 0) {
        return static_cast<Window>(active);
    }
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // PointerRoot is a focus mode, not a window to climb from.
    return focus == PointerRoot ? None : focus;
}

pid_t WindowProcess(Display* display)
{
    const Window root = DefaultRootWindow(display);
    // The focus may sit on a child of the application's top-level window.
    for (Window window = ForegroundWindow(display); window != None && window != root;) {
        unsigned long pid = 0;
        if (ReadLong(display, window, "_NET_WM_PID", XA_CARDINAL, pid)) {
            return static_cast<pid_t>(pid);
        }
        Window parent = None;
        Window root_of = None;
        Window* children = nullptr;
        unsigned int child_count = 0;
        if (XQueryTree(display, window, &root_of, &parent, &children, &child_count) == 0) {
            break;
        }
        if (children != nullptr) {
            // Xlib allocates the child list even though only the parent is used.
            XFree(children);
        }
        window = parent;
    }
    return 0;
}

}  // namespace

pid_t ForegroundWindowProcess()
{
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (display == nullptr) {
        return 0;
    }
    const auto previous_handler = XSetErrorHandler(IgnoreError);
    const pid_t pid = WindowProcess(display.get());
    // The error handler is shared by the whole process. Waiting for the server here delivers late
    // errors to IgnoreError before the previous handler returns.
    XSync(display.get(), False);
    XSetErrorHandler(previous_handler);
    return pid;
}

}  // namespace harvexa

