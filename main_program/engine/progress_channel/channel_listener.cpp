/*
 * Serves the owner's side of the channel by turning what other processes put into the shared
 * blocks into calls on the job. Listen alternates between a bounded wait for an appended entry and
 * one for a command, so neither starves the other. Both helpers return false only after an abort,
 * which ends the loop; a timeout returns true.
 */
#include "main_program/engine/progress_channel/progress_channel.h"

#include "shared/channels/blocks.h"
#include "shared/channels/field_text.h"
#include "shared/progress_channel/command_block.h"

namespace harvexa {

void CProgressChannel::Listen(IChannelJob& job, std::stop_token stop) {
    if (!owner_ || !append_block_.IsOpen() || !command_block_.IsOpen()) return;
    while (!stop.stop_requested()) {
        if (!TakeAppendedEntry(job, stop)) return;
        if (stop.stop_requested()) return;
        if (!TakeCommand(job, stop)) return;
    }
}

bool CProgressChannel::TakeAppendedEntry(IChannelJob& job, const std::stop_token& stop) {
    if (entry_ready_.Wait(kEntryReadyWaitMs, stop) != kobj::WaitResult::Signalled) return true;
    const kobj::LockResult lock = append_lock_.Lock(kEntryTakenWaitMs);
    // An abandoned lock is held all the same, so it is used and released like any other.
    if (lock != kobj::LockResult::Obtained && lock != kobj::LockResult::Abandoned) return true;
    // The block is copied so that the lock is free again before the job is called.
    const AppendBlock entry = *static_cast<const AppendBlock*>(append_block_.Data());
    append_lock_.Unlock();
    if (entry.CancelJob != 0) {
        job.Abort();
        return false;
    }
    job.AppendEntry(ReadField(entry.EntryUrl), ReadField(entry.EntryPath), ReadField(entry.EntryReferer), entry.EntrySize);
    // Set after the append, because the sender counts the entry as handed over on this signal.
    entry_taken_.Set();
    return true;
}

bool CProgressChannel::TakeCommand(IChannelJob& job, const std::stop_token& stop) {
    if (command_event_.Wait(kCommandWaitMs, stop) != kobj::WaitResult::Signalled) return true;
    void* block = command_block_.Data();
    const CommandFlags flags = ReadCommandFlags(block);
    // With several flags set, abort wins over pause, and pause over skip.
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
        // Requested before the Resume below, so a paused transfer finds the skip as soon as it is
        // let go.
        job.Skip();
    }
    // A resume, or a skip, which also lets a paused job go on.
    CommandWord(block, offsetof(CommandBlock, PauseFlag)).store(0);
    job.Resume();
    return true;
}

}  // namespace harvexa
