/*
 * Bodies run on jthreads that first block on one mutex-guarded flag, so the owner can create a
 * whole set before any starts.
 */
#include "shared/threads/gated_threads.h"

#include <system_error>

namespace harvexa {

CGatedThreads::~CGatedThreads() { StopAll(); }

bool CGatedThreads::Add(Body body) {
    try {
        threads_.emplace_back([this, body = std::move(body)](std::stop_token stop) {
            WaitAtGate();
            if (!stop.stop_requested()) body(stop);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CGatedThreads::OpenGate() {
    std::lock_guard lock(mutex_);
    open_ = true;
    gate_.notify_all();
}

void CGatedThreads::WaitAtGate() {
    std::unique_lock lock(mutex_);
    gate_.wait(lock, [this] { return open_; });
}

void CGatedThreads::StopAll() {
    for (std::jthread& thread : threads_) thread.request_stop();
    // The stop requests are already out, so a held thread released here skips its body; without
    // opening the gate its join would never return.
    OpenGate();
    for (std::jthread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    threads_.clear();
    std::lock_guard lock(mutex_);
    open_ = false;
}

}  // namespace harvexa
