#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "main_program/engine/progress_channel/channel_job.h"
#include "main_program/engine/progress_channel/report_texts.h"
#include "platform/kernel_objects/auto_reset_event.h"
#include "platform/kernel_objects/named_mutex.h"
#include "platform/kernel_objects/shared_memory.h"
#include "shared/progress_channel/report_block.h"

namespace harvexa {

// Our own mutex beside "ApplicationKDownSharedMemUp": a sender writes an entry and the
// owner's listener copies it out under it, so an entry written after a slow receiver's
// 250 ms is never read half old, half new.
inline constexpr char kAppendLockName[] = "HarvexaAppendBlockLock";

// One queue entry as it is handed over to the owner's job.
struct HandOverEntry {
    std::string url;
    std::string localPath;
    std::string referer;
    std::uint64_t size = 0;  // 0 when not known
};

// A download window's end of the progress and command channel. The first window of all
// processes to open the channel owns it: its job takes entries handed over by later
// windows, publishes its reports to the side bars and obeys their commands. Every member
// but OpenChannel and CloseChannel may be called from any thread.
class CProgressChannel {
public:
    static constexpr std::uint32_t kFreeUpWaitMs = 100;
    static constexpr std::uint32_t kEntryTakenWaitMs = 250;
    static constexpr std::uint32_t kEntryReadyWaitMs = 10;
    static constexpr std::uint32_t kCommandWaitMs = 50;
    static constexpr std::chrono::milliseconds kExportHoldOff{1000};

    CProgressChannel() = default;
    ~CProgressChannel() { CloseChannel(); }
    CProgressChannel(const CProgressChannel&) = delete;
    CProgressChannel& operator=(const CProgressChannel&) = delete;

    // Creates or opens the objects and decides, once, whether this window owns the channel.
    // False when an object could not be had: a window whose append block failed is taken to
    // own the channel (its job runs on its own, unseen by side bars); one whose later objects
    // failed owns it without them.
    bool OpenChannel();
    bool OwnsChannel() const { return owner_; }

    // A window that does not own the channel: sends every entry, in order, to the owner.
    // An entry whose URL, path or referer does not fit its field, or whose turn does not get
    // the senders' mutex within 100 ms, is not sent. Returns the entries the owner acknowledged.
    std::size_t HandOverEntries(const std::vector<HandOverEntry>& entries);

    // The owner's channel listener, run on one of the job's threads: takes appended entries
    // and side-bar commands to `job` until `stop` is requested (an entry being appended is
    // finished first, so it returns within about 60 ms) or an abort came. Returns at once in
    // a window that does not own the channel.
    void Listen(IChannelJob& job, std::stop_token stop);

    // One report to the side bars (owner only; waits at most 5 ms for a reader's copy, a few
    // seconds for the final one). A percent of -1 means none; `final` is the window's closing
    // report, which shows no counter.
    void PublishProgress(std::string_view currentText, std::string_view statusText, int percent, bool final,
                         FileCounter counter = {});

    // The job ended with failures and wrote its error log.
    void SignalJobErrors();

    // The window's requests from the side bars, each taken within `timeoutMs`; a requested
    // `stop` ends the wait at once. An export request that comes while the channel is less
    // than a second open is taken and ignored.
    bool TakeExportRequest(std::uint32_t timeoutMs, const std::stop_token& stop = {});
    bool TakeShowRequest(std::uint32_t timeoutMs, const std::stop_token& stop = {});
    bool TakeHideRequest(std::uint32_t timeoutMs, const std::stop_token& stop = {});

    // Releases every object. Only once Listen has returned.
    void CloseChannel();

private:
    bool OpenAppendSide();
    bool OpenOwnerSide();
    bool SendEntry(const HandOverEntry& entry);
    // False: the listener ends. A stop ends their waits at once.
    bool TakeAppendedEntry(IChannelJob& job, const std::stop_token& stop);
    bool TakeCommand(IChannelJob& job, const std::stop_token& stop);

    bool owner_ = false;
    std::uint32_t pid_ = 0;
    std::chrono::steady_clock::time_point opened_at_;

    kobj::SharedMemory append_block_;
    kobj::NamedMutex append_lock_;
    kobj::NamedMutex senders_mutex_;
    kobj::AutoResetEvent entry_ready_;
    kobj::AutoResetEvent entry_taken_;

    CReportBlock report_block_;
    kobj::AutoResetEvent report_event_;
    kobj::AutoResetEvent error_event_;
    kobj::SharedMemory command_block_;
    kobj::AutoResetEvent command_event_;
    kobj::AutoResetEvent export_event_;
    kobj::AutoResetEvent show_event_;
    kobj::AutoResetEvent hide_event_;
};

}  // namespace harvexa
