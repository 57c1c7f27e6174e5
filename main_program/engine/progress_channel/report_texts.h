#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// The job's file counter: entries taken so far (the current one included) and the ticked
// rows still waiting in the remaining-files list.
struct FileCounter {
    int fileNumber = 0;
    int tickedRemaining = 0;
};

// The texts of the job's reports to the side bars.

inline constexpr char kDoneText[] = "Done...";
inline constexpr char kAbortedText[] = "Aborted";

// "Downloading file %d of %d" with the file number and the file number plus the ticked rows.
std::string CounterText(FileCounter counter);
// An update while the current entry is inside the queue: "..." and the file name.
std::string RunningFileText(std::string_view url);
// Pause: the file name followed by "...Paused".
std::string PausedText(std::string_view url);
// Resume: the file name followed by "...Resuming".
std::string ResumingText(std::string_view url);
// The window's closing: "Aborted" after an abort that came through the channel, else "Done...".
std::string ClosingText(bool abortedThroughChannel);

}  // namespace harvexa
