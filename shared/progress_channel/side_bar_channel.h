#pragma once

#include <cstdint>
#include <optional>

#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/kernel_objects/named_mutex.h"
#include "platform/kernel_objects/shared_memory.h"
#include "shared/progress_channel/command_block.h"
#include "shared/progress_channel/report_block.h"

namespace harvexa {

// What one wait for a report found.
enum class ReportWait {
    NewReport,    // a report this process had not read: it is now marked read by this process
    AlreadyRead,  // the signal came, but this process (another side bar of it) read the report already
    NoSignal,     // no report within the wait
    Failed,       // not attached, or the block's lock could not be had
};

struct ReportWaitResult {
    ReportWait kind = ReportWait::Failed;
    // The block as found; with AlreadyRead it is the report the other side bar of this
    // process read, and with NoSignal the last report of any job.
    ProgressReport report;
};

// A side bar's end of the progress and command channel: reads the running job's reports,
// sends abort, skip and pause toggles, and asks the job's window to export or to come to
// the front. Attach and Detach must not run concurrently with anything else on the object;
// everything else may be called from any thread.
class CSideBarChannel {
public:
    CSideBarChannel() = default;
    ~CSideBarChannel() { DetachChannel(); }
    CSideBarChannel(const CSideBarChannel&) = delete;
    CSideBarChannel& operator=(const CSideBarChannel&) = delete;

    // Creates or opens every object a side bar uses. False (and nothing left open) when one
    // cannot be had.
    bool AttachChannel();
    void DetachChannel();
    bool IsAttached() const { return attached_; }
    std::uint32_t OwnPid() const { return own_pid_; }

    // Waits up to `timeoutMs` for "ApplicationKDownDoneDown". A signal is passed on at once so
    // that a side bar in another process wakes as well.
    ReportWaitResult WaitForReport(std::uint32_t timeoutMs);

    // JobState is kJobRunning. False also when not attached.
    bool JobRunning();

    // Commands are sent only while a job runs; each waits for the side bars' mutex without a
    // time limit (a side bar that died holding it releases it). True when sent.
    bool SendAbort();
    bool SendSkip();
    // Sends the negation of the PauseFlag found in the block; the new flag when sent.
    std::optional<bool> SendPauseToggle();

    // Ask the owner's window, whether or not a job runs; nothing is waited for.
    bool RequestExport();
    bool RequestShowWindow();

    // "ApplicationKDownDoneError": the job ended with failures. Taking the signal consumes it;
    // PassOnJobError sets it again for the other side bars.
    bool WaitForJobError(std::uint32_t timeoutMs);
    bool PassOnJobError();

private:
    enum class Command { Abort, Skip, PauseToggle };
    // The flags written, when sent.
    std::optional<CommandFlags> SendCommand(Command command);

    bool attached_ = false;
    std::uint32_t own_pid_ = 0;
    kobj::SharedMemory command_block_;
    kobj::NamedMutex command_mutex_;
    kobj::AutoResetEvent command_event_;
    CReportBlock report_block_;
    kobj::AutoResetEvent report_event_;
    kobj::AutoResetEvent error_event_;
    kobj::AutoResetEvent export_event_;
    kobj::AutoResetEvent show_event_;
    kobj::AutoResetEvent hide_event_;
};

}  // namespace harvexa
