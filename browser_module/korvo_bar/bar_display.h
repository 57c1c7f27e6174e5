#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "shared/progress_channel/report_block.h"

namespace harvexa {

// What the page reads of the control: its four texts, the position of its progress bar and
// the pause marker. The watchers write it while the page reads it, so every change and every
// read is one step under one lock: a reader never sees half a text, nor half of a change.
class CBarDisplay {
public:
    struct Texts {
        std::string headline;  // HeadlineMsg: the job's counter line
        std::string current;   // IEMsg: the current-file text
        std::string status;    // CustomMsg: the status text
        std::string percent;   // PercDone
        int barPosition = 0;   // 0 to 100
        std::int32_t pauseOn = 0;
    };

    CBarDisplay() { ShowIdle(0); }

    Texts Read() const;

    // No job: "Ready", "@your command", "No download", "0%", not paused.
    void ShowIdle(int barPosition);
    // A report this process had not shown: non-empty texts replace the shown ones; a report
    // without percent keeps the percent and the bar and is taken to mean paused.
    void ShowReport(const ProgressReport& report);
    void ShowAborting();
    void ShowSkipping();
    void ShowPausing(bool paused);

private:
    mutable std::mutex mutex_;
    Texts texts_;
};

// The progress bar's position for a percent of the block: the bar keeps its range 0 to 100,
// and the block's "no percent" (0xFFFFFFFF, -1 as the bar takes it) lands at 0.
int BarPositionOf(std::uint32_t percent);

inline constexpr char kIdleHeadline[] = "Ready";
inline constexpr char kIdleCurrent[] = "@your command";
inline constexpr char kIdleStatus[] = "No download";
inline constexpr char kIdlePercent[] = "0%";
inline constexpr char kAbortingText[] = "Aborting...";
inline constexpr char kSkippingText[] = "Skipping...";
inline constexpr char kPausingText[] = "Pausing...";

}  // namespace harvexa
