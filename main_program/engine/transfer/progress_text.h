#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace harvexa {

// The status line of a running transfer: "<bytes> of <total>", or "<bytes> (total size
// unknown)" when the total is 0, both sizes as the shell's short size texts. Asked for after
// every read, so the line is built again only when the shown size changes: the counts that
// show one text are a run, and the end of the current run is known.
class ProgressText {
public:
    ProgressText() { SetTotal(0); }
    void SetTotal(std::uint64_t totalSize);
    std::string_view For(std::uint64_t bytesSoFar);

private:
    void Rebuild(std::uint64_t bytesSoFar);

    std::uint64_t total_ = 0;
    std::string total_text_;
    // Every count from shown_from_ up to shown_until_ (inclusive) shows text_.
    std::uint64_t shown_from_ = 1;
    std::uint64_t shown_until_ = 0;
    std::string text_;
};

// bytesSoFar × 100 ÷ totalSize, truncated; 0 when the total is 0.
int ProgressPercent(std::uint64_t bytesSoFar, std::uint64_t totalSize);

}  // namespace harvexa
