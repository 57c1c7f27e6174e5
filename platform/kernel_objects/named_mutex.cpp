/*
 * Places a pthread mutex in the shared mapping of a HeldObject, so that processes opening the same
 * name lock the same bytes. The creator initialises it through a callback that HeldObject::Open
 * runs under the guard lock; later openers use it as they find it. Lock picks the pthread call by
 * timeout and turns its error code into a LockResult.
 */
#include "platform/kernel_objects/named_mutex.h"

#include <cerrno>
#include <ctime>
#include <utility>

#include "platform/kernel_objects/deadline.h"

namespace harvexa::kobj {
namespace {

bool InitialiseMutex(void* data) {
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0) return false;
    // Robust makes the death of an owner show as EOWNERDEAD instead of an endless wait. Recursive
    // also makes an unlock by a thread that is not the owner fail, which Close and Unlock rely on.
    const bool ready = pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
                       pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                       pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                       pthread_mutex_init(static_cast<pthread_mutex_t*>(data), &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    return ready;
}

}  // namespace

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
    if (this != &other) {
        // The move assignment of HeldObject would unmap the old mutex without unlocking it first.
        Close();
        object_ = std::move(other.object_);
    }
    return *this;
}

bool NamedMutex::Open(std::string_view name) {
    Close();
    return object_.Open(ObjectKind::Mutex, name, sizeof(pthread_mutex_t), InitialiseMutex);
}

// After three nested locks, three unlocks succeed and the fourth fails, which ends the loop.
void NamedMutex::Close() {
    if (!IsOpen()) return;
    // Unmapping a robust mutex this thread still owns would leave the thread's robust list
    // pointing into memory that is gone.
    while (pthread_mutex_unlock(Mutex()) == 0) {
    }
    object_.Close();
}

LockResult NamedMutex::Lock(std::uint32_t timeout_ms) {
    if (!IsOpen()) return LockResult::Failed;
    int result = 0;
    if (timeout_ms == kInfinite) {
        result = pthread_mutex_lock(Mutex());
    } else if (timeout_ms == 0) {
        result = pthread_mutex_trylock(Mutex());
    } else {
#if defined(__SANITIZE_THREAD__)
        // GCC 12's ThreadSanitizer does not see pthread_mutex_clocklock and would take every
        // timed lock for none; its builds accept a wall-clock deadline instead.
        const timespec deadline = RealtimeDeadline(timeout_ms);
        result = pthread_mutex_timedlock(Mutex(), &deadline);
#else
        const timespec deadline = MonotonicDeadline(timeout_ms);
        result = pthread_mutex_clocklock(Mutex(), CLOCK_MONOTONIC, &deadline);
#endif
    }
    switch (result) {
        case 0:
            return LockResult::Obtained;
        case EOWNERDEAD:
            // The lock is already held here. Unlocking it without marking it consistent would make
            // it unusable for every later locker.
            return pthread_mutex_consistent(Mutex()) == 0 ? LockResult::Abandoned : LockResult::Failed;
        case ETIMEDOUT:
        // The try-only call reports a held mutex as EBUSY, the timed ones as ETIMEDOUT.
        case EBUSY:
            return LockResult::TimedOut;
        default:
            return LockResult::Failed;
    }
}

bool NamedMutex::Unlock() {
    return IsOpen() && pthread_mutex_unlock(Mutex()) == 0;
}

}  // namespace harvexa::kobj
