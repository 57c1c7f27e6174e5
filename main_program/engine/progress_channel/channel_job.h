#pragma once

#include <cstdint>
#include <string>

namespace harvexa {

// What the progress channel's listener asks of the running download job. Every call comes
// from the listener's own thread while the job's other threads run.
class IChannelJob {
public:
    virtual ~IChannelJob() = default;

    // An entry handed over by a second download. Under the queue lock: nothing when the URL
    // (exact comparison) is already in the queue, done or not; otherwise the entry and a
    // ticked row are appended. Then the counter line is refreshed and `Update("", "", -1)`
    // is reported. The lock must be free within moments: the worker never pauses holding it.
    virtual void AppendEntry(const std::string& url, const std::string& localPath, const std::string& referer,
                             std::uint64_t size) = 0;

    // The side bar's pause: suspends the worker unless it already is suspended, marks the job
    // paused and shows "Resume" on the Pause button.
    virtual void Pause() = 0;
    // The side bar's resume: lets a suspended worker go on (nothing for a running one), clears
    // the paused mark and shows "Pause" on the Pause button.
    virtual void Resume() = 0;
    // Sets the skip request of the current file.
    virtual void Skip() = 0;
    // Sets the abort request and closes the window as its Abort button does.
    virtual void Abort() = 0;
};

}  // namespace harvexa
