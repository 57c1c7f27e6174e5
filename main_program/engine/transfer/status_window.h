#pragma once

#include <string_view>

namespace harvexa {

// A text line that mirrors a session's status text (the progress window's current-file
// line). Called from the worker thread; an implementation hands the text to its own thread.
class StatusWindow {
public:
    virtual ~StatusWindow() = default;
    virtual void ShowStatus(std::string_view text) = 0;
};

}  // namespace harvexa
