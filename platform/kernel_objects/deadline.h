#pragma once

#include <cstdint>
#include <ctime>

namespace harvexa::kobj {

// The CLOCK_MONOTONIC moment `timeout_ms` from now: timed waits use absolute deadlines so that
// an interrupted or spurious wake-up never stretches the wait.
timespec MonotonicDeadline(std::uint32_t timeout_ms);
// The same on CLOCK_REALTIME, for the calls that know no other clock.
timespec RealtimeDeadline(std::uint32_t timeout_ms);

}  // namespace harvexa::kobj
