#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace harvexa::ui {

// The shortest time between two refreshes of the progress window and of its list.
inline constexpr std::chrono::milliseconds kProgressRefreshInterval{25};

// What the progress window shows next, gathered from the job's threads between two
// refreshes of the window. Only the latest state of each line counts.
struct ProgressSnapshot {
    std::optional<std::string> currentLine;  // the current-file line, when changed
    std::optional<std::string> counterLine;  // the counter line, when changed
    bool entryTaken = false;                 // a new entry: status, bar and percentage start empty
    bool updated = false;                    // an Update came: the fields below hold its state
    std::string updateCurrentText;           // the last Update's currentText, possibly empty
    std::string statusLine;
    std::optional<int> barPosition;  // the last percent from 0 to 100, when one came
    int percent = 0;                 // the last percent as reported, -1 included
};

// The window's side of `Update` and the other calls from the job's threads: each stores its
// state under a short lock and says whether the window still has to be told (no refresh
// pending yet), so that a transfer's update after every read costs next to nothing.
class CPendingProgress {
public:
    // An empty `currentText` leaves the current-file line as it is.
    bool Update(std::string_view currentText, std::string_view statusText, int percent);
    bool SetCurrentLine(std::string_view text);
    bool SetCounterLine(std::string_view text);
    // The worker took the entry of `url`: it becomes the current-file line, and what the
    // entry before it reported is dropped.
    bool TakeEntry(std::string_view url);

    // On the UI thread: the state gathered since the last call; the next change asks for a
    // refresh again.
    ProgressSnapshot Take();

private:
    bool MarkChanged();  // under the lock

    std::mutex mutex_;
    ProgressSnapshot pending_;
    bool refresh_asked_ = false;
};

}  // namespace harvexa::ui
