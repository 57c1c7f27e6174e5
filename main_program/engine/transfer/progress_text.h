#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace harvexa {

// The status line of a running transfer: "<bytes> of <total>", or "<bytes> (total size
// unknown)" when the total is 0, both sizes as the shell's short size texts. Built after
// every read, so the total's text is made once and the line's storage is reused.
class ProgressText {
public:
    ProgressText() { SetTotal(0); }
    // Formats the total only when it changed.
    void SetTotal(std::uint64_t totalSize);
    std::string_view For(std::uint64_t bytesSoFar);

private:
    std::uint64_t total_ = 0;
    std::string total_text_;
    std::string text_;
};

// bytesSoFar × 100 ÷ totalSize, truncated; 0 when the total is 0.
int ProgressPercent(std::uint64_t bytesSoFar, std::uint64_t totalSize);

}  // namespace harvexa
