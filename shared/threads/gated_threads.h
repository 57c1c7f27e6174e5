#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace harvexa {

// A set of threads (a job's, a side-bar control's watchers). Each is created held at a gate
// ("created suspended") and runs once the owner opens it ("resumed"); each body gets a stop
// token to watch.
class CGatedThreads {
public:
    using Body = std::function<void(std::stop_token)>;

    CGatedThreads() = default;
    // Stops and joins every thread.
    ~CGatedThreads();
    CGatedThreads(const CGatedThreads&) = delete;
    CGatedThreads& operator=(const CGatedThreads&) = delete;

    // Creates a thread that waits at the gate; false when the system refused the thread.
    bool Add(Body body);
    void OpenGate();
    // Asks every thread to stop (a thread still at the gate never runs its body) and
    // waits for them; the gate is closed again for threads added later. Never from one of
    // these threads.
    void StopAll();

private:
    void WaitAtGate();

    std::mutex mutex_;
    std::condition_variable gate_;
    bool open_ = false;
    std::vector<std::jthread> threads_;
};

}  // namespace harvexa
