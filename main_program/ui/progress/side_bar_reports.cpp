/*
 * Forwards the window's progress to the channel, with the fourth PublishProgress argument false
 * for running updates and true for the closing one.
 */
#include "main_program/ui/progress/side_bar_reports.h"

#include "main_program/engine/progress_channel/report_texts.h"

namespace harvexa::ui {

void PublishUpdateReport(CProgressChannel& channel, const std::optional<std::string>& currentUrl,
                         std::string_view currentText, std::string_view statusText, int percent, FileCounter counter)
{
    if (currentUrl) {
        // While an entry is current its URL supplies the file text, and currentText is ignored.
        channel.PublishProgress(RunningFileText(*currentUrl), statusText, percent, false, counter);
    } else {
        channel.PublishProgress(currentText, statusText, percent, false, counter);
    }
}

void PublishClosingReport(CProgressChannel& channel, bool abortedThroughChannel)
{
    const std::string text = ClosingText(abortedThroughChannel);
    channel.PublishProgress(text, text, 0, true);
}

}  // namespace harvexa::ui
