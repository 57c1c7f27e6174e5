#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace harvexa::test {

// A port on 127.0.0.1 that was free a moment ago (the system picked it for a socket that is
// closed again); a server started on it can still lose the race, so callers retry.
std::uint16_t PickFreePort();

// True when something listens on 127.0.0.1:port, that is when a bind with SO_REUSEADDR fails.
bool PortTaken(std::uint16_t port);

// Tries to connect to 127.0.0.1:port until it succeeds, keep_waiting() returns false or the
// bound has passed.
bool WaitUntilAccepting(std::uint16_t port, std::chrono::milliseconds bound,
                        const std::function<bool()>& keep_waiting);

}  // namespace harvexa::test
