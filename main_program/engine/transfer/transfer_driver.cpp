#include "main_program/engine/transfer/transfer_driver.h"

namespace harvexa {
namespace {

constexpr int kControlPollMilliseconds = 100;

}  // namespace

TransferDriver::TransferDriver(CURL* easy, TransferControl* control, std::chrono::milliseconds stallTimeout)
    : easy_(easy), control_(control), stall_timeout_(stallTimeout) {}

TransferDriver::~TransferDriver() {
    Detach();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

bool TransferDriver::Start() {
    multi_ = curl_multi_init();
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

void TransferDriver::Wait() { curl_multi_poll(multi_, nullptr, 0, kControlPollMilliseconds, nullptr); }

}  // namespace harvexa
