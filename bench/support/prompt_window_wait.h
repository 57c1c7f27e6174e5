#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/display/xvfb_display.h"

namespace harvexa::bench {

// The first visible top-level window titled exactly `title`, as xdotool names windows
// (decimal id), looked for every two milliseconds through a connection of its own: xdotool's
// --sync looks only every half second, and a new xdotool process per look takes about 40 ms,
// both too coarse to time a window's start.
std::optional<std::string> WaitForWindowPromptly(const test::XvfbDisplay& display, const std::string& title,
                                                 std::chrono::milliseconds bound);

}  // namespace harvexa::bench
