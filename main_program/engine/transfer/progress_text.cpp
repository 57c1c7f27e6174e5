#include "main_program/engine/transfer/progress_text.h"

#include "platform/shell/byte_size.h"

namespace harvexa {

void ProgressText::SetTotal(std::uint64_t totalSize) {
    if (totalSize == total_ && !total_text_.empty()) return;
    total_ = totalSize;
    total_text_ = totalSize == 0 ? std::string(" (total size unknown)") : " of " + StrFormatByteSizeA(totalSize);
}

std::string_view ProgressText::For(std::uint64_t bytesSoFar) {
    text_ = StrFormatByteSizeA(bytesSoFar);
    text_ += total_text_;
    return text_;
}

int ProgressPercent(std::uint64_t bytesSoFar, std::uint64_t totalSize) {
    if (totalSize == 0) return 0;
    return static_cast<int>(static_cast<double>(bytesSoFar) * 100.0 / static_cast<double>(totalSize));
}

}  // namespace harvexa
