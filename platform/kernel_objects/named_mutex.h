#pragma once

#include <pthread.h>

#include <cstdint>
#include <string_view>

#include "platform/kernel_objects/held_object.h"
#include "platform/kernel_objects/timeout.h"

namespace harvexa::kobj {

enum class LockResult {
    Obtained,
    Abandoned,  // obtained, but its previous owner died holding it: what it guarded may be half-written
    TimedOut,
    Failed,
};

// A named mutex in the user's namespace. As on the original platform it is owned by a thread,
// may be locked again by its owner (each Lock needs its Unlock) and is released when its owner
// thread or process dies. Lock and Unlock may be called from any number of threads at once;
// Open and Close not concurrently with anything else on the same instance, and not while
// another thread holds the mutex through this instance.
class NamedMutex {
public:
    NamedMutex() = default;
    ~NamedMutex() { Close(); }
    NamedMutex(NamedMutex&&) noexcept = default;
    NamedMutex& operator=(NamedMutex&& other) noexcept;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Creates the mutex (unowned), or opens it when another holder has it; Created() tells which.
    bool Open(std::string_view name);
    // Releases every hold the calling thread has on it, then lets go of the object.
    void Close();

    bool IsOpen() const { return object_.IsOpen(); }
    bool Created() const { return object_.Created(); }

    // Waits up to `timeout_ms` (kInfinite: no limit, 0: only try). Failed when not open.
    LockResult Lock(std::uint32_t timeout_ms);
    // False when the calling thread does not own the mutex.
    bool Unlock();

private:
    pthread_mutex_t* Mutex() const { return static_cast<pthread_mutex_t*>(object_.Data()); }

    HeldObject object_;
};

}  // namespace harvexa::kobj
