#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace harvexa {

// The job-wide skip, abort and pause requests. The job owns one; buttons and the progress
// channel set them from their threads, the transfer reads them on the worker thread.
// The worker stops at PassGate while paused: every transfer callback passes it, so a paused
// transfer stays paused even when the server sends nothing.
class TransferControl {
public:
    // Clears all three requests, as at the start of a job.
    void Reset();

    void RequestSkip() { skip_.store(true, std::memory_order_release); }
    void ClearSkip() { skip_.store(false, std::memory_order_release); }
    bool SkipRequested() const { return skip_.load(std::memory_order_acquire); }
    // True once per request: the caller acts on the skip and the request is gone.
    bool TakeSkip() {
        return skip_.load(std::memory_order_relaxed) && skip_.exchange(false, std::memory_order_acq_rel);
    }

    // Abort also releases a worker held at the gate.
    void RequestAbort();
    bool AbortRequested() const { return abort_.load(std::memory_order_acquire); }

    void Pause();
    void Resume();
    bool IsPaused() const { return paused_.load(std::memory_order_acquire); }

    // Returns at once when not paused; otherwise waits until resumed or aborted.
    // False when the job is aborted.
    bool PassGate() {
        if (!paused_.load(std::memory_order_acquire)) return !AbortRequested();
        return WaitWhilePaused();
    }

private:
    bool WaitWhilePaused();

    std::atomic<bool> skip_{false};
    std::atomic<bool> abort_{false};
    std::atomic<bool> paused_{false};
    std::mutex gate_mutex_;
    std::condition_variable gate_;
};

}  // namespace harvexa
