#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/kernel_objects/named_mutex.h"
#include "platform/kernel_objects/shared_memory.h"

namespace harvexa {

// Our own mutex beside "ApplicationKDownSharedMemDown": the job writes a whole report under
// it and every reader copies the block under it, so nobody sees half a report.
inline constexpr char kProgressLockName[] = "HarvexaProgressBlockLock";

// The job never waits longer for a reader: a report it cannot write is replaced by the next.
inline constexpr std::uint32_t kReportWriteLockWaitMs = 5;
// The final report has no next one to replace it: side bars would show the job running for
// ever. Only a stopped holder keeps the lock this long, and the window's closing goes on then.
inline constexpr std::uint32_t kFinalReportWriteLockWaitMs = 3000;
// Readers hold the lock for one copy of 780 bytes, so a longer wait only ends on a stopped holder.
inline constexpr std::uint32_t kReportReadLockWaitMs = 250;

// One report of the running job, as it travels in ProgressBlock.
struct ProgressReport {
    std::uint32_t writerPid = 0;
    std::string counterLine;
    std::string currentLine;
    std::string statusLine;
    std::uint32_t percent = 0;   // 0 to 100, or kNoPercent
    std::uint32_t jobState = 0;  // kJobRunning while a job runs
};

// ProgressBlock together with its lock.
class CReportBlock {
public:
    // Creates or opens the block and its lock; a block created now holds JobState 0.
    bool Open();
    void Close();
    bool IsOpen() const { return block_.IsOpen() && lock_.IsOpen(); }

    // The job's side: writes every field (texts cut to their fields). False when the lock
    // was not had within `lockWaitMs` and nothing was written.
    bool Write(const ProgressReport& report, std::uint32_t lockWaitMs);

    // A reader's side: a copy of the block; when its WriterPid is not `ownPid` (a report this
    // process has not read yet), `ownPid` is written into it, all under the lock. Nothing when
    // the lock was not had.
    struct Reading {
        ProgressReport report;
        bool unread = false;
    };
    std::optional<Reading> Read(std::uint32_t ownPid);

    // A copy of the block under the lock, WriterPid left as it is.
    std::optional<ProgressReport> Peek();

private:
    bool Lock(std::uint32_t timeoutMs);
    ProgressReport Copy() const;

    kobj::SharedMemory block_;
    kobj::NamedMutex lock_;
};

}  // namespace harvexa
