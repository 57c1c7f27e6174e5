#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string_view>

#include "browser_module/korvo_bar/bar_display.h"
#include "browser_module/korvo_bar/bar_settings.h"
#include "browser_module/korvo_bar/i_korvo_bar.h"
#include "platform/com/dispatch_table.h"
#include "shared/progress_channel/side_bar_channel.h"
#include "shared/threads/gated_threads.h"

namespace harvexa {

// The side bar's progress control. It mirrors the running download job through the progress
// channel, sends the page's abort, skip and pause commands to it, and holds the download
// options the bar page edits. Apartment-threaded: every member but the watchers runs on the
// thread that created it; the watchers only touch the display and the two flags.
class KorvoBar final : public com::DispatchObject<KorvoBar, IKorvoBar> {
public:
    static constexpr std::uint32_t kReportWaitMs = 50;
    static constexpr std::chrono::milliseconds kAfterReportPause{1000};
    static constexpr std::chrono::milliseconds kIdlePause{2000};
    static constexpr std::chrono::milliseconds kRunningPause{500};
    static constexpr std::uint32_t kJobErrorWaitMs = 500;
    static constexpr std::chrono::milliseconds kAfterJobErrorPause{5000};
    static constexpr std::chrono::milliseconds kNoJobErrorPause{250};
    static constexpr std::chrono::milliseconds kWavePathPollPause{700};

    // Idle texts, the settings migration when it was never done, then the options read once.
    KorvoBar();
    ~KorvoBar() override;

    // The view appears: opens the channel and starts the three watchers. False when the
    // channel's objects could not be had; the control then stays idle.
    bool AttachChannel();
    // The view goes: stops the watchers (each within one of its short waits) and closes every
    // channel object.
    void DetachChannel();
    bool ChannelOpen() const { return channel_open_; }

    CBarDisplay::Texts Display() const { return display_.Read(); }

    // Commands act only on a running job with the channel open; the texts change only when
    // the command was sent. PauseDownload returns S_FALSE before the channel is open.
    void AbortDownload();
    void SkipCurrent();
    com::HRESULT PauseDownload();
    // Ask the job's window, whether or not a job runs; nothing before the channel is open.
    void ExportLinks();
    void ShowProgressWindow();

    std::int32_t DownloadError() const { return download_error_; }
    void SetDownloadError(std::int32_t value) { download_error_ = value; }
    std::int32_t WavePathChanged() const { return wave_path_changed_; }
    void SetWavePathChanged(std::int32_t value) { wave_path_changed_ = value; }

    const BarSettings& Options() const { return options_; }
    void PutShortOption(std::int16_t BarSettings::*option, std::string_view valueName, std::int16_t value);
    void PutLongOption(std::int32_t BarSettings::*option, std::string_view valueName, std::int32_t value);
    void PutProxyName(std::string_view name);

private:
    void RunProgressWatcher(std::stop_token stop);
    void RunErrorWatcher(std::stop_token stop);
    void RunWavePathWatcher(std::stop_token stop);
    // One wait for "ApplicationKDownDoneError" of up to kJobErrorWaitMs, cut short by `stop`.
    bool TakeJobError(std::stop_token stop);

    CBarDisplay display_;
    BarSettings options_;
    std::atomic<std::int32_t> download_error_{0};
    std::atomic<std::int32_t> wave_path_changed_{0};
    bool channel_open_ = false;
    CSideBarChannel channel_;
    CGatedThreads watchers_;
};

// The control's members, in DISPID order (korvo_bar_members.cpp).
std::span<const com::DispatchMember<KorvoBar>> KorvoBarMembers();

}  // namespace harvexa
