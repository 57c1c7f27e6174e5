#include "main_program/engine/progress_channel/progress_channel.h"

#include "shared/channels/blocks.h"
#include "shared/channels/field_text.h"
#include "shared/progress_channel/command_block.h"

namespace harvexa {

bool CProgressChannel::CreateListener(IChannelJob& job) {
    if (!owner_ || listener_.joinable() || !append_block_.IsOpen() || !command_block_.IsOpen()) return false;
    {
        std::lock_guard lock(gate_mutex_);
        gate_open_ = false;
    }
    stop_listener_ = false;
    listener_ = std::thread(&CProgressChannel::RunListener, this, &job);
    return true;
}

void CProgressChannel::ResumeListener() {
    {
        std::lock_guard lock(gate_mutex_);
        gate_open_ = true;
    }
    gate_.notify_all();
}

void CProgressChannel::StopListener() {
    if (!listener_.joinable()) return;
    // The listener looks at the flag at least every 60 ms; an entry it is appending is finished first.
    stop_listener_ = true;
    ResumeListener();
    listener_.join();
}

void CProgressChannel::RunListener(IChannelJob* job) {
    {
        std::unique_lock lock(gate_mutex_);
        gate_.wait(lock, [this] { return gate_open_; });
    }
    while (!stop_listener_) {
        if (!TakeAppendedEntry(*job)) return;
        if (stop_listener_) return;
        if (!TakeCommand(*job)) return;
    }
}

bool CProgressChannel::TakeAppendedEntry(IChannelJob& job) {
    if (entry_ready_.Wait(kEntryReadyWaitMs) != kobj::WaitResult::Signalled) return true;
    const kobj::LockResult lock = append_lock_.Lock(kEntryTakenWaitMs);
    if (lock != kobj::LockResult::Obtained && lock != kobj::LockResult::Abandoned) return true;
    const AppendBlock entry = *static_cast<const AppendBlock*>(append_block_.Data());
    append_lock_.Unlock();
    if (entry.CancelJob != 0) {
        job.Abort();
        return false;
    }
    listener_busy_ = true;
    job.AppendEntry(ReadField(entry.EntryUrl), ReadField(entry.EntryPath), ReadField(entry.EntryReferer), entry.EntrySize);
    listener_busy_ = false;
    entry_taken_.Set();
    return true;
}

bool CProgressChannel::TakeCommand(IChannelJob& job) {
    if (command_event_.Wait(kCommandWaitMs) != kobj::WaitResult::Signalled) return true;
    void* block = command_block_.Data();
    const CommandFlags flags = ReadCommandFlags(block);
    if (flags.abort != 0) {
        job.Abort();
        WriteCommandFlags(block, {});
        return false;
    }
    if (flags.pause != 0) {
        // PauseFlag stays: it is the pause state the side bars toggle.
        CommandWord(block, offsetof(CommandBlock, AbortFlag)).store(0);
        CommandWord(block, offsetof(CommandBlock, SkipFlag)).store(0);
        job.Pause();
        return true;
    }
    if (flags.skip != 0) {
        WriteCommandFlags(block, {});
        job.Skip();
    }
    // A resume, or a skip, which also lets a paused job go on.
    CommandWord(block, offsetof(CommandBlock, PauseFlag)).store(0);
    job.Resume();
    return true;
}

}  // namespace harvexa
