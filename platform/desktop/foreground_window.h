#pragma once

#include <sys/types.h>

namespace harvexa {

// The process that owns the desktop's foreground window, as the X server tells: the window
// manager's _NET_ACTIVE_WINDOW, or without one the window holding the input focus, and the
// _NET_WM_PID of it or of the nearest window above it. 0 when there is no X display, no such
// window or no process named for it.
pid_t ForegroundWindowProcess();

}  // namespace harvexa
