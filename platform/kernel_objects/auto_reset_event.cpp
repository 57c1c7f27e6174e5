#include "platform/kernel_objects/auto_reset_event.h"

#include <cerrno>
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "platform/kernel_objects/deadline.h"

namespace harvexa::kobj {
namespace {

// The futex calls are shared (not FUTEX_PRIVATE_FLAG): waiters and setters sit in different
// processes, each with its own mapping of the word.
long FutexWaitWhileZero(std::uint32_t* word, const timespec* deadline) {
    return syscall(SYS_futex, word, FUTEX_WAIT_BITSET, 0u, deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void FutexWakeAll(std::uint32_t* word) {
    syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

bool TakeSignal(std::uint32_t* word) {
    return std::atomic_ref<std::uint32_t>(*word).exchange(0) != 0;
}

}  // namespace

bool AutoResetEvent::Open(std::string_view name) {
    return object_.Open(ObjectKind::Event, name, sizeof(std::uint32_t));
}

bool AutoResetEvent::Set() {
    if (!IsOpen()) return false;
    std::atomic_ref<std::uint32_t>(*Word()).store(1);
    // Every waiter wakes and races for the one signal: a woken waiter that dies before taking
    // it must not leave the others asleep beside a pending signal.
    FutexWakeAll(Word());
    return true;
}

WaitResult AutoResetEvent::Wait(std::uint32_t timeout_ms) {
    if (!IsOpen()) return WaitResult::Failed;
    timespec deadline{};
    const timespec* limit = nullptr;
    if (timeout_ms != kInfinite) {
        deadline = MonotonicDeadline(timeout_ms);
        limit = &deadline;
    }
    for (;;) {
        if (TakeSignal(Word())) return WaitResult::Signalled;
        if (timeout_ms == 0) return WaitResult::TimedOut;
        if (FutexWaitWhileZero(Word(), limit) != 0) {
            if (errno == ETIMEDOUT) return TakeSignal(Word()) ? WaitResult::Signalled : WaitResult::TimedOut;
            if (errno != EAGAIN && errno != EINTR) return WaitResult::Failed;
        }
    }
}

}  // namespace harvexa::kobj
