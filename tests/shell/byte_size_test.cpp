/*
 * Checks the text for byte counts over the whole 64-bit range, mainly at the borders where the
 * number of decimals or the unit changes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/shell/byte_size.h"

namespace harvexa {
namespace {

struct ByteSizeCase {
    std::uint64_t bytes;
    const char* text;
};

TEST(StrFormatByteSizeA, FollowsTheShellRules) {
    constexpr std::uint64_t kKB = 1024;
    constexpr std::uint64_t kMB = kKB * kKB;
    // Above 1023 bytes, three digits are shown and the rest is cut off: 10239 / 1024 = 9.999 gives
    // "9.99", and one byte more gives "10.0". 1024000 bytes are exactly 1000 KB, which would need
    // four digits, so they appear as 1024000 / 1048576 = 0.976 MB, cut to "0.97".
    const ByteSizeCase kCases[] = {
        {0, "0 bytes"},
        {1, "1 bytes"},                  // the word has no singular
        {1000, "1000 bytes"},            // four digits below 1 KB
        {1023, "1023 bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1535, "1.49 KB"},               // truncated, not rounded
        {10239, "9.99 KB"},
        {10240, "10.0 KB"},
        {102399, "99.9 KB"},
        {102400, "100 KB"},
        {1023999, "999 KB"},
        {1024000, "0.97 MB"},            // 1000 KB and up moves to the next unit
        {1048575, "0.99 MB"},
        {kMB, "1.00 MB"},
        {2400016, "2.28 MB"},
        {1000 * kMB - 1, "999 MB"},
        {kMB * kKB, "1.00 GB"},
        {kMB * kMB, "1.00 TB"},
        {kMB * kMB * 5 / 2, "2.50 TB"},
        {kMB * kMB * kKB, "1.00 PB"},
        {kMB * kMB * kMB, "1.00 EB"},
        {std::numeric_limits<std::uint64_t>::max(), "15.9 EB"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(c.text, StrFormatByteSizeA(c.bytes));
    }
}

}  // namespace
}  // namespace harvexa
