#pragma once

#include <chrono>

#include <curl/curl.h>

#include "main_program/engine/transfer/transfer_control.h"

namespace harvexa {

// Runs one libcurl easy handle on a multi handle of its own (the thread's, reused), so that the worker can look at
// the job's requests between socket events: abort ends the transfer within a tenth of a
// second, pause holds it (no callback runs, nothing is read) until resumed, and a server that
// sends nothing for the stall time-out is noticed. Time spent paused is not stall time.
class TransferDriver {
public:
    enum class Stop { Finished, Condition, Aborted, Stalled };

    TransferDriver(CURL* easy, TransferControl* control, std::chrono::milliseconds stallTimeout);
    ~TransferDriver();
    TransferDriver(const TransferDriver&) = delete;
    TransferDriver& operator=(const TransferDriver&) = delete;

    bool Start();

    // Drives the transfer until it finishes, `condition()` holds, abort is requested or it stalls.
    template <typename Condition>
    Stop RunUntil(Condition condition) {
        for (;;) {
            if (const auto stop = Step(); stop != Stop::Condition) return stop;
            if (condition()) return Stop::Condition;
            if (Stalled()) return Stop::Stalled;
            Wait();
        }
    }
    Stop RunToEnd() {
        return RunUntil([] { return false; });
    }

    // Called from the transfer's callbacks whenever bytes arrive.
    void NoteActivity() { last_activity_ = std::chrono::steady_clock::now(); }

    bool Finished() const { return finished_; }
    CURLcode Result() const { return result_; }

    // Detaches the easy handle; an unfinished transfer loses its connection.
    void Detach();

private:
    // Stop::Condition means "still running".
    Stop Step();
    bool Stalled() const { return std::chrono::steady_clock::now() - last_activity_ > stall_timeout_; }
    void Wait();

    CURL* easy_;
    CURLM* multi_ = nullptr;
    bool own_multi_ = false;  // else the thread's, given back at the end
    TransferControl* control_;
    std::chrono::milliseconds stall_timeout_;
    std::chrono::steady_clock::time_point last_activity_;
    bool attached_ = false;
    bool finished_ = false;
    CURLcode result_ = CURLE_OK;
};

}  // namespace harvexa
