#include "main_program/engine/transfer/progress_text.h"

#include <limits>

#include "platform/shell/byte_size.h"

namespace harvexa {
namespace {

// The last count that shows the same size text as `bytes`. The text never goes back as the
// count grows, so its counts are one run: stride out in doublings, then halve back to its end.
std::uint64_t LastCountShowing(const std::string& shown, std::uint64_t bytes) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    auto same_at = [&](std::uint64_t stride) { return bytes <= kMost - stride && StrFormatByteSizeA(bytes + stride) == shown; };
    std::uint64_t stride = 1;
    while (same_at(stride)) {
        bytes += stride;
        if (stride > kMost / 2) return bytes;
        stride *= 2;
    }
    while (stride > 1) {
        stride /= 2;
        if (same_at(stride)) bytes += stride;
    }
    return bytes;
}

}  // namespace

void ProgressText::SetTotal(std::uint64_t totalSize) {
    if (totalSize == total_ && !total_text_.empty()) return;
    total_ = totalSize;
    total_text_ = totalSize == 0 ? std::string(" (total size unknown)") : " of " + StrFormatByteSizeA(totalSize);
    shown_from_ = 1;
    shown_until_ = 0;
}

std::string_view ProgressText::For(std::uint64_t bytesSoFar) {
    if (bytesSoFar < shown_from_ || bytesSoFar > shown_until_) Rebuild(bytesSoFar);
    return text_;
}

void ProgressText::Rebuild(std::uint64_t bytesSoFar) {
    const std::string shown = StrFormatByteSizeA(bytesSoFar);
    shown_from_ = bytesSoFar;
    shown_until_ = LastCountShowing(shown, bytesSoFar);
    text_ = shown;
    text_ += total_text_;
}

int ProgressPercent(std::uint64_t bytesSoFar, std::uint64_t totalSize) {
    if (totalSize == 0) return 0;
    return static_cast<int>(static_cast<double>(bytesSoFar) * 100.0 / static_cast<double>(totalSize));
}

}  // namespace harvexa
