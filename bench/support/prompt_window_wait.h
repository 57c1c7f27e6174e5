#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/display/xvfb_display.h"

namespace harvexa::bench {

// The first visible window titled exactly `title`, looked for every few milliseconds:
// xdotool's own --sync looks only every half second, too coarse to time a window's start.
std::optional<std::string> WaitForWindowPromptly(const test::XvfbDisplay& display, const std::string& title,
                                                 std::chrono::milliseconds bound);

}  // namespace harvexa::bench
