/*
 * Connects a side bar to a running job through two shared blocks and a set of named events.
 * Reports come in by waiting on the report event and then copying the report block; commands go
 * out by filling the command block under its mutex and then setting the command event. Everything
 * depends on AttachChannel having opened all objects: attached_ gates every wait and send, and
 * DetachChannel clears it before closing them.
 */
#include "shared/progress_channel/side_bar_channel.h"

#include <unistd.h>

#include "shared/channels/blocks.h"
#include "shared/channels/object_names.h"

namespace harvexa {

bool CSideBarChannel::AttachChannel() {
    DetachChannel();
    own_pid_ = static_cast<std::uint32_t>(getpid());
    // The chain stops at the first object that cannot be had, and DetachChannel then closes those
    // opened before it.
    attached_ = command_block_.Open(kCommandBlockName, sizeof(CommandBlock)) && command_mutex_.Open(kCommandMutexName) &&
                command_event_.Open(kCommandEventName) && report_block_.Open() && report_event_.Open(kProgressEventName) &&
                error_event_.Open(kJobErrorEventName) && export_event_.Open(kExportLinksEventName) &&
                show_event_.Open(kShowWindowEventName) && hide_event_.Open(kHideWindowEventName);
    if (!attached_) DetachChannel();
    return attached_;
}

void CSideBarChannel::DetachChannel() {
    attached_ = false;
    hide_event_.Close();
    show_event_.Close();
    export_event_.Close();
    error_event_.Close();
    report_event_.Close();
    report_block_.Close();
    command_event_.Close();
    command_mutex_.Close();
    command_block_.Close();
}

ReportWaitResult CSideBarChannel::WaitForReport(std::uint32_t timeoutMs) {
    if (!attached_) return {};
    const kobj::WaitResult wait = report_event_.Wait(timeoutMs);
    if (wait == kobj::WaitResult::Failed) return {};
    // A timeout still hands out the block's contents, through Peek so that the report stays unread
    // for a later Read.
    if (wait == kobj::WaitResult::TimedOut) {
        std::optional<ProgressReport> report = report_block_.Peek();
        if (!report) return {};
        return {ReportWait::NoSignal, std::move(*report)};
    }
    // Read comes before Set, so the pid is already stamped when another side bar of this process
    // wakes, and that one gets AlreadyRead.
    std::optional<CReportBlock::Reading> reading = report_block_.Read(own_pid_);
    // Passed on whatever was found, so that side bars of other processes are not starved.
    report_event_.Set();
    if (!reading) return {};
    return {reading->unread ? ReportWait::NewReport : ReportWait::AlreadyRead, std::move(reading->report)};
}

bool CSideBarChannel::JobRunning() {
    if (!attached_) return false;
    const std::optional<ProgressReport> report = report_block_.Peek();
    return report && report->jobState == kJobRunning;
}

std::optional<CommandFlags> CSideBarChannel::SendCommand(Command command) {
    if (!JobRunning()) return std::nullopt;
    const kobj::LockResult lock = command_mutex_.Lock(kobj::kInfinite);
    if (lock != kobj::LockResult::Obtained && lock != kobj::LockResult::Abandoned) return std::nullopt;
    void* block = command_block_.Data();
    // All flags start at 0, so a command also clears the other two: a skip sent while PauseFlag is
    // 1 writes it back to 0. The toggle reads the flag under the mutex, so two toggles in a row
    // give 1 and then 0 instead of both writing 1.
    CommandFlags flags;
    switch (command) {
        case Command::Abort: flags.abort = 1; break;
        case Command::Skip: flags.skip = 1; break;
        case Command::PauseToggle: flags.pause = ReadCommandFlags(block).pause == 0 ? 1 : 0; break;
    }
    CommandWord(block, offsetof(CommandBlock, SenderPid)).store(own_pid_);
    WriteCommandFlags(block, flags);
    // Set only after the block is filled, so that a listener woken by it finds the sender and
    // flags in place.
    command_event_.Set();
    command_mutex_.Unlock();
    return flags;
}

bool CSideBarChannel::SendAbort() { return SendCommand(Command::Abort).has_value(); }

bool CSideBarChannel::SendSkip() { return SendCommand(Command::Skip).has_value(); }

// An empty result means nothing was sent, while false means a command was sent that cleared the
// pause.
std::optional<bool> CSideBarChannel::SendPauseToggle() {
    const std::optional<CommandFlags> flags = SendCommand(Command::PauseToggle);
    if (!flags) return std::nullopt;
    return flags->pause != 0;
}

bool CSideBarChannel::RequestExport() { return attached_ && export_event_.Set(); }

bool CSideBarChannel::RequestShowWindow() { return attached_ && show_event_.Set(); }

bool CSideBarChannel::WaitForJobError(std::uint32_t timeoutMs) {
    return attached_ && error_event_.Wait(timeoutMs) == kobj::WaitResult::Signalled;
}

bool CSideBarChannel::PassOnJobError() { return attached_ && error_event_.Set(); }

}  // namespace harvexa
