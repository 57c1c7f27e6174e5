/*
 * Builds the texts for the job's reports from the file counter or from an entry's URL, reduced to
 * its file name; nothing is kept between calls.
 */
#include "main_program/engine/progress_channel/report_texts.h"

#include "shared/file_names/url_file_name.h"

namespace harvexa {

// Entry 3 with 4 ticked rows still waiting gives "Downloading file 3 of 7".
std::string CounterText(FileCounter counter) {
    return "Downloading file " + std::to_string(counter.fileNumber) + " of " +
           std::to_string(counter.fileNumber + counter.tickedRemaining);
}

std::string RunningFileText(std::string_view url) { return "..." + UrlFileName(url); }

std::string PausedText(std::string_view url) { return UrlFileName(url) + "...Paused"; }

std::string ResumingText(std::string_view url) { return UrlFileName(url) + "...Resuming"; }

std::string ClosingText(bool abortedThroughChannel) { return abortedThroughChannel ? kAbortedText : kDoneText; }

}  // namespace harvexa
