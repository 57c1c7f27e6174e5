#pragma once

#include <string_view>

namespace harvexa {

// What a download job tells its progress window and, through it, the progress channel.
// Called from the job's threads (the worker, the listener) and from the caller of Pause and
// Resume; an implementation stores or posts what it is told and returns at once.
class IJobObserver {
public:
    virtual ~IJobObserver() = default;

    // The counter line, "Downloading file %d of %d".
    virtual void CounterTextChanged(std::string_view text) = 0;
    // The worker took the entry of `url` and decides about its local file next, which may
    // prompt: the window names the entry and shows no status until its first Update.
    virtual void EntryTaken(std::string_view url) = 0;
    // The Pause button's caption: "Resume" while paused, "Pause" while running.
    virtual void PausedChanged(bool paused) = 0;
    // A report for the side bars only ("<file>...Paused", "<file>...Resuming").
    virtual void PublishProgress(std::string_view currentText, std::string_view statusText, int percent) = 0;
    // The job ended with failures and its error log was written.
    virtual void SignalFailures() = 0;
    // The error log could not be written: the platform's file message for the user.
    virtual void ShowFileError(std::string_view message) = 0;
    // The window is to close as by its Abort button: at the end of the queue, or on Abort.
    virtual void CloseWindow() = 0;
};

}  // namespace harvexa
