/*
 * Turns job reports and page commands into one set of texts, which Read hands out as a copy.
 * ShowIdle replaces the whole set, while the other changes touch some fields and leave the rest as
 * they were.
 */
#include "browser_module/korvo_bar/bar_display.h"

#include <algorithm>

#include "shared/channels/blocks.h"

namespace harvexa {

int BarPositionOf(std::uint32_t percent) {
    // The cast comes before the clamp: 250 gives 100, while 0xFFFFFFFF becomes -1 and so gives 0,
    // not 100.
    return std::clamp(static_cast<std::int32_t>(percent), 0, 100);
}

CBarDisplay::Texts CBarDisplay::Read() const {
    std::lock_guard lock(mutex_);
    return texts_;
}

void CBarDisplay::ShowIdle(int barPosition) {
    std::lock_guard lock(mutex_);
    texts_ = {kIdleHeadline, kIdleCurrent, kIdleStatus, kIdlePercent, barPosition, 0};
}

void CBarDisplay::ShowReport(const ProgressReport& report) {
    std::lock_guard lock(mutex_);
    if (!report.currentLine.empty()) texts_.current = report.currentLine;
    if (!report.statusLine.empty()) texts_.status = report.statusLine;
    if (!report.counterLine.empty()) texts_.headline = report.counterLine;
    if (report.percent != kNoPercent) {
        texts_.percent = std::to_string(static_cast<std::int32_t>(report.percent)) + "%";
        texts_.barPosition = BarPositionOf(report.percent);
        texts_.pauseOn = 0;
    } else {
        texts_.pauseOn = 1;
    }
}

void CBarDisplay::ShowAborting() {
    std::lock_guard lock(mutex_);
    texts_.headline = kAbortingText;
    texts_.current = kAbortingText;
    texts_.status = kAbortingText;
    // Just the percent text goes back to 0%; barPosition and pauseOn keep their values until a
    // later change sets them.
    texts_.percent = kIdlePercent;
}

void CBarDisplay::ShowSkipping() {
    std::lock_guard lock(mutex_);
    texts_.pauseOn = 0;
    texts_.current = kSkippingText;
}

void CBarDisplay::ShowPausing(bool paused) {
    std::lock_guard lock(mutex_);
    texts_.pauseOn = paused ? 1 : 0;
    texts_.current = kPausingText;
}

}  // namespace harvexa
