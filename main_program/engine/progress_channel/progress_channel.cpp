/*
 * Links download processes through named shared blocks, locks and events. The process that creates
 * the append block becomes the owner, which publishes reports and takes requests; one that finds
 * the block already there is a sender and hands its entries over. OpenChannel must come first, as
 * it sets owner_, on which the other calls depend. An entry is written under append_lock_,
 * announced with entry_ready_ and confirmed by the owner with entry_taken_.
 */
#include "main_program/engine/progress_channel/progress_channel.h"

#include <unistd.h>

#include <limits>

#include "shared/channels/blocks.h"
#include "shared/channels/field_text.h"
#include "shared/channels/object_names.h"

namespace harvexa {

namespace {

bool Obtained(kobj::LockResult result) {
    // Abandoned means that the previous holder ended without unlocking; the lock now belongs to
    // the caller and must be released as usual.
    return result == kobj::LockResult::Obtained || result == kobj::LockResult::Abandoned;
}

// The blocks' size fields are 32-bit: a size they cannot hold travels as 0, "not known".
std::uint32_t BlockSize(std::uint64_t size) {
    // 4294967295 still fits; 4294967296 becomes 0 instead of being cut to its low 32 bits.
    return size <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(size) : 0;
}

}  // namespace

bool CProgressChannel::OpenChannel() {
    // Reopening starts from a closed channel, so no object or role of an earlier opening remains.
    CloseChannel();
    pid_ = static_cast<std::uint32_t>(getpid());
    opened_at_ = std::chrono::steady_clock::now();
    if (!append_block_.Open(kAppendBlockName, sizeof(AppendBlock))) {
        // Without the block there is nobody to hand entries to, so this process acts as the owner;
        // the remaining objects stay closed.
        owner_ = true;
        return false;
    }
    // Creating the block decides the role, so of several processes starting together just one
    // becomes the owner.
    owner_ = append_block_.Created();
    bool complete = OpenAppendSide();
    if (owner_) complete = OpenOwnerSide() && complete;
    return complete;
}

bool CProgressChannel::OpenAppendSide() {
    // Open stands to the left of `complete` in the lines below, so a failure does not keep the
    // later objects from being opened.
    bool complete = append_lock_.Open(kAppendLockName);
    // Only senders use this mutex, so the owner leaves it closed.
    if (!owner_) complete = senders_mutex_.Open(kAppendMutexName) && complete;
    complete = entry_ready_.Open(kEntryReadyEventName) && complete;
    return entry_taken_.Open(kEntryTakenEventName) && complete;
}

bool CProgressChannel::OpenOwnerSide() {
    bool complete = report_block_.Open();
    complete = report_event_.Open(kProgressEventName) && complete;
    complete = error_event_.Open(kJobErrorEventName) && complete;
    complete = command_block_.Open(kCommandBlockName, sizeof(CommandBlock)) && complete;
    complete = command_event_.Open(kCommandEventName) && complete;
    complete = export_event_.Open(kExportLinksEventName) && complete;
    complete = show_event_.Open(kShowWindowEventName) && complete;
    return hide_event_.Open(kHideWindowEventName) && complete;
}

std::size_t CProgressChannel::HandOverEntries(const std::vector<HandOverEntry>& entries) {
    if (owner_ || !append_block_.IsOpen() || !senders_mutex_.IsOpen() || !entry_ready_.IsOpen() ||
        !entry_taken_.IsOpen()) {
        return 0;
    }
    std::size_t acknowledged = 0;
    for (const HandOverEntry& entry : entries) {
        // A text too long for its field would arrive cut off, so the entry is left out and not
        // counted.
        if (!FitsField(entry.url, kEntryFieldSize) || !FitsField(entry.localPath, kEntryFieldSize) ||
            !FitsField(entry.referer, kEntryFieldSize)) {
            continue;
        }
        // Held from the writing to the acknowledgement, so that no other sender can overwrite the
        // block or take this entry's confirmation.
        if (!Obtained(senders_mutex_.Lock(kFreeUpWaitMs))) continue;
        // An acknowledgement that came after its sender stopped waiting is not ours.
        entry_taken_.Wait(0);
        if (SendEntry(entry)) {
            entry_ready_.Set();
            // Only confirmed entries count: of 5 entries, one too long and one unanswered give 3.
            if (entry_taken_.Wait(kEntryTakenWaitMs) == kobj::WaitResult::Signalled) ++acknowledged;
        }
        senders_mutex_.Unlock();
    }
    return acknowledged;
}

bool CProgressChannel::SendEntry(const HandOverEntry& entry) {
    if (!Obtained(append_lock_.Lock(kEntryTakenWaitMs))) return false;
    auto& block = *static_cast<AppendBlock*>(append_block_.Data());
    block.SenderPid = pid_;
    CopyToField(block.EntryUrl, entry.url);
    CopyToField(block.EntryPath, entry.localPath);
    CopyToField(block.EntryReferer, entry.referer);
    block.EntryUrlLength = static_cast<std::uint32_t>(entry.url.size());
    block.EntryPathLength = static_cast<std::uint32_t>(entry.localPath.size());
    // The owner takes a nonzero value as an order to abort its job, so whatever the block held
    // before must be cleared.
    block.CancelJob = 0;
    block.EntrySize = BlockSize(entry.size);
    append_lock_.Unlock();
    return true;
}

void CProgressChannel::PublishProgress(std::string_view currentText, std::string_view statusText, int percent, bool final,
                                       FileCounter counter) {
    if (!owner_ || !report_block_.IsOpen()) return;
    ProgressReport report;
    report.writerPid = pid_;
    // The final report replaces the counter with the done text and carries job state 0.
    report.counterLine = final ? std::string(kDoneText) : CounterText(counter);
    report.currentLine = currentText;
    report.statusLine = statusText;
    // Negative means that no percentage is known; cast directly, -1 would arrive as 4294967295.
    report.percent = percent < 0 ? kNoPercent : static_cast<std::uint32_t>(percent);
    report.jobState = final ? 0 : kJobRunning;
    // Readers are woken only after a successful write. A report that cannot get the lock in time
    // is dropped, and the final one has a wait limit of its own.
    if (report_block_.Write(report, final ? kFinalReportWriteLockWaitMs : kReportWriteLockWaitMs)) report_event_.Set();
}

void CProgressChannel::SignalJobErrors() {
    if (owner_) error_event_.Set();
}

bool CProgressChannel::TakeExportRequest(std::uint32_t timeoutMs, const std::stop_token& stop) {
    if (!owner_ || export_event_.Wait(timeoutMs, stop) != kobj::WaitResult::Signalled) return false;
    // A request that comes sooner than kExportHoldOff after OpenChannel is answered with false.
    // The steady clock keeps this span independent of changes to the system time.
    return std::chrono::steady_clock::now() - opened_at_ >= kExportHoldOff;
}

bool CProgressChannel::TakeShowRequest(std::uint32_t timeoutMs, const std::stop_token& stop) {
    return owner_ && show_event_.Wait(timeoutMs, stop) == kobj::WaitResult::Signalled;
}

bool CProgressChannel::TakeHideRequest(std::uint32_t timeoutMs, const std::stop_token& stop) {
    return owner_ && hide_event_.Wait(timeoutMs, stop) == kobj::WaitResult::Signalled;
}

void CProgressChannel::CloseChannel() {
    hide_event_.Close();
    show_event_.Close();
    export_event_.Close();
    command_event_.Close();
    command_block_.Close();
    error_event_.Close();
    report_event_.Close();
    report_block_.Close();
    entry_taken_.Close();
    entry_ready_.Close();
    senders_mutex_.Close();
    append_lock_.Close();
    append_block_.Close();
    // With the role cleared, reports are dropped and requests answered with false until the
    // channel is opened again.
    owner_ = false;
}

}  // namespace harvexa
