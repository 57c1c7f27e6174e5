/*
 * Runs one libcurl transfer on the multi handle its thread keeps for reuse, or on one of its own
 * when that is already lent. Start comes first, because Step and Wait use the multi handle it sets
 * up; after that Step and Wait alternate until there is a reason to stop. A driver must be
 * destroyed on the thread that started it, since the destructor gives the handle back through a
 * thread-local object.
 */
#include "main_program/engine/transfer/transfer_driver.h"

namespace harvexa {
namespace {

constexpr int kControlPollMilliseconds = 100;

// The multi handle a thread's drivers use one after the other: making one opens a socket pair,
// which a job of many small files would otherwise pay for every file. A driver that starts
// while another of its thread still runs makes its own.
class ThreadMulti {
public:
    ThreadMulti() = default;
    ~ThreadMulti() {
        if (multi_ != nullptr) curl_multi_cleanup(multi_);
    }
    ThreadMulti(const ThreadMulti&) = delete;
    ThreadMulti& operator=(const ThreadMulti&) = delete;

    // Null means already lent or not creatable, and Start then tries to make a handle of its own.
    // lent_ is set only on success, so the next driver can try again after a failed init.
    CURLM* Borrow() {
        if (lent_) return nullptr;
        if (multi_ == nullptr) multi_ = curl_multi_init();
        lent_ = multi_ != nullptr;
        return multi_;
    }
    void GiveBack() { lent_ = false; }

private:
    CURLM* multi_ = nullptr;
    bool lent_ = false;
};

thread_local ThreadMulti thread_multi;

}  // namespace

TransferDriver::TransferDriver(CURL* easy, TransferControl* control, std::chrono::milliseconds stallTimeout)
    : easy_(easy), control_(control), stall_timeout_(stallTimeout) {}

TransferDriver::~TransferDriver() {
    // The easy handle must leave before the multi handle is cleaned up or lent to the next driver.
    Detach();
    if (multi_ == nullptr) return;
    if (own_multi_) {
        curl_multi_cleanup(multi_);
    } else {
        thread_multi.GiveBack();
    }
}

bool TransferDriver::Start() {
    multi_ = thread_multi.Borrow();
    if (multi_ == nullptr) {
        multi_ = curl_multi_init();
        own_multi_ = true;
    }
    if (multi_ == nullptr || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
        finished_ = true;
        result_ = CURLE_OUT_OF_MEMORY;
        return false;
    }
    attached_ = true;
    NoteActivity();
    return true;
}

void TransferDriver::Detach() {
    if (attached_) curl_multi_remove_handle(multi_, easy_);
    attached_ = false;
}

TransferDriver::Stop TransferDriver::Step() {
    if (finished_) return Stop::Finished;
    if (control_ != nullptr) {
        if (control_->AbortRequested()) return Stop::Aborted;
        if (control_->IsPaused()) {
            if (!control_->PassGate()) return Stop::Aborted;
            // Restarts the stall clock once the gate opens; otherwise a pause longer than the
            // time-out would count as a stall.
            NoteActivity();
        }
    }
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
        finished_ = true;
        result_ = CURLE_OUT_OF_MEMORY;
        return Stop::Finished;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
            finished_ = true;
            result_ = message->data.result;
        }
    }
    if (finished_) return Stop::Finished;
    if (control_ != nullptr && control_->AbortRequested()) return Stop::Aborted;
    return Stop::Condition;
}

// Socket activity ends the wait early; without it, 100 ms is the longest that an abort or pause
// request goes unseen here.
void TransferDriver::Wait() { curl_multi_poll(multi_, nullptr, 0, kControlPollMilliseconds, nullptr); }

}  // namespace harvexa
