/*
 * Moves one whole job report between a local struct and a named shared block, holding a named
 * mutex around each copy. Write fills the block for the job, Read copies it and stamps the
 * reader's pid into it, and Peek copies it without a stamp. Open must succeed first: the three
 * calls return failure while either object is closed.
 */
#include "shared/progress_channel/report_block.h"

#include "shared/channels/blocks.h"
#include "shared/channels/field_text.h"
#include "shared/channels/object_names.h"

namespace harvexa {

bool CReportBlock::Open() {
    // A lock that fails to open takes the already opened block down with it, so a failed Open
    // leaves neither behind.
    if (!block_.Open(kProgressBlockName, sizeof(ProgressBlock)) || !lock_.Open(kProgressLockName)) {
        Close();
        return false;
    }
    return true;
}

void CReportBlock::Close() {
    lock_.Close();
    block_.Close();
}

bool CReportBlock::Lock(std::uint32_t timeoutMs) {
    const kobj::LockResult result = lock_.Lock(timeoutMs);
    // A holder that died mid-copy only read or wrote a copy of its own, or its report is
    // overwritten whole by the next one.
    return result == kobj::LockResult::Obtained || result == kobj::LockResult::Abandoned;
}

// Takes no lock itself: callers hold it around this call. The texts become strings of their own,
// so the result outlives the lock.
ProgressReport CReportBlock::Copy() const {
    const auto& block = *static_cast<const ProgressBlock*>(block_.Data());
    ProgressReport report;
    report.writerPid = block.WriterPid;
    report.counterLine = ReadField(block.CounterLine);
    report.currentLine = ReadField(block.CurrentLine);
    report.statusLine = ReadField(block.StatusLine);
    report.percent = block.Percent;
    report.jobState = block.JobState;
    return report;
}

bool CReportBlock::Write(const ProgressReport& report, std::uint32_t lockWaitMs) {
    if (!IsOpen() || !Lock(lockWaitMs)) return false;
    auto& block = *static_cast<ProgressBlock*>(block_.Data());
    CopyToField(block.CounterLine, report.counterLine);
    CopyToField(block.CurrentLine, report.currentLine);
    CopyToField(block.StatusLine, report.statusLine);
    block.WriterPid = report.writerPid;
    block.Percent = report.percent;
    block.JobState = report.jobState;
    lock_.Unlock();
    return true;
}

std::optional<CReportBlock::Reading> CReportBlock::Read(std::uint32_t ownPid) {
    if (!IsOpen() || !Lock(kReportReadLockWaitMs)) return std::nullopt;
    Reading reading{Copy(), false};
    // With own pid 42, a block holding 17 is unread and becomes 42; the next Read with 42 finds it
    // read.
    if (reading.report.writerPid != ownPid) {
        reading.unread = true;
        static_cast<ProgressBlock*>(block_.Data())->WriterPid = ownPid;
    }
    lock_.Unlock();
    return reading;
}

std::optional<ProgressReport> CReportBlock::Peek() {
    if (!IsOpen() || !Lock(kReportReadLockWaitMs)) return std::nullopt;
    ProgressReport report = Copy();
    lock_.Unlock();
    return report;
}

}  // namespace harvexa
