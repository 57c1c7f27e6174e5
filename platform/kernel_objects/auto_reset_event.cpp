#include "platform/kernel_objects/auto_reset_event.h"

#include <cerrno>
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/kernel_objects/deadline.h"

namespace harvexa::kobj {
namespace {

// The event's word. Waiters mark it before they sleep, so that a Set with nobody asleep
// costs no system call; a signal is only ever taken from kSignalled, never from the mark.
constexpr std::uint32_t kNotSignalled = 0;
constexpr std::uint32_t kSignalled = 1;
constexpr std::uint32_t kSleepersMayWait = 2;

// How long a waiter watches the word before it sleeps. A peer process that answers within
// this time (the next link of a hand-off, the acknowledgement of one) is met without two
// context switches; longer waits cost this much processor time once.
constexpr auto kSpinTime = std::chrono::microseconds(50);
constexpr int kLooksPerClockRead = 64;

// The futex calls are shared (not FUTEX_PRIVATE_FLAG): waiters and setters sit in different
// processes, each with its own mapping of the word.
long FutexWaitWhile(std::uint32_t* word, std::uint32_t value, const timespec* deadline) {
    return syscall(SYS_futex, word, FUTEX_WAIT_BITSET, value, deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void FutexWakeAll(std::uint32_t* word) {
    syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

bool TakeSignal(std::atomic_ref<std::uint32_t> word) {
    std::uint32_t expected = kSignalled;
    return word.compare_exchange_strong(expected, kNotSignalled);
}

void PauseProcessor() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Spinning only helps when the setter can run on another processor at the same time.
bool SpinningHelps() {
    static const bool helps = std::thread::hardware_concurrency() > 1;
    return helps;
}

// Watches the word for a signal for at most kSpinTime; true when one was taken.
bool SpinForSignal(std::atomic_ref<std::uint32_t> word) {
    if (!SpinningHelps()) return false;
    const auto give_up = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int look = 0; look < kLooksPerClockRead; ++look) {
            if (word.load(std::memory_order_relaxed) == kSignalled && TakeSignal(word)) return true;
            PauseProcessor();
        }
        if (std::chrono::steady_clock::now() >= give_up) return false;
    }
}

// Marks the word before a sleep; false when a signal arrived meanwhile.
bool MarkSleeper(std::atomic_ref<std::uint32_t> word) {
    std::uint32_t expected = kNotSignalled;
    return word.compare_exchange_strong(expected, kSleepersMayWait) || expected == kSleepersMayWait;
}

}  // namespace

bool AutoResetEvent::Open(std::string_view name) {
    return object_.Open(ObjectKind::Event, name, sizeof(std::uint32_t));
}

bool AutoResetEvent::Set() {
    if (!IsOpen()) return false;
    // Every sleeper wakes and races for the one signal; the losers mark the word again. A
    // woken waiter that dies before taking it must not leave the others asleep beside it.
    if (std::atomic_ref<std::uint32_t>(*Word()).exchange(kSignalled) == kSleepersMayWait) FutexWakeAll(Word());
    return true;
}

WaitResult AutoResetEvent::Wait(std::uint32_t timeout_ms) {
    if (!IsOpen()) return WaitResult::Failed;
    return WaitFor(timeout_ms, nullptr);
}

WaitResult AutoResetEvent::Wait(std::uint32_t timeout_ms, const std::stop_token& stop) {
    if (!IsOpen()) return WaitResult::Failed;
    // Wakes the sleepers without a signal; each looks at `stop` before it sleeps again.
    const std::stop_callback wake(stop, [this] {
        std::uint32_t expected = kSleepersMayWait;
        std::atomic_ref<std::uint32_t>(*Word()).compare_exchange_strong(expected, kNotSignalled);
        FutexWakeAll(Word());
    });
    return WaitFor(timeout_ms, &stop);
}

WaitResult AutoResetEvent::WaitFor(std::uint32_t timeout_ms, const std::stop_token* stop) {
    const std::atomic_ref<std::uint32_t> word(*Word());
    if (TakeSignal(word)) return WaitResult::Signalled;
    if (timeout_ms == 0) return WaitResult::TimedOut;
    timespec deadline{};
    const timespec* limit = nullptr;
    if (timeout_ms != kInfinite) {
        deadline = MonotonicDeadline(timeout_ms);
        limit = &deadline;
    }
    if (SpinForSignal(word)) return WaitResult::Signalled;
    for (;;) {
        if (TakeSignal(word)) return WaitResult::Signalled;
        if (!MarkSleeper(word)) continue;
        // Looked at once marked: a stop requested from here on finds the mark and clears it,
        // so the sleep below cannot begin.
        if (stop != nullptr && stop->stop_requested()) return WaitResult::TimedOut;
        if (FutexWaitWhile(Word(), kSleepersMayWait, limit) != 0) {
            if (errno == ETIMEDOUT) return TakeSignal(word) ? WaitResult::Signalled : WaitResult::TimedOut;
            if (errno != EAGAIN && errno != EINTR) return WaitResult::Failed;
        }
    }
}

}  // namespace harvexa::kobj
