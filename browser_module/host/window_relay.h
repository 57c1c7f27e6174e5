#pragma once

// The host as the main program's way to the browser's windows: it announces itself with a
// named socket of the per-user namespace; each connection brings one question (a JSON line),
// which goes to the extension as a `window-query` event, and gets the extension's answer back
// as one line, {"browser_pid": <the browser process>, "answer": <the extension's answer>}.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/kernel_objects/named_socket.h"

namespace harvexa::host {

class WindowRelay {
public:
    // `send_event` writes a message to the browser (from the relay's own thread).
    explicit WindowRelay(std::function<bool(const nlohmann::json&)> send_event);
    ~WindowRelay();
    WindowRelay(const WindowRelay&) = delete;
    WindowRelay& operator=(const WindowRelay&) = delete;

    // Announces the host; false when the socket could not be made.
    bool Start();

    // One piece of the extension's answer to a query (`piece` from 1 to `pieces`); the
    // whole answer goes to the asker once the last piece is in. False for an unknown query.
    bool TakePiece(std::int64_t query, int piece, int pieces, const std::string& text);

private:
    struct Pending {
        kobj::FileDescriptor asker;
        std::string answer;
        int pieces_taken = 0;
    };

    void Serve();
    void TakeQuestion(kobj::FileDescriptor asker);

    std::function<bool(const nlohmann::json&)> send_event_;
    kobj::FileDescriptor listening_;
    std::string instance_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::int64_t, Pending> pending_;
    std::int64_t next_query_ = 1;
};

}  // namespace harvexa::host
