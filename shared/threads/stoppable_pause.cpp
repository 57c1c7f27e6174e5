#include "shared/threads/stoppable_pause.h"

#include <condition_variable>
#include <mutex>

namespace harvexa {

bool PauseUnlessStopped(std::stop_token stop, std::chrono::milliseconds duration) {
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    // Nothing but a stop request ends the wait early.
    woken.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace harvexa
