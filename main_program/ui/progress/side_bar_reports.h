#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "main_program/engine/progress_channel/progress_channel.h"

namespace harvexa::ui {

// An Update as the side bars get it: while the job has a current entry, "..." and the
// entry's file name stand for the current-file text.
void PublishUpdateReport(CProgressChannel& channel, const std::optional<std::string>& currentUrl,
                         std::string_view currentText, std::string_view statusText, int percent, FileCounter counter);

// The window's closing report: "Aborted" after an abort that came through the channel,
// "Done..." otherwise, as both texts, with percent 0.
void PublishClosingReport(CProgressChannel& channel, bool abortedThroughChannel);

}  // namespace harvexa::ui
