#include "browser_module/korvo_bar/korvo_bar.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "shared/channels/blocks.h"
#include "shared/error_log/error_log.h"
#include "shared/settings/settings_key.h"
#include "shared/settings/settings_names.h"
#include "shared/threads/stoppable_pause.h"

namespace harvexa {
namespace {

// The error wait is taken in slices so that a view that goes does not wait for the whole of it.
constexpr std::uint32_t kStopCheckMs = 50;

// What the error log is now; a missing log is all zero.
struct LogState {
    std::int64_t written_ns = 0;
    std::int64_t size = 0;
    bool operator==(const LogState&) const = default;
};

// A job with failures writes the error log before it signals them, so the log's state tells a
// later job's signal from one of ours coming back.
LogState ErrorLogState() {
    struct stat info {};
    if (stat(CErrorLog::LogFilePath().c_str(), &info) != 0) return {};
    return {info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec, static_cast<std::int64_t>(info.st_size)};
}

}  // namespace

void KorvoBar::RunProgressWatcher(std::stop_token stop) {
    // Bars of several processes pass the last report on to each other without end once its
    // job has gone, each taking it for new: a report of a job that ended is shown once, then
    // the bar is idle as if it had read it before.
    bool endedReportShown = false;
    while (!stop.stop_requested()) {
        const ReportWaitResult found = channel_.WaitForReport(kReportWaitMs);
        const bool jobRuns = found.report.jobState == kJobRunning;
        if (jobRuns) endedReportShown = false;
        const bool passedBack = found.kind == ReportWait::NewReport && !jobRuns && endedReportShown;
        switch (passedBack ? ReportWait::AlreadyRead : found.kind) {
            case ReportWait::NewReport:
                endedReportShown = !jobRuns;
                display_.ShowReport(found.report);
                PauseUnlessStopped(stop, kAfterReportPause);
                break;
            case ReportWait::AlreadyRead:
                if (!jobRuns) {
                    display_.ShowIdle(0);
                    PauseUnlessStopped(stop, kIdlePause);
                }
                PauseUnlessStopped(stop, kRunningPause);
                break;
            case ReportWait::NoSignal:
                if (!jobRuns) {
                    display_.ShowIdle(BarPositionOf(found.report.percent));
                    PauseUnlessStopped(stop, kIdlePause);
                } else {
                    PauseUnlessStopped(stop, kRunningPause);
                }
                break;
            case ReportWait::Failed:
                // The block's lock was held too long: keep what is shown, look again later.
                PauseUnlessStopped(stop, kRunningPause);
                break;
        }
    }
}

bool KorvoBar::TakeJobError(std::stop_token stop) {
    for (std::uint32_t waited = 0; waited < kJobErrorWaitMs && !stop.stop_requested(); waited += kStopCheckMs) {
        if (channel_.WaitForJobError(kStopCheckMs)) return true;
    }
    return false;
}

void KorvoBar::RunErrorWatcher(std::stop_token stop) {
    // The signal taken right after passing one on, while the error log is as it was then, is
    // that one coming back: it is shown once more but not passed on again, or a page that
    // clears the flag at once would be told of one failed job every five seconds without end.
    // A changed log means another job failed meanwhile, whose signal goes on to the other bars.
    bool passedOn = false;
    LogState passedOnLog;
    while (!stop.stop_requested()) {
        if (!TakeJobError(stop)) {
            passedOn = false;
            PauseUnlessStopped(stop, kNoJobErrorPause);
        } else if (download_error_ != 0) {
            passedOn = false;
        } else {
            const LogState log = ErrorLogState();
            if (!passedOn || log != passedOnLog) {
                // Passed on for the other side bars, in this process and in others.
                channel_.PassOnJobError();
                passedOn = true;
                passedOnLog = log;
            } else {
                passedOn = false;
            }
            download_error_ = 1;
            PauseUnlessStopped(stop, kAfterJobErrorPause);
        }
    }
}

void KorvoBar::RunWavePathWatcher(std::stop_token stop) {
    const RegistryKey key = SettingsKey();
    std::string remembered = key.ReadString(settings::kWavePath, settings::kBuiltInWavePath);
    while (!stop.stop_requested()) {
        std::string current = key.ReadString(settings::kWavePath, settings::kBuiltInWavePath);
        if (current != remembered) {
            wave_path_changed_ = 1;
            remembered = std::move(current);
        }
        PauseUnlessStopped(stop, kWavePathPollPause);
    }
}

}  // namespace harvexa
