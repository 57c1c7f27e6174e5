/*
 * Turns a relative timeout into an absolute time by reading the chosen clock and adding the
 * milliseconds to it.
 */
#include "platform/kernel_objects/deadline.h"

namespace harvexa::kobj {
namespace {

timespec DeadlineOn(clockid_t clock, std::uint32_t timeout_ms) {
    constexpr long kNanosPerSecond = 1'000'000'000;
    timespec now{};
    clock_gettime(clock, &now);
    now.tv_sec += static_cast<time_t>(timeout_ms / 1000);
    now.tv_nsec += static_cast<long>(timeout_ms % 1000) * 1'000'000;
    // Both nanosecond parts are below one second, so one carry is enough: 1500 ms added to 10.7 s
    // gives 11 s and 1,200,000,000 ns, which becomes 12.2 s.
    if (now.tv_nsec >= kNanosPerSecond) {
        now.tv_sec += 1;
        now.tv_nsec -= kNanosPerSecond;
    }
    return now;
}

}  // namespace

timespec MonotonicDeadline(std::uint32_t timeout_ms) { return DeadlineOn(CLOCK_MONOTONIC, timeout_ms); }

timespec RealtimeDeadline(std::uint32_t timeout_ms) { return DeadlineOn(CLOCK_REALTIME, timeout_ms); }

}  // namespace harvexa::kobj
