#pragma once

#include <string>

namespace harvexa {

// Why a window could not be shown from this process, or "" when a display is there to show it
// on. Asked before Qt starts, which would otherwise end the program with its own message.
// QT_QPA_PLATFORM names the window system when set (offscreen and the like need no display);
// otherwise X11 through DISPLAY, or Wayland through WAYLAND_DISPLAY. A local X display
// ("[unix]:N") counts only when its server's socket takes a connection.
std::string DisplayProblem();

}  // namespace harvexa
