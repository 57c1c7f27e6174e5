/*
 * Queues messages from a reading thread for one consumer that alternates Next and Done. Both sides
 * share a State under its mutex; once input ends, the reader waits for the queue to drain and for
 * Done, or exits the process.
 */
#include "browser_module/host/request_inbox.h"

#include <thread>

#include <unistd.h>

namespace harvexa::host {

RequestInbox::RequestInbox(int fd, std::chrono::milliseconds grace) {
    // The detached thread holds its own share of the state, so it can outlive the inbox.
    std::thread(ReadAll, fd, grace, state_).detach();
}

void RequestInbox::ReadAll(int fd, std::chrono::milliseconds grace, std::shared_ptr<State> state) {
    for (;;) {
        ReadResult result = ReadMessage(fd);
        const bool last = result.status != ReadStatus::Message;
        {
            std::lock_guard lock(state->mutex);
            // Truncated and oversized messages are queued too, so the consumer can report them,
            // and then reading stops.
            if (result.status != ReadStatus::End) state->messages.push_back(std::move(result));
            state->ended = last;
        }
        state->changed.notify_all();
        if (last) break;
    }
    // Whatever was received before the end still runs, within the grace period.
    std::unique_lock lock(state->mutex);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    // The deadline is fixed, so wakeups do not extend it. _exit works even while another thread is
    // stuck in a call.
    if (!state->changed.wait_until(lock, deadline, [&] { return state->messages.empty() && !state->busy; })) _exit(0);
}

std::optional<ReadResult> RequestInbox::Next(std::chrono::milliseconds wait) {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    if (!state.changed.wait_for(lock, wait, [&] { return !state.messages.empty() || state.ended; })) return std::nullopt;
    if (state.messages.empty()) return ReadResult{};
    ReadResult result = std::move(state.messages.front());
    state.messages.pop_front();
    // Set under the same lock as the removal, so the reader cannot see an empty queue and an idle
    // consumer in between.
    state.busy = true;
    return result;
}

void RequestInbox::Done() {
    {
        std::lock_guard lock(state_->mutex);
        state_->busy = false;
    }
    state_->changed.notify_all();
}

}  // namespace harvexa::host
