#pragma once

#include <string_view>

namespace harvexa {

// Where a transfer reports its progress: the progress window, or a test.
// Called after every read of a transfer, so an implementation only stores the latest
// state and hands it to its own thread; it must not block or do work of its own here.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // An empty `currentText` leaves the current-file line as it is. `percent` is 0 to 100,
    // or -1 to leave the bar where it stands.
    virtual void Update(std::string_view currentText, std::string_view statusText, int percent) = 0;
};

}  // namespace harvexa
