#include "platform/kernel_objects/deadline.h"

namespace harvexa::kobj {

timespec MonotonicDeadline(std::uint32_t timeout_ms) {
    constexpr long kNanosPerSecond = 1'000'000'000;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    now.tv_sec += static_cast<time_t>(timeout_ms / 1000);
    now.tv_nsec += static_cast<long>(timeout_ms % 1000) * 1'000'000;
    if (now.tv_nsec >= kNanosPerSecond) {
        now.tv_sec += 1;
        now.tv_nsec -= kNanosPerSecond;
    }
    return now;
}

}  // namespace harvexa::kobj
