#pragma once

// Requests read from the browser on a thread of their own, so that the end of the input is
// seen even while a call runs (the browser kills a host that outlives its input by 2 s).

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "browser_module/host/native_messages.h"

namespace harvexa::host {

class RequestInbox {
public:
    // Starts reading `fd`. Once the input has ended, a call still running after `grace` ends
    // the process.
    RequestInbox(int fd, std::chrono::milliseconds grace);
    RequestInbox(const RequestInbox&) = delete;
    RequestInbox& operator=(const RequestInbox&) = delete;

    // The next message, waiting at most `wait`. Nothing when none came in time; a result with
    // ReadStatus::End once every message has been taken and the input has ended. A message
    // counts as running until Done().
    std::optional<ReadResult> Next(std::chrono::milliseconds wait);
    void Done();

private:
    // Shared with the reading thread, which may still be blocked in read() when the inbox goes.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<ReadResult> messages;
        bool ended = false;
        bool busy = false;
    };

    static void ReadAll(int fd, std::chrono::milliseconds grace, std::shared_ptr<State> state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace harvexa::host
