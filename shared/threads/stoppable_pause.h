#pragma once

#include <chrono>
#include <stop_token>

namespace harvexa {

// Sleeps for `duration`, or less when `stop` is requested meanwhile: a thread that polls with
// long pauses still ends at once when its owner stops it. False when stopped.
bool PauseUnlessStopped(std::stop_token stop, std::chrono::milliseconds duration);

}  // namespace harvexa
