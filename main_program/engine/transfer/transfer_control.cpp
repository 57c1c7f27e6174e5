/*
 * Changes the pause and abort flags under one mutex and wakes the worker waiting at the gate.
 */
#include "main_program/engine/transfer/transfer_control.h"

namespace harvexa {

void TransferControl::Reset() {
    std::lock_guard lock(gate_mutex_);
    skip_.store(false);
    abort_.store(false);
    paused_.store(false);
    gate_.notify_all();
}

void TransferControl::RequestAbort() {
    // Without the lock the flag could change between the waiter's test and its sleep, and the
    // wake-up would be lost.
    std::lock_guard lock(gate_mutex_);
    abort_.store(true);
    gate_.notify_all();
}

void TransferControl::Pause() {
    std::lock_guard lock(gate_mutex_);
    paused_.store(true);
}

void TransferControl::Resume() {
    std::lock_guard lock(gate_mutex_);
    paused_.store(false);
    gate_.notify_all();
}

bool TransferControl::WaitWhilePaused() {
    std::unique_lock lock(gate_mutex_);
    gate_.wait(lock, [this] { return !paused_.load() || abort_.load(); });
    // Abort wins even when the job was resumed as well.
    return !abort_.load();
}

}  // namespace harvexa
